// The headless back end and the screen log, through the demo program run as a real process:
// VARNO_KEYS answers the boxes, VARNO_SCREEN_LOG records the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "processor/textui/headless_backend.h"
#include "tests/support/host_files.h"
#include "tests/unit/textui/run_program.h"

namespace {

using textui::Key;
using textui::KeyKind;
using textui_test::DemoPath;
using textui_test::RunProgram;

// Calls the key-list parser directly, then runs the demo program as a child process and judges it
// by what it leaves behind: exit code, output, error text and log file. The fixture deletes the
// log before and after each test, and within a test the runs append to the same file. Snapshots()
// parses that whole file anew on each call and Shown() searches its result, so both see the runs
// of a test together unless the log is removed in between.
TEST(KeyList, TokensBecomeKeys) {
    // Key names match in either case (enter, ESC, LEFT), while the letters of plain and Alt keys
    // keep theirs: y and N, Alt+x and alt+C. A blank separates tokens, so the blank key itself has
    // to be spelled out as space.
    std::vector<Key> keys = textui::ParseKeyList(
        "  y N enter ESC Tab space Up down LEFT Right Alt+x alt+C Click:3,14 \t 7 ");
    std::vector<Key> expected = {
        {KeyKind::kCharacter, 'y'}, {KeyKind::kCharacter, 'N'}, {KeyKind::kEnter}, {KeyKind::kEsc},
        {KeyKind::kTab},           {KeyKind::kCharacter, ' '}, {KeyKind::kUp},    {KeyKind::kDown},
        {KeyKind::kLeft},          {KeyKind::kRight},          {KeyKind::kAlt, 'x'}, {KeyKind::kAlt, 'C'},
        {KeyKind::kClick, 0, 3, 14}, {KeyKind::kCharacter, '7'},
    };
    EXPECT_EQ(keys, expected);
}

TEST(KeyList, UnknownTokensAreSkipped) {
    // The capture must start before the parse, because the complaints are written to standard
    // error during that call.
    testing::internal::CaptureStderr();
    std::vector<Key> keys = textui::ParseKeyList("Bogus y Click:3 Click:a,b Alt+ Enterr");
    std::string errors = testing::internal::GetCapturedStderr();
    // The valid y stands between bad tokens, so its survival shows that parsing goes on after an
    // error.
    EXPECT_EQ(keys, (std::vector<Key>{{KeyKind::kCharacter, 'y'}}));
    // The quotes belong to the searched text: they prove that the whole token is named, such as
    // "Click:3" and not just its first part.
    for (const char* token : {"\"Bogus\"", "\"Click:3\"", "\"Click:a,b\"", "\"Alt+\"", "\"Enterr\""}) {
        EXPECT_NE(errors.find(token), std::string::npos) << token;
    }
}

class ScreenLogTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing a log.
        log_ = (std::filesystem::temp_directory_path() / ("textui-log-" + std::to_string(getpid()))).string();
        std::filesystem::remove(log_);
    }
    void TearDown() override { std::filesystem::remove(log_); }

    // Runs one box to its end and returns the process result, whose exit code is the box's answer.
    // The keys travel in the environment, while title, text and button set are arguments. The
    // default set "2" gives Yes and No.
    textui_test::ProgramResult Box(const std::string& keys, const std::string& text, const std::string& buttons = "2",
                                   const std::string& title = " Question ") {
        return RunProgram({DemoPath(), "box", title, text, buttons},
                          {{"VARNO_HEADLESS", "1"}, {"VARNO_KEYS", keys}, {"VARNO_SCREEN_LOG", log_}});
    }

    // The snapshots in the log, each as its 25 rows.
    std::vector<std::vector<std::string>> Snapshots() {
        std::vector<std::vector<std::string>> snapshots;
        std::istringstream in(varno_test::ReadHostFile(log_));
        std::string line;
        while (std::getline(in, line)) {
            // A header opens a new snapshot and the following lines are its rows, blank ones
            // included. Lines ahead of the first header would be dropped.
            if (line.rfind("@@ screen ", 0) == 0) {
                // headers_ is never cleared, so a second call in the same test adds each header
                // again.
                headers_.push_back(line);
                snapshots.emplace_back();
            } else if (!snapshots.empty()) {
                snapshots.back().push_back(line);
            }
        }
        return snapshots;
    }

    // Searches row by row, so a text that wraps onto a second row is not found.
    bool Shown(const std::string& text) {
        for (const auto& snapshot : Snapshots()) {
            for (const std::string& row : snapshot) {
                if (row.find(text) != std::string::npos) return true;
            }
        }
        return false;
    }

    std::string log_;
    // Filled as a side effect of Snapshots(), in file order.
    std::vector<std::string> headers_;
};

TEST_F(ScreenLogTest, KeysAnswerTheBox) {
    struct Case {
        const char* keys;
        int result;
    } cases[] = {
        {"n", 2}, {"Y", 1}, {"Enter", 1}, {"Tab Enter", 2}, {"Esc", 3}, {"", 3},
        {"x Alt+N", 2}, {"Click:23,13", 3},  // the close box of a one-line box
    };
    // An empty key list ends like Esc, with 3. In "x Alt+N" the x presses nothing and the box
    // waits on. Column 23 is the left bracket of the close box, so a click there counts as well as
    // one on the square at 24.
    for (const Case& c : cases) {
        EXPECT_EQ(Box(c.keys, "Go on?").exitCode, c.result) << c.keys;
    }
}

