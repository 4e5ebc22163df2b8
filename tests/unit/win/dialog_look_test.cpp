// The dialog look read from BWCC.DLL: the keys it takes, the values it refuses, and where the
// file is found (beside the program, then along the DOS PATH).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.h"
#include "platform/win/dialog_look.h"
#include "tests/support/host_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_drive.h"

namespace {

using win::DialogLook;
using win::Rgb;

TEST(DialogLookTest, KeysAreReadAndUnreadableValuesKeepTheDefault) {
    struct Case {
        const char* text;
        DialogLook look;
    };
    const Case cases[] = {
        {"; comment\r\nScheme=plastic\r\nBackground=212,208,200\r\nForeground=0, 0 ,10\r\nFontSize=12\r\n",
         {"plastic", Rgb{212, 208, 200}, Rgb{0, 0, 10}, 12}},
        {"Scheme=fancy\nBackground=256,0,0\nForeground=1,2\nFontSize=99\n", {}},
        {"Background=1,2,3,4\nFontSize=12pt\n;FontSize=10\nnonsense\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(win::ParseDialogLook(c.text), c.look) << c.text;
}

TEST(DialogLookTest, FoundAlongThePath) {
    varno_test::TempDrives drives("C");
    std::filesystem::create_directories(drives.Host() + "/WINDOWS/SYSTEM");
    varno_test::WriteHostFile(drives.Host() + "/WINDOWS/SYSTEM/BWCC.DLL", "FontSize=20\r\n");
    {
        varno_test::ScopedEnv path("PATH", (drives.Host() + "/nowhere:" + drives.Host() + "/WINDOWS/SYSTEM").c_str());
        EXPECT_EQ(win::LoadDialogLook().fontSize, 20);
    }
    varno_test::ScopedEnv path("PATH", (drives.Host() + "/nowhere").c_str());
    EXPECT_EQ(win::LoadDialogLook(), DialogLook{});
}

}  // namespace
