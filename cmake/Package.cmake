# The .deb (cpack -G DEB in the build folder): what `cmake --install` puts under /usr, with the
# documents Debian asks of a package (package/: copyright, changelog, manual page, the lintian
# overrides with their reasons). Depends: the packages of the linked libraries with the
# versions dpkg-shlibdeps finds, and scripts/setup.sh's packages that are loaded when first
# used (scanning, fonts, translations, the desktop's tools).
execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/setup.sh --loaded-packages
  OUTPUT_VARIABLE rm_loaded_packages OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ", " rm_loaded_packages "${rm_loaded_packages}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/setup.sh)

# Whoever builds the package for others names themselves here.
set(RM_PACKAGE_MAINTAINER "VARNEK ペルマロ３ for Linux developers <permaro3-maintainers@permaro3.invalid>"
  CACHE STRING "The package's Maintainer, \"Name <address>\"")
set(RM_PACKAGE_VERSION ${PROJECT_VERSION}-1)

# The documents, compressed as Debian wants them (gzip -9n: no name, no time stamp).
set(rm_package_documents ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/package/changelog.in ${rm_package_documents}/changelog.Debian @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/package/permaro3.1 ${rm_package_documents}/permaro3.1 @ONLY)
set(rm_compressed)
foreach(document changelog.Debian permaro3.1)
  add_custom_command(
    OUTPUT ${rm_package_documents}/${document}.gz
    COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" sh ${rm_package_documents}/${document} ${rm_package_documents}/${document}.gz
    DEPENDS ${rm_package_documents}/${document}
    VERBATIM)
  list(APPEND rm_compressed ${rm_package_documents}/${document}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${rm_compressed})
install(FILES ${CMAKE_SOURCE_DIR}/package/copyright ${rm_package_documents}/changelog.Debian.gz
  DESTINATION share/doc/permaro3)
install(FILES ${rm_package_documents}/permaro3.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/package/lintian-overrides DESTINATION share/lintian/overrides RENAME permaro3)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME permaro3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "VARNEK")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VARNEK ペルマロ３: label, card and label-sheet designer")
set(CPACK_PACKAGE_DESCRIPTION "A label, card and label-sheet designer with a Japanese user interface.
Label sheets come from a paper catalogue; faces hold text, shapes, images,
tables, serial numbers, barcodes and merge fields filled from data sheets,
CSV files or databases, and print with preview.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees the final prefix (the desktop entry names /usr/bin/permaro3) and
# leaves the desktop's databases to the package's triggers.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${rm_loaded_packages}")
# unixODBC's driver manager is opened only when a design asks for an ODBC source.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libodbc2")
# ヘルプ shows the manual in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firefox-esr | www-browser")
include(CPack)
