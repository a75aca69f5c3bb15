# Helpers shared by every folder of the build.

# Our own code compiles with every common warning, and warnings are errors.
function(twinsift_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2)
  # g++ 12 with optimisation reports -Wrestrict inside libstdc++ for plain
  # string concatenation such as "P" + std::to_string(i) (a known false
  # positive of that compiler); in optimised builds it stays a warning
  # instead of failing the build. Debug builds are not affected.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict>)
  endif()
endfunction()

# twinsift_test(NAME name SOURCES a_test.cpp ... LIBS lib ...)
# A GoogleTest executable registered with CTest, one CTest entry per test case.
# Tests run with the build's bin folder as working directory, so they find
# the data folders and the engine library where the programs do.
function(twinsift_test)
  if(NOT TWINSIFT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  twinsift_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Helpers shared by tests of every folder (tests/support).
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    TWINSIFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TWINSIFT_BIN_DIR="${TWINSIFT_BIN_DIR}")
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${TWINSIFT_BIN_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
