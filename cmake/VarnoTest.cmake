# varno_add_test(NAME SOURCES... LIBS lib...)
# One GoogleTest executable registered with CTest. Its main program (tests/support/test_main.cpp)
# gives the tests VARNO_BIN_DIR (host tools), VARNO_DIST_DIR (the programs) and
# VARNO_SOURCE_DIR (fixtures in the source tree) in their environment.
add_library(varno_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
target_link_libraries(varno_test_main PUBLIC GTest::gtest)
target_compile_definitions(varno_test_main PRIVATE
  VARNO_TEST_BIN_DIR="${VARNO_BIN_DIR}"
  VARNO_TEST_DIST_DIR="${VARNO_DIST_DIR}"
  VARNO_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

function(varno_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} varno_test_main)
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
