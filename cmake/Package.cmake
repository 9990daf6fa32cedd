# The .deb (cpack -G DEB in the build folder): what `cmake --install` puts under /usr, depending
# on scripts/setup.sh's run-time list (the libraries linked and those loaded when first used,
# the fonts, the desktop's tools). dpkg-shlibdeps would take half a minute for the same names.
execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/setup.sh --runtime-packages
  OUTPUT_VARIABLE rm_runtime_packages OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ", " rm_runtime_packages "${rm_runtime_packages}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/setup.sh)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME permaro3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VARNEK")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VARNEK ペルマロ３: label, card and label-sheet designer")
set(CPACK_PACKAGE_DESCRIPTION "A label, card and label-sheet designer with a Japanese user interface: label
sheets from a paper catalogue, faces of text, shapes, images, tables, serial numbers, barcodes
and merge fields filled from data sheets, CSV files or databases, printed with preview.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees the final prefix (the desktop entry names /usr/bin/permaro3) and
# leaves the desktop's databases to the package's triggers.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VARNEK ペルマロ３ for Linux developers <permaro3@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${rm_runtime_packages}")
# unixODBC's driver manager is opened only when a design asks for an ODBC source.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libodbc2")
include(CPack)
