// Where an archiver is found, and what the path setting says afterwards.
#include "processor/archivers/find_archiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_drive.h"

namespace archivers {
namespace {

namespace fs = std::filesystem;

// Lays out tools on a temporary drive C, points PATH at host directories and asks FindArchiver for
// a tool by name. The setting goes in as the directory to try first and comes back as the DOS
// directory where the tool was found, or unchanged when the search fails. The tests place their
// files, set PATH and reset the DOS namespace before they search.
class FindArchiverTest : public ::testing::Test {
protected:
    void Place(const std::string& hostRelative) {
        fs::path file = fs::path(drives_.Host('C')) / hostRelative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "tool";
    }
    void Directory(const std::string& hostRelative) {
        fs::create_directories(fs::path(drives_.Host('C')) / hostRelative);
    }
    std::string HostDir(const std::string& relative) { return drives_.Host('C') + "/" + relative; }

    varno_test::TempDrives drives_{"C"};
};

TEST_F(FindArchiverTest, SearchOrderAndTheDirectoryLeftInTheSetting) {
    Place("SETTING/ARJ.EXE");
    Place("VARNO/ARJ.EXE");
    Place("VARNO/LHA.EXE");
    Place("BIN1/PKZIP.EXE");
    Place("BIN2/PKZIP.EXE");
    Place("BIN2/PKUNZIP.EXE");
    Directory("BIN1/PKUNZIP.EXE");  // a directory of that name does not count
    Directory("EMPTY");
    // PATH starts with a directory that holds no tools, followed by an empty element between two
    // colons. The search has to get past both to reach BIN1 and BIN2.
    std::string path = HostDir("EMPTY") + "::" + HostDir("BIN1") + ":" + HostDir("BIN2");
    varno_test::ScopedEnv pathEnv("PATH", path.c_str());
    dos::ResetNamespace();

    std::string setting = "C:\\SETTING\\";
    // VARNO holds an ARJ.EXE as well, so an unchanged setting proves that its own directory is
    // tried before the program directory.
    EXPECT_TRUE(FindArchiver("ARJ.EXE", setting, "C:\\VARNO\\"));
    EXPECT_EQ(setting, "C:\\SETTING\\");

    setting = "C:\\NOWHERE\\";
    EXPECT_TRUE(FindArchiver("LHA.EXE", setting, "C:\\VARNO\\"));
    EXPECT_EQ(setting, "C:\\VARNO\\");

    setting = "C:\\VARNO\\";
    // Both BIN directories hold PKZIP.EXE, and the earlier one in PATH wins.
    EXPECT_TRUE(FindArchiver("PKZIP.EXE", setting, "C:\\VARNO\\"));
    EXPECT_EQ(setting, "C:\\BIN1\\");

    setting = "";
    EXPECT_TRUE(FindArchiver("PKUNZIP.EXE", setting, "C:\\VARNO\\"));
    EXPECT_EQ(setting, "C:\\BIN2\\");

    setting = "C:\\VARNO\\";
    EXPECT_FALSE(FindArchiver("ZOO.EXE", setting, "C:\\VARNO\\"));
    EXPECT_EQ(setting, "C:\\VARNO\\");
}

TEST_F(FindArchiverTest, TheCurrentDirectoryComesBeforePath) {
    Place("WORK/ARJ.EXE");
    Place("BIN/ARJ.EXE");
    varno_test::ScopedEnv pathEnv("PATH", HostDir("BIN").c_str());
    dos::ResetNamespace();
    ASSERT_EQ(dos::ChangeDirectory("C:\\WORK"), 0);
    std::string setting = "C:\\VARNO\\";
    // BIN on PATH has a copy too, so WORK can only come from the current directory.
    EXPECT_TRUE(FindArchiver("ARJ.EXE", setting, "C:\\VARNO\\"));
    EXPECT_EQ(setting, "C:\\WORK\\");
}

}  // namespace
}  // namespace archivers
