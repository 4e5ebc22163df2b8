// A program under a real terminal for tests: each Start runs a shell command in the one pane of
// a fresh tmux server (UTF-8 locale, 80x25 unless asked otherwise, no status line) in a private
// directory; keys go in with send-keys, the screen comes back with capture-pane, and Resize
// changes the terminal's size as a user dragging its window does. When the command ends, the
// pane's shell records its exit code and the terminal modes (stty -a) and then idles, so the
// screen it left stays readable.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/cp437.h"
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
    // when that is empty, on a terminal of `columns` x `rows`. A server that is shutting down
    // cannot be reused at once, so every start has a server of its own.
    void Start(const std::string& command, const std::string& workingDirectory = "", int columns = 80,
               int rows = 25) {
        std::filesystem::remove(dir_ + "/rc");
        if (!socket_.empty()) Tmux({"kill-server"});
        socket_ = dir_ + "/socket-" + std::to_string(++servers_);
        std::string line = "cd '" + (workingDirectory.empty() ? dir_ : workingDirectory) +
                           "' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + command + "; echo $? > '" + dir_ +
                           "/rc.part'; stty -a > '" + dir_ + "/stty'; mv '" + dir_ + "/rc.part' '" +
                           dir_ + "/rc'; sleep 60";
        ChildResult started =
            Tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), line});
        ASSERT_EQ(started.exitCode, 0) << started.errors;
    }

    // Gives the terminal a new size; the program in it gets SIGWINCH.
    void Resize(int columns, int rows) {
        ChildResult resized = Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
        ASSERT_EQ(resized.exitCode, 0) << resized.errors;
    }

    // The visible screen, one line per row.
    std::string Screen() { return Tmux({"capture-pane", "-p"}).output; }

    // The visible screen as rows of code page 437 characters, one character per cell (trailing
    // blanks left out), so that columns can be compared by position.
    std::vector<std::string> Cells() {
        std::vector<std::string> rows(1);
        const std::string screen = Screen();
        for (size_t i = 0; i < screen.size();) {
            auto lead = static_cast<unsigned char>(screen[i]);
            if (lead == '\n') {
                rows.emplace_back();
                ++i;
                continue;
            }
            int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
            char32_t codePoint = more == 0 ? lead : lead & (0x3F >> more);
            for (int k = 1; k <= more && i + static_cast<size_t>(k) < screen.size(); ++k) {
                codePoint = (codePoint << 6) | (static_cast<unsigned char>(screen[i + static_cast<size_t>(k)]) & 0x3F);
            }
            rows.back() += static_cast<char>(dos::UnicodeToCp437(codePoint));
            i += static_cast<size_t>(more) + 1;
        }
        if (rows.back().empty()) rows.pop_back();
        return rows;
    }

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

    // Expects the terminal back in its line mode with echo, automatic margins on, the cursor
    // shown, mouse reports off, and `boxText` gone from the screen (the main screen is back).
    // Call after ExitCode.
    void ExpectTerminalRestored(const std::string& boxText) {
        std::string modes = ReadHostFile(dir_ + "/stty");
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;
        std::string flags = Tmux({"display-message", "-p",
                                  "wrap=#{wrap_flag} alternate=#{alternate_on} cursor=#{cursor_flag} "
                                  "mouse=#{mouse_any_flag}"})
                                .output;
        EXPECT_EQ(flags, "wrap=1 alternate=0 cursor=1 mouse=0\n");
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
