# One static library per layer folder: every .cpp of the folder belongs to it; the remaining arguments go to
# target_link_libraries after PRIVATE velmar_warnings. A folder that has no source yet makes no target.
function(velmar_layer_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE velmar_warnings ${ARGN})
endfunction()

# Compiles a library's sources a batch at a time, each batch as one file: the SQL core, the query model and the
# dialects read the same large headers in every source, and read once a batch they cost less than half to build.
# A source whose file-local names another source of the library repeats is left out with SKIP_UNITY_BUILD_INCLUSION.
function(velmar_unity_build name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# The tests' own code is compiled unoptimised: it is most of what the build compiles and little of what the tests
# run, and the libraries under test keep the build type's optimisation. GoogleTest and the standard headers every
# test file reads are read once per suite, from a precompiled header.
function(velmar_test_compile_options name)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <algorithm> <filesystem> <functional> <map> <memory>
    <optional> <set> <string> <vector>)
endfunction()

# One GoogleTest executable per test folder, each test registered with CTest. The remaining arguments are
# libraries to link; the option GUI runs the tests on Qt's offscreen platform, so they need no display.
function(velmar_test_suite name folder)
  cmake_parse_arguments(PARSE_ARGV 2 suite "GUI" "" "")
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmar_warnings GTest::gtest GTest::gmock GTest::gtest_main
    ${suite_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE VELMAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  velmar_test_compile_options(${name})
  set(gui_environment "")
  if(suite_GUI)
    set(gui_environment ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NO_PRETTY_VALUES TEST_PREFIX "${folder}/"
    PROPERTIES ${gui_environment} DISCOVERY_TIMEOUT 60)
endfunction()
