// A program under a real terminal for tests: each Start runs a shell command in the one pane of
// a fresh tmux server (UTF-8 locale, 80x25, no status line) in a private directory; keys go in
// with send-keys, the screen comes back with capture-pane. When the command ends, the pane's
// shell records its exit code and the terminal modes (stty -a) and then idles, so the screen
// it left stays readable.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/host_files.h"

namespace varno_test {

class TmuxPane {
public:
    // False when tmux is not installed (the caller skips its test).
    static bool Available() { return RunChild({"tmux", "-V"}).exitCode == 0; }

    TmuxPane() {
        dir_ = (std::filesystem::temp_directory_path() / "varno-tmux-XXXXXX").string();
        if (!mkdtemp(dir_.data())) throw std::runtime_error("mkdtemp failed");
        WriteHostFile(dir_ + "/tmux.conf", "set -g status off\nset -g default-terminal xterm-256color\n");
    }
    ~TmuxPane() {
        if (!socket_.empty()) Tmux({"kill-server"});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // The private directory (the command's default working directory).
    const std::string& Directory() const { return dir_; }

    // Runs `command` (a shell command line) in `workingDirectory`, or in the private directory
    // when that is empty. A server that is shutting down cannot be reused at once, so every
    // start has a server of its own.
    void Start(const std::string& command, const std::string& workingDirectory = "") {
        std::filesystem::remove(dir_ + "/rc");
        if (!socket_.empty()) Tmux({"kill-server"});
        socket_ = dir_ + "/socket-" + std::to_string(++servers_);
        std::string line = "cd '" + (workingDirectory.empty() ? dir_ : workingDirectory) +
                           "' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + command + "; echo $? > '" + dir_ +
                           "/rc.part'; stty -a > '" + dir_ + "/stty'; mv '" + dir_ + "/rc.part' '" +
                           dir_ + "/rc'; sleep 60";
        ChildResult started = Tmux({"new-session", "-d", "-x", "80", "-y", "25", line});
        ASSERT_EQ(started.exitCode, 0) << started.errors;
    }

    // The visible screen, one line per row.
    std::string Screen() { return Tmux({"capture-pane", "-p"}).output; }

    // Waits up to ten seconds for `text` to be on the screen.
    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "never shown: " << text << "\n" << Screen();
        return false;
    }

    // Types keys as send-keys takes them ("Enter", "M-c", "-l" then literal text, ...).
    void Keys(std::vector<std::string> keys) {
        keys.insert(keys.begin(), "send-keys");
        Tmux(keys);
    }

    // The exit code of the command, -1 if it did not end within ten seconds.
    int ExitCode() {
        for (int i = 0; i < 200; ++i) {
            if (std::filesystem::exists(dir_ + "/rc")) return std::stoi(ReadHostFile(dir_ + "/rc"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // Expects the terminal back in its line mode with echo, and `boxText` gone from the screen
    // (the main screen is back). Call after ExitCode.
    void ExpectTerminalRestored(const std::string& boxText) {
        std::string modes = ReadHostFile(dir_ + "/stty");
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;
        EXPECT_EQ(Screen().find(boxText), std::string::npos) << "the main screen is back";
    }

private:
    ChildResult Tmux(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"tmux", "-u", "-S", socket_, "-f", dir_ + "/tmux.conf"});
        return RunChild(arguments, {{"LANG", "C.UTF-8"},
                                    {"LC_ALL", "C.UTF-8"},
                                    {"VARNO_KEYS", std::nullopt},
                                    {"VARNO_SCREEN_LOG", std::nullopt},
                                    {"VARNO_HEADLESS", std::nullopt}});
    }

    std::string dir_;
    std::string socket_;
    int servers_ = 0;
};

}  // namespace varno_test
