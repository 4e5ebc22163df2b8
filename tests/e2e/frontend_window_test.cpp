// The icon window: start-up, the icons and their layout, File Delete, the exit question, and
// a command line that never shows the window.
#include <sys/stat.h>

#include "tests/e2e/frontend_fixture.h"

namespace {

using varno_test::FrontEndTest;

// Starts the program on planted .VPF files and reads back from the UI log what the icon window
// showed and asked. The log keeps events in order, so some checks match several lines in a row or
// look only past a given point. Runs that open the window end by closing it and answering YES to
// the exit question; the command line run opens none and needs neither.
class FrontEndWindowTest : public FrontEndTest {};

TEST_F(FrontEndWindowTest, IconsAreSortedByteWiseAndLaidOutInColumnsOfTheWindowHeight) {
    struct Case {
        const char* screen;  // window height = screen height - 2 * (height / 6)
        std::vector<std::string> names;
        std::vector<std::string> icons;  // expected, in layout order
    };
    // Rows are 51 apart and columns 151, so x runs 1, 152, 303. Byte order puts upper case before
    // lower case: A_1, C, a, b.
    const Case cases[] = {
        // 768 high: window 512; a column holds y = 1 ... 358 (512 >= 358 + 133).
        {"1024x768", {"b", "C", "a", "A_1"}, {"icon \"A_1\" 1 1", "icon \"C\" 1 52", "icon \"a\" 1 103", "icon \"b\" 1 154"}},
        // 180 high: window 120 < 1 + 133, so every icon starts a column and the first stays empty.
        {"640x180", {"ONE", "TWO"}, {"icon \"ONE\" 152 1", "icon \"TWO\" 303 1"}},
        // 202 high: window 134 = 1 + 133 keeps the first icon; 52 + 133 starts a column.
        {"640x202", {"ONE", "TWO"}, {"icon \"ONE\" 1 1", "icon \"TWO\" 152 1"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Host("VARNOWIN"));
        // The fixture is set up again after the home directory is removed, so no icon of the case
        // before is left.
        SetUp();
        for (const std::string& name : c.names) Write("VARNOWIN/" + name + ".VPF", "");
        auto run = RunWindow({"close", "answer YES"}, {{"VARNO_UI_SCREEN", c.screen}});
        std::string expected;
        // Joined into one block, the lines must follow one another directly in the log, which
        // checks their order too.
        for (const std::string& icon : c.icons) expected += icon + "\n";
        EXPECT_TRUE(run.Logged("window \"Varno Pro For Windows\"\n")) << c.screen;
        EXPECT_TRUE(run.Logged(expected)) << c.screen << "\n" << run.log;
    }
}

TEST_F(FrontEndWindowTest, AtMostTwoHundredIconsAndNoneForAnEmptyHome) {
    auto empty = RunWindow({"close", "answer YES"});
    EXPECT_FALSE(empty.Logged("icon \""));
    EXPECT_TRUE(empty.Logged("status \"Double-click on icon to run.\" \"Right-click on icon to edit.\""));

    for (int i = 0; i < 205; ++i) Write("VARNOWIN/P" + std::to_string(1000 + i) + ".VPF", "");
    auto full = RunWindow({"close", "answer YES"});
    size_t icons = 0;
    for (size_t at = full.log.find("icon \""); at != std::string::npos; at = full.log.find("icon \"", at + 1)) ++icons;
    EXPECT_EQ(icons, 200u);
}

TEST_F(FrontEndWindowTest, MissingSettingsFileIsAnnouncedAndCreated) {
    std::filesystem::remove(Host("VARNOWIN/VARNOWIN.INI"));
    auto run = RunWith({}, {"answer OK", "click ABOUTBOX 1", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("box \"Information\" none OK \"The file C:\\VARNOWIN\\VARNOWIN.INI could not be "
                           "found!  VIF Pro will create a new one for you.\""));
    EXPECT_NE(Read("VARNOWIN/VARNOWIN.INI").find("UserInterface=BEGINNER\r\n"), std::string::npos);
}

TEST_F(FrontEndWindowTest, FileDeleteAsksAndErasesOnlyOnYes) {
    Write("VARNOWIN/KEEP.VPF", "");
    Write("VARNOWIN/GONE.VPF", "");
    // The bare file step picks nothing, so no question follows; the second round picks KEEP.VPF
    // and answers NO.
    auto cancelled = RunWindow({"menu 201", "file", "menu 201", "file C:\\VARNOWIN\\KEEP.VPF", "answer NO",
                                "close", "answer YES"});
    EXPECT_TRUE(cancelled.Logged("dialog FILEOPEN \"File Delete\""));
    EXPECT_TRUE(cancelled.Logged("box \"Confirm\" question YESNO \"Are you sure you want to delete the file "
                                 "C:\\VARNOWIN\\KEEP.VPF?\""));
    EXPECT_TRUE(Exists("VARNOWIN/KEEP.VPF"));

    // The name is given in lower case and still finds GONE.VPF, as DOS names ignore case.
    auto deleted = RunWindow({"menu 201", "file C:\\VARNOWIN\\gone.vpf", "answer YES", "close", "answer YES"});
    EXPECT_FALSE(Exists("VARNOWIN/GONE.VPF"));
    // The icons are listed again after the deletion, without the erased one.
    size_t after = deleted.log.find("result box YES");
    // The first YES in the log answers the deletion, since the exit question comes later. GONE
    // sorted before KEEP, so KEEP now moves up to the first place, 1 1.
    EXPECT_NE(deleted.log.find("icon \"KEEP\" 1 1", after), std::string::npos);
    EXPECT_EQ(deleted.log.find("icon \"GONE\"", after), std::string::npos);

    // On the host, mode 0444 alone does not prevent removal, which depends on the directory; the
    // refusal is the program's own.
    chmod(Host("VARNOWIN/KEEP.VPF").c_str(), 0444);
    auto refused = RunWindow({"menu 201", "file C:\\VARNOWIN\\KEEP.VPF", "answer YES", "answer OK", "close", "answer YES"});
    EXPECT_TRUE(refused.Logged("box \"Error!\" exclamation OK \"Could not erase file!\""));
    EXPECT_TRUE(Exists("VARNOWIN/KEEP.VPF"));
}

TEST_F(FrontEndWindowTest, ExitQuestionKeepsTheWindowOnNo) {
    auto run = RunWindow({"menu 24340", "answer NO", "menu 999", "click ABOUTBOX 1", "close", "answer YES"});
    // The text's line break is logged as a backslash and an n, while the real line breaks tie
    // three log lines together: ABOUTBOX must open right after the NO.
    EXPECT_TRUE(run.Logged("box \"Confirm\" question YESNO \"Are you sure you want to exit\\nVarno Professional "
                           "For Windows?\"\nresult box NO\ndialog ABOUTBOX"));
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(FrontEndWindowTest, HomeDirectoryFallsBackToTheCurrentDirectory) {
    std::filesystem::create_directories(Host("WORK"));
    Write("WORK/HERE.VPF", "");
    // Without a settings file here the missing-file box would come up, and the script has no
    // answer for it.
    Write("WORK/VARNOWIN.INI", varno_test::kFrontEndIni);
    std::filesystem::current_path(Host("WORK"));
    auto run = RunWindow({"close", "answer YES"}, {{"VARNOWIN", "C:\\NOWHERE"}});
    EXPECT_TRUE(run.Logged("icon \"HERE\" 1 1"));
}

TEST_F(FrontEndWindowTest, AnyCommandLineParameterNeverShowsTheWindow) {
    // The script answers just the error box; there is no window to close.
    auto run = RunWith({"MISSING"}, {"answer OK"});
    EXPECT_FALSE(run.Logged("window \""));
    EXPECT_TRUE(run.Logged("box \"Error\" none OK \"The .VPF file you specified could not be found.\""));
    EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
