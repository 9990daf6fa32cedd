# One static library per subsystem folder. DEPENDS names the rm_<subsystem> libraries it builds on;
# their _ui libraries, where they exist, are linked into this one's _ui library.
# Model sources (the folder itself and every
# sub-folder except ui/) form rm_<name>; widget sources under ui/ form rm_<name>_ui,
# so model code can be tested and linked without QtWidgets.
function(rm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(rm_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS;UI_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  set(model_sources ${all_sources})
  if(ui_sources)
    list(REMOVE_ITEM model_sources ${ui_sources})
  endif()

  if(NOT model_sources)
    return() # folder laid out, nothing built yet
  endif()
  # Folders laid out but still empty have no library yet.
  set(depends)
  foreach(dep ${ARG_DEPENDS})
    if(TARGET ${dep})
      list(APPEND depends ${dep})
    endif()
  endforeach()
  set(ARG_DEPENDS ${depends})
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

# One test executable per subsystem: every *.cpp under tests/<name>.
function(rm_add_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE rm_testsupport ${ARG_LIBS})
  target_include_directories(tests_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  rm_warnings(tests_${name})
  # One CTest entry per executable: starting a process with a QApplication costs more
  # than most tests, so the suite runs whole and GoogleTest reports the single cases.
  add_test(NAME ${name} COMMAND tests_${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RM_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
    TIMEOUT 900)
endfunction()
