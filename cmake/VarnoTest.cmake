# varno_add_test(NAME SOURCES... LIBS lib...)
# One GoogleTest executable registered with CTest. Tests find the built programs through
# the environment: VARNO_BIN_DIR (host tools), VARNO_DIST_DIR (the programs), and
# VARNO_SOURCE_DIR (fixtures in the source tree).
function(varno_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "VARNO_BIN_DIR=${VARNO_BIN_DIR};VARNO_DIST_DIR=${VARNO_DIST_DIR};VARNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 300)
endfunction()
