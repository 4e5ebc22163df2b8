// The terminal back end through a real terminal: the demo program runs in a tmux pane (UTF-8,
// 80x25, no status line); keys are typed with send-keys and the screen read with capture-pane.
// After the program ends, the pane's shell reports the exit code and the terminal modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/unit/textui/run_program.h"

namespace {

using textui_test::DemoPath;
using textui_test::ReadWholeFile;
using textui_test::RunProgram;

class TerminalTest : public testing::Test {
protected:
    void SetUp() override {
        if (RunProgram({"tmux", "-V"}, {}).exitCode != 0) GTEST_SKIP() << "tmux is not installed";
        dir_ = (std::filesystem::temp_directory_path() / ("textui-tmux-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ + "/tmux.conf") << "set -g status off\nset -g default-terminal xterm-256color\n";
    }
    void TearDown() override {
        if (dir_.empty()) return;
        if (!socket_.empty()) Tmux({"kill-server"});
        std::filesystem::remove_all(dir_);
    }

    textui_test::ProgramResult Tmux(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"tmux", "-u", "-S", socket_, "-f", dir_ + "/tmux.conf"});
        return RunProgram(arguments, {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}});
    }

    // Starts the demo in a fresh tmux server (a server that is shutting down cannot be reused
    // at once); when it ends the pane records its exit code and stty -a.
    void Start(const std::string& demoArguments) {
        std::filesystem::remove(dir_ + "/rc");
        if (!socket_.empty()) Tmux({"kill-server"});
        socket_ = dir_ + "/socket-" + std::to_string(++servers_);
        std::string command = "cd " + dir_ + " && env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + DemoPath() + " " +
                              demoArguments + "; echo $? > rc.part; stty -a > stty; mv rc.part rc; sleep 60";
        textui_test::ProgramResult started = Tmux({"new-session", "-d", "-x", "80", "-y", "25", command});
        ASSERT_EQ(started.exitCode, 0) << started.errors;
    }

    std::string Pane() { return Tmux({"capture-pane", "-p"}).output; }

    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (Pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "never shown: " << text << "\n" << Pane();
        return false;
    }

    void Keys(std::vector<std::string> keys) {
        keys.insert(keys.begin(), {"send-keys"});
        Tmux(keys);
    }

    // The exit code of the demo, -1 if it did not end in time.
    int ExitCode() {
        for (int i = 0; i < 200; ++i) {
            if (std::filesystem::exists(dir_ + "/rc")) return std::stoi(ReadWholeFile(dir_ + "/rc"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // The terminal is back in its line mode with echo.
    void ExpectTerminalRestored(const std::string& boxText) {
        std::string modes = ReadWholeFile(dir_ + "/stty");
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;
        EXPECT_EQ(Pane().find(boxText), std::string::npos) << "the main screen is back";
    }

    std::string dir_;
    std::string socket_;
    int servers_ = 0;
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
        if (!WaitFor(kQuestion)) return;
        std::string pane = Pane();
        EXPECT_NE(pane.find("┌─[■]"), std::string::npos) << pane;
        EXPECT_NE(pane.find(" Question "), std::string::npos);
        EXPECT_NE(pane.find("Varno Professional For Windows v2.02"), std::string::npos);
        EXPECT_NE(pane.find("░░░░"), std::string::npos);
        Keys(c.keys);
        EXPECT_EQ(ExitCode(), c.result) << c.keys.front();
        ExpectTerminalRestored(kQuestion);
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
        if (!WaitFor(kQuestion)) return;
        Keys({"-l", c.click});
        EXPECT_EQ(ExitCode(), c.result);
    }
}

TEST_F(TerminalTest, WaitingKeystrokeIsDiscarded) {
    // "y" is typed while the title screen is up, before the box asks; the box drops it.
    Start(std::string("--delay-ms 1500 box ' Question ' '") + kQuestion + "' 2");
    if (!WaitFor("Varno Professional")) return;
    Keys({"y"});
    if (!WaitFor(kQuestion)) return;
    Keys({"n"});
    EXPECT_EQ(ExitCode(), 2);
}

TEST_F(TerminalTest, TerminationSignalRestoresTheTerminal) {
    Start(std::string("--pid-file ") + dir_ + "/pid box ' Question ' '" + kQuestion + "' 2");
    if (!WaitFor(kQuestion)) return;
    pid_t pid = std::stoi(ReadWholeFile(dir_ + "/pid"));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(ExitCode(), 128 + SIGTERM);
    ExpectTerminalRestored(kQuestion);
}

TEST_F(TerminalTest, BoxDrawnFromASignalHandler) {
    Start("signal 'Drawn inside the handler.'");
    if (!WaitFor("Drawn inside the handler.")) return;
    EXPECT_NE(Pane().find("Varno Professional"), std::string::npos);
    Keys({"Enter"});
    EXPECT_EQ(ExitCode(), 7);
    ExpectTerminalRestored("Drawn inside the handler.");
}

TEST_F(TerminalTest, ChildOutputInTheWindow) {
    Start("windowed 'Working.' 'first line\\r\\nsecond line'");
    if (!WaitFor("The output is above.")) return;
    std::string pane = Pane();
    EXPECT_NE(pane.find("░│first line"), std::string::npos) << pane;
    EXPECT_NE(pane.find("░│second line"), std::string::npos);
    Keys({"Enter"});
    EXPECT_EQ(ExitCode(), 0);
}

}  // namespace
