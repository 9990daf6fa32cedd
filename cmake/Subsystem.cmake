# One static library per subsystem folder. DEPENDS names the rm_<subsystem> libraries it builds on
# (a name that is no target yet stops the configuration); their _ui libraries, where they exist,
# are linked into this one's _ui library. Model sources (the folder itself and every sub-folder
# except ui/ and those with a CMakeLists.txt of their own) form rm_<name>; widget sources under
# ui/ form rm_<name>_ui, so model code can be tested and linked without QtWidgets.
function(rm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Test code is compiled for the compiler's time, not the machine's: the code under test is the
# libraries', optimised as shipped.
function(rm_compile_for_build_time target)
  target_compile_options(${target} PRIVATE -O1)
endfunction()

# Removes from the list variable every path under folder.
function(rm_remove_paths_under list_var folder)
  set(kept)
  string(LENGTH "${folder}/" length)
  foreach(path ${${list_var}})
    string(SUBSTRING "${path}" 0 ${length} prefix)
    if(NOT prefix STREQUAL "${folder}/")
      list(APPEND kept ${path})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

function(rm_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS;UI_LIBS" ${ARGN})
  foreach(dep ${ARG_DEPENDS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "rm_${name} depends on ${dep}, which is no library (yet): add the "
                          "subsystems in dependency order (src/CMakeLists.txt) and spell the name rm_<folder>")
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  # A sub-folder with a CMakeLists.txt of its own forms a library of its own.
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(lists ${nested_lists})
    get_filename_component(nested ${lists} DIRECTORY)
    rm_remove_paths_under(all_sources ${nested})
  endforeach()
  file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  set(model_sources ${all_sources})
  if(ui_sources)
    list(REMOVE_ITEM model_sources ${ui_sources})
  endif()

  if(NOT model_sources)
    return() # folder laid out, nothing built yet
  endif()
  add_library(rm_${name} STATIC ${model_sources})
  target_include_directories(rm_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(rm_${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS} Qt6::Core Qt6::Gui)
  rm_warnings(rm_${name})

  if(ui_sources)
    add_library(rm_${name}_ui STATIC ${ui_sources})
    set(ui_depends)
    foreach(dep ${ARG_DEPENDS})
      if(TARGET ${dep}_ui)
        list(APPEND ui_depends ${dep}_ui)
      endif()
    endforeach()
    target_link_libraries(rm_${name}_ui PUBLIC rm_${name} ${ui_depends} ${ARG_UI_LIBS} Qt6::Widgets)
    rm_warnings(rm_${name}_ui)
  endif()
endfunction()

# One test executable per folder of tests/ that holds a LibrariesUnderTest.cpp (which names
# the libraries the shared test main installs): every *.cpp under the folder except those of
# deeper such folders. folder is relative to tests/ ("document", "foundation/ui"); the
# executable is tests_<folder with _ for />. WIDGETS gives it the test main with a
# QApplication; the others run on a QGuiApplication and link no widgets.
function(rm_add_subsystem_tests folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  string(REPLACE "/" "_" name ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE roots CONFIGURE_DEPENDS ${dir}/*/LibrariesUnderTest.cpp)
  foreach(root ${roots})
    get_filename_component(nested ${root} DIRECTORY)
    rm_remove_paths_under(sources ${nested})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(main rm_testmain)
  if(ARG_WIDGETS)
    set(main rm_testmain_ui)
  endif()
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE ${main} ${ARG_LIBS})
  target_include_directories(tests_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  rm_warnings(tests_${name})
  rm_compile_for_build_time(tests_${name})
  # One CTest entry per executable: starting a process with a QApplication costs more
  # than most tests, so the suite runs whole and GoogleTest reports the single cases.
  add_test(NAME ${name} COMMAND tests_${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RM_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
    TIMEOUT 900)
endfunction()
