# Each layer is one library whose parts live in sub-folders; a sub-folder joins the build
# when it has a CMakeLists.txt (which adds its sources with target_sources).
function(dorn_add_parts target)
  foreach(part ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
      add_subdirectory(${part})
    endif()
  endforeach()
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    # A layer with no parts yet still links.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${empty} "")
    set_source_files_properties(${empty} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${empty})
  endif()
endfunction()

# One test executable per subsystem, under CTest, headless. RUN_UNDER names a program that
# runs the test (dbus-run-session -- for a private session bus).
#   dorn_add_test(NAME SOURCES a.cpp b.cpp LIBS dorn_core [RUN_UNDER program args...])
function(dorn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RUN_UNDER" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${T_RUN_UNDER} $<TARGET_FILE:${name}>)
  # The journal of what the program did to files stays out of the user's own.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
                       "QT_QPA_PLATFORM=offscreen;XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-state")
endfunction()
