// The terminal back end through a real terminal: the demo program runs in a tmux pane (UTF-8,
// 80x25 unless a test says otherwise, no status line); keys are typed with send-keys, the
// screen read with capture-pane, and the pane resized as a user resizes a window. After the
// program ends, the pane's shell reports the exit code and the terminal modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/pane_frame.h"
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

    // Starts the demo with `demoArguments` (shell words) in a pane of `columns` x `rows`.
    void Start(const std::string& demoArguments, int columns = 80, int rows = 25) {
        pane_.Start(DemoPath() + " " + demoArguments, "", columns, rows);
    }

    // Waits up to five seconds for the screen of a `columns` x `rows` terminal to show the box
    // whole with `lines` inside it, no row wider than the terminal, and the size notice on the
    // bottom row exactly when the terminal is smaller than 80x25. Returns the box.
    varno_test::PaneFrame ExpectBoxWhole(int columns, int rows, const std::vector<std::string>& lines) {
        const bool small = columns < 80 || rows < 25;
        std::vector<std::string> cells;
        varno_test::PaneFrame frame;
        std::string problem;
        for (int attempt = 0; attempt < 100; ++attempt) {
            cells = pane_.Cells();
            problem = CheckScreen(cells, columns, rows, small, lines, &frame);
            if (problem.empty()) return frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << columns << "x" << rows << ": " << problem << "\n" << pane_.Screen();
        return frame;
    }

    varno_test::TmuxPane pane_;

private:
    static std::string CheckScreen(const std::vector<std::string>& cells, int columns, int rows, bool small,
                                   const std::vector<std::string>& lines, varno_test::PaneFrame* frame) {
        if (static_cast<int>(cells.size()) != rows) return "not one line per row";
        for (const std::string& row : cells) {
            if (static_cast<int>(row.size()) > columns) return "a row wider than the terminal: " + row;
        }
        std::string problem = varno_test::CheckBoxFrame(cells, frame);
        if (!problem.empty()) return problem;
        for (const std::string& line : lines) {
            if (!frame->Holds(cells, line)) return "not readable inside the box: " + line;
        }
        bool notice = cells.back().find("the screen needs 80x25") != std::string::npos;
        if (notice != small) return small ? "no notice on the bottom row" : "a notice on a large terminal";
        return "";
    }
};

const char kQuestion[] = "Shall the terminal answer?";
// Three lines that fit a box of 38 columns, so that the box fits a terminal of 60 columns.
const char kThreeLines[] = "The first line of the question.\\rA second line.\\rShall the terminal answer?";
const std::vector<std::string> kThreeLinesShown = {"The first line of the question.", "A second line.",
                                                   kQuestion};

// Clicks the mouse where `text` is on the screen, inside `frame`.
void ClickOn(varno_test::TmuxPane& pane, const varno_test::PaneFrame& frame, const std::string& text) {
    std::vector<std::string> cells = pane.Cells();
    for (int row = frame.top + 1; row < frame.bottom; ++row) {
        size_t at = cells[row].find(text, static_cast<size_t>(frame.left));
        if (at == std::string::npos || static_cast<int>(at) > frame.right) continue;
        std::string position = std::to_string(at + 1) + ";" + std::to_string(row + 1);
        pane.Keys({"-l", "\x1b[<0;" + position + "M\x1b[<0;" + position + "m"});
        return;
    }
    ADD_FAILURE() << "no " << text << " in the box";
}

TEST_F(TerminalTest, EverySizeShowsTheWholeBox) {
    struct Case {
        int columns;
        int rows;
    } cases[] = {{80, 25}, {80, 24}, {132, 43}, {60, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        Start(std::string("box ' Question ' '") + kThreeLines + "' 2", c.columns, c.rows);
        if (!pane_.WaitFor(kQuestion)) return;
        varno_test::PaneFrame frame = ExpectBoxWhole(c.columns, c.rows, kThreeLinesShown);
        if (c.columns >= 80 && c.rows >= 25) {
            EXPECT_EQ(frame.left, 20) << "the screen at the top left, where it is on 80x25";
        }
        // Clicked where the terminal shows it, "No" answers the box.
        ClickOn(pane_, frame, "No");
        EXPECT_EQ(pane_.ExitCode(), 2);
        pane_.ExpectTerminalRestored(kQuestion);
    }
}

TEST_F(TerminalTest, ResizeWhileABoxWaitsDrawsItAgainWhole) {
    Start(std::string("box ' Question ' '") + kThreeLines + "' 2", 70, 20);
    if (!pane_.WaitFor(kQuestion)) return;
    ExpectBoxWhole(70, 20, kThreeLinesShown);
    struct Size {
        int columns;
        int rows;
    } sizes[] = {{90, 30}, {60, 20}, {80, 25}};
    for (const Size& size : sizes) {
        pane_.Resize(size.columns, size.rows);
        ExpectBoxWhole(size.columns, size.rows, kThreeLinesShown);
    }
    // The keys typed after the resizes still answer the box: Tab moves to "No".
    pane_.Keys({"Tab", "Enter"});
    EXPECT_EQ(pane_.ExitCode(), 2);
    pane_.ExpectTerminalRestored(kQuestion);
}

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

TEST_F(TerminalTest, StoppedAndContinuedBoxIsDrawnAgainWithoutAKey) {
    Start(std::string("--pid-file ") + pane_.Directory() + "/pid box ' Question ' '" + kQuestion + "' 2");
    if (!pane_.WaitFor(kQuestion)) return;
    pid_t pid = std::stoi(ReadHostFile(pane_.Directory() + "/pid"));
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    for (int i = 0; i < 100 && pane_.Screen().find(kQuestion) != std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(pane_.Screen().find(kQuestion), std::string::npos) << "the terminal is given back while stopped";
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    if (!pane_.WaitFor(kQuestion)) return;
    pane_.Keys({"n"});
    EXPECT_EQ(pane_.ExitCode(), 2);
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