TEST_F(ScreenLogTest, SnapshotFormat) {
    ASSERT_EQ(Box("Enter", "Shall we?").exitCode, 1);
    ASSERT_EQ(Box("Esc", "Once more?").exitCode, 3);
    // This must stay the only parse before the header count: a call to Shown() first would make
    // the count 4 instead of 2.
    std::vector<std::vector<std::string>> snapshots = Snapshots();
    ASSERT_GE(snapshots.size(), 4u);
    for (const auto& snapshot : snapshots) {
        ASSERT_EQ(snapshot.size(), 25u);
        for (const std::string& row : snapshot) {
            EXPECT_TRUE(row.empty() || row.back() != ' ') << "trailing blanks removed: [" << row << "]";
        }
    }
    // Each process counts from 1; both appended to the one file.
    EXPECT_EQ(std::count(headers_.begin(), headers_.end(), "@@ screen 1"), 2);
    // Index 1 is still the first run, which logs at least two screens.
    EXPECT_EQ(headers_[1], "@@ screen 2");
    EXPECT_TRUE(Shown("Shall we?"));
    EXPECT_TRUE(Shown("Once more?"));
    EXPECT_TRUE(Shown("┌─[■]")) << "frame and close box in their Unicode glyphs";
    EXPECT_TRUE(Shown("░░░")) << "the title screen's shade";
    EXPECT_TRUE(Shown("Varno Professional For Windows v2.02"));
    EXPECT_TRUE(Shown("  Yes          No  ")) << "the buttons";
}

TEST_F(ScreenLogTest, UnknownKeyReportedAndSkipped) {
    textui_test::ProgramResult run = Box("Bogus n", "Go on?");
    // Code 2 is the answer No, so the n after the bad token was still read.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("Bogus"), std::string::npos);
    EXPECT_EQ(run.errors.find("Bogus"), run.errors.rfind("Bogus")) << "reported once";
}

TEST_F(ScreenLogTest, BoxFailuresEndWithExitCode1) {
    std::string eleven;
    // The doubled backslash passes a backslash and an r to the program as two characters.
    for (int i = 1; i <= 11; ++i) eleven += "para\\r";
    // Enter on a normal box gives 1 too, so the screen checks below are what prove the failure.
    EXPECT_EQ(Box("Enter Enter", eleven).exitCode, 1);
    EXPECT_TRUE(Shown("Attempted to display too many lines."));
    EXPECT_TRUE(Shown("Error!"));
    EXPECT_FALSE(Shown("para")) << "the box itself is not shown";

    // Without this the second search would also look through the first run's screens.
    std::filesystem::remove(log_);
    // The title is 1 + 71 + 1 = 73 characters; with the 8 columns a box adds to its title that
    // makes 81, more than the 80 of the screen.
    EXPECT_EQ(Box("Enter", "Text", "1", " " + std::string(71, 'T') + " ").exitCode, 1);
    EXPECT_TRUE(Shown("Error initializing message box!  Error=1"));
}

TEST_F(ScreenLogTest, ExitSnapshotAndPipeMeansHeadless) {
    // Standard output is a file here, so the screen is headless even without VARNO_HEADLESS.
    textui_test::ProgramResult run =
        RunProgram({DemoPath(), "windowed", "Working.", "out 1\\r\\nout 2"}, {{"VARNO_KEYS", "Enter"}, {"VARNO_SCREEN_LOG", log_}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "") << "nothing is drawn";
    std::vector<std::vector<std::string>> snapshots = Snapshots();
    ASSERT_FALSE(snapshots.empty());
    // Rows are indexed from 0, so index 7 is screen row 8.
    EXPECT_NE(snapshots.back()[7].find("out 1"), std::string::npos) << "the child output in the window, at exit";
    EXPECT_NE(snapshots.back()[8].find("out 2"), std::string::npos);
    EXPECT_EQ(snapshots.back()[7].find("░│out 1"), 0u) << "from column 3";
}

TEST_F(ScreenLogTest, ChildProgramOutputFillsTheWindow) {
    // A real child program started through the DOS layer, its output fed through the pipe.
    textui_test::ProgramResult run = RunProgram(
        {DemoPath(), "child", "Working.", "Z:\\USR\\BIN\\PRINTF", "one\\ntwo\\tx\\r\\nthree"},
        {{"VARNO_HEADLESS", "1"}, {"VARNO_KEYS", "Enter"}, {"VARNO_SCREEN_LOG", log_}});
    // Stops here on failure, since a run that logged nothing would leave back() without an
    // element.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> last = Snapshots().back();
    // The full row adds up to 80 cells: shade and frame 2, "one" 3, blanks 71, frame 1, shade 3.
    // The window is thus 74 columns wide inside.
    EXPECT_EQ(last[7], "░│one" + std::string(71, ' ') + "│░░░");
    // The tab moves to the next multiple of eight within the window: "two" fills 3 cells and 5
    // blanks follow before the x.
    EXPECT_EQ(last[8].rfind("░│two     x ", 0), 0u) << last[8];
    EXPECT_EQ(last[9].rfind("░│three ", 0), 0u) << last[9];
}

}  // namespace
