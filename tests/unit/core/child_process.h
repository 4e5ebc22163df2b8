// Runs a piece of the processor that ends the process itself (a fatal signal drawn by the
// run-time error screen's signal path) in a forked child with the headless screen and a screen
// log, and hands back how the child ended and what the screen showed. Every other end of a run
// is tested in-process (run_to_end.h).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "processor/textui/textui.h"
#include "tests/support/host_files.h"

namespace core_test {

struct ChildEnd {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;
    std::string screenLog;
    bool Shows(const std::string& text) const { return screenLog.find(text) != std::string::npos; }
};

inline ChildEnd RunInChild(const std::function<void()>& body) {
    std::string log = (std::filesystem::temp_directory_path() /
                       ("varno-core-child-" + std::to_string(getpid()) + ".log")).string();
    std::filesystem::remove(log);
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        setenv("VARNO_HEADLESS", "1", 1);
        setenv("VARNO_KEYS", "Enter", 1);
        setenv("VARNO_SCREEN_LOG", log.c_str(), 1);
        textui::InitializeScreen();
        body();
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ChildEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.screenLog = varno_test::ReadHostFile(log);
    std::filesystem::remove(log);
    return end;
}

}  // namespace core_test
