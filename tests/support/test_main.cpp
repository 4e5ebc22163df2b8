// The main program of every test: it tells the tests where the build put the programs and
// where the source tree is (VARNO_BIN_DIR, VARNO_DIST_DIR, VARNO_SOURCE_DIR), unless the
// environment already says so, then runs GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("VARNO_BIN_DIR", VARNO_TEST_BIN_DIR, 0);
    setenv("VARNO_DIST_DIR", VARNO_TEST_DIST_DIR, 0);
    setenv("VARNO_SOURCE_DIR", VARNO_TEST_SOURCE_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
