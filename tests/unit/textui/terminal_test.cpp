// The terminal back end through a real terminal: the demo program runs in a tmux pane (UTF-8,
// 80x25, no status line); keys are typed with send-keys and the screen read with capture-pane.
// After the program ends, the pane's shell reports the exit code and the terminal modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/tmux_pane.h"
#include "tests/unit/textui/run_program.h"

namespace {

using textui_test::DemoPath;
using varno_test::ReadHostFile;

class TerminalTest : public testing::Test {
protected:
    void SetUp() override {
        if (!varno_test::TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    }

    // Starts the demo with `demoArguments` (shell words) in the pane.
    void Start(const std::string& demoArguments) { pane_.Start(DemoPath() + " " + demoArguments); }

    varno_test::TmuxPane pane_;
};

const char kQuestion[] = "Shall the terminal answer?";

TEST_F(TerminalTest, BoxDrawnAndAnsweredByKeys) {
    struct Case {
        const char* buttons;
        std::vector<std::string> keys;
        int result;
    } cases[] = {
        {"2", {"n"}, 2},          {"2", {"Y"}, 1},          {"2", {"Enter"}, 1},
        {"2", {"Tab", "Enter"}, 2}, {"2", {"Escape"}, 3},   {"3", {"M-c"}, 3},
        {"3", {"Right", "Enter"}, 2},
    };
    for (const Case& c : cases) {
        Start(std::string("box ' Question ' '") + kQuestion + "' " + c.buttons);
        if (!pane_.WaitFor(kQuestion)) return;
        std::string pane = pane_.Screen();
        EXPECT_NE(pane.find("┌─[■]"), std::string::npos) << pane;
        EXPECT_NE(pane.find(" Question "), std::string::npos);
        EXPECT_NE(pane.find("Varno Professional For Windows v2.02"), std::string::npos);
        EXPECT_NE(pane.find("░░░░"), std::string::npos);
        pane_.Keys(c.keys);
        EXPECT_EQ(pane_.ExitCode(), c.result) << c.keys.front();
        pane_.ExpectTerminalRestored(kQuestion);
    }
}

TEST_F(TerminalTest, MouseClicks) {
    // A one-line Yes/No box: the close box at column 24 of row 13, "No" at columns 43 to 50 of
    // row 17. Press and release are sent as the terminal reports them.
    struct Case {
        const char* click;
        int result;
    } cases[] = {
        {"\x1b[<0;45;17M\x1b[<0;45;17m", 2},
        {"\x1b[<0;24;13M\x1b[<0;24;13m", 3},
    };
    for (const Case& c : cases) {
        Start(std::string("box ' Question ' '") + kQuestion + "' 2");
        if (!pane_.WaitFor(kQuestion)) return;
        pane_.Keys({"-l", c.click});
        EXPECT_EQ(pane_.ExitCode(), c.result);
    }
}

TEST_F(TerminalTest, WaitingKeystrokeIsDiscarded) {
    // "y" is typed while the title screen is up, before the box asks; the box drops it.
    Start(std::string("--delay-ms 1500 box ' Question ' '") + kQuestion + "' 2");
    if (!pane_.WaitFor("Varno Professional")) return;
    pane_.Keys({"y"});
    if (!pane_.WaitFor(kQuestion)) return;
    pane_.Keys({"n"});
    EXPECT_EQ(pane_.ExitCode(), 2);
}

TEST_F(TerminalTest, TerminationSignalRestoresTheTerminal) {
    Start(std::string("--pid-file ") + pane_.Directory() + "/pid box ' Question ' '" + kQuestion + "' 2");
    if (!pane_.WaitFor(kQuestion)) return;
    pid_t pid = std::stoi(ReadHostFile(pane_.Directory() + "/pid"));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(pane_.ExitCode(), 128 + SIGTERM);
    pane_.ExpectTerminalRestored(kQuestion);
}

TEST_F(TerminalTest, BoxDrawnFromASignalHandler) {
    Start("signal 'Drawn inside the handler.'");
    if (!pane_.WaitFor("Drawn inside the handler.")) return;
    EXPECT_NE(pane_.Screen().find("Varno Professional"), std::string::npos);
    pane_.Keys({"Enter"});
    EXPECT_EQ(pane_.ExitCode(), 7);
    pane_.ExpectTerminalRestored("Drawn inside the handler.");
}

TEST_F(TerminalTest, ChildOutputInTheWindow) {
    Start("windowed 'Working.' 'first line\\r\\nsecond line'");
    if (!pane_.WaitFor("The output is above.")) return;
    std::string pane = pane_.Screen();
    EXPECT_NE(pane.find("░│first line"), std::string::npos) << pane;
    EXPECT_NE(pane.find("░│second line"), std::string::npos);
    pane_.Keys({"Enter"});
    EXPECT_EQ(pane_.ExitCode(), 0);
}

}  // namespace
