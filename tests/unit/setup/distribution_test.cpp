// The distribution beside SETUP.EXE: its settings file is the one the programs write for a new
// installation, and its packing list names exactly what ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "common/settings/global_settings.h"
#include "setup/install_files.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

std::string Dist() { return std::getenv("VARNO_DIST_DIR"); }

TEST(DistributionTest, ShippedSettingsAreThoseOfANewFile) {
    varno_test::TempDrives drives("C");
    ASSERT_EQ(settings::WriteGlobalSettings("C:\\VARNOWIN.INI", settings::NewFileGlobalSettings()), 0);
    EXPECT_EQ(varno_test::ReadHostFile(Dist() + "/VARNOWIN.INI"),
              varno_test::ReadHostFile(drives.Host() + "/VARNOWIN.INI"));
}

TEST(DistributionTest, PackingListNamesEveryFileThatShips) {
    std::string list = varno_test::ReadHostFile(Dist() + "/PACKING.LST");
    std::set<std::string> shipped = {"SETUP.EXE"};
    for (const setup::InstallFile& file : setup::InstallFileList()) {
        std::string name(file.source);
        std::string host = name.rfind("ADAPTERS\\", 0) == 0 ? "adapters/" + name.substr(9) : name;
        EXPECT_TRUE(std::filesystem::exists(Dist() + "/" + host)) << name;
        shipped.insert(name);
    }
    for (const std::string& name : shipped) {
        EXPECT_NE(list.find("\r\n" + name + " "), std::string::npos) << name;
    }
    // Nothing else lies in the distribution.
    for (const auto& entry : std::filesystem::directory_iterator(Dist())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(shipped.count(entry.path().filename().string())) << entry.path();
    }
}

}  // namespace
