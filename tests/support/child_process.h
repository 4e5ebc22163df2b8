// Runs a program as a child process for tests: the test's environment with the given changes,
// the given text on standard input, standard output and standard error captured, and how the
// child ended; or starts it and leaves the waiting to the test (a test that lets several
// programs run at once).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/host_files.h"

extern char** environ;

namespace varno_test {

struct ChildResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;     // the signal that ended it, if any
    std::string output;
    std::string errors;
};

// Environment changes for one child: a value sets the variable, std::nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// The test's own environment with `changes` applied, as "NAME=value" entries.
inline std::vector<std::string> ChildEnvironment(const EnvironmentChanges& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) variables[name] = *value;
        else variables.erase(name);
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    return entries;
}

// A child started by StartChild and not yet waited for. Wait() collects how it ended and what
// it wrote.
class StartedChild {
public:
    StartedChild(pid_t pid, std::string scratch, std::string failure)
        : pid_(pid), scratch_(std::move(scratch)), failure_(std::move(failure)) {}
    StartedChild(StartedChild&& other) noexcept
        : pid_(std::exchange(other.pid_, 0)), scratch_(std::move(other.scratch_)), failure_(std::move(other.failure_)) {}
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;
    StartedChild& operator=(StartedChild&&) = delete;
    // A child the test left running (a failed test) is killed, stopped or not.
    ~StartedChild() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        if (pid_ > 0 || !scratch_.empty()) Wait();
    }

    // The child's process id (0 when it could not be started).
    pid_t Pid() const { return pid_; }
    // True once the child has ended (it is then collected by Wait()).
    bool Ended() {
        if (pid_ <= 0) return true;
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
    }

    ChildResult Wait() {
        ChildResult result;
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
            result.output = ReadHostFile(scratch_ + "/out");
            result.errors = ReadHostFile(scratch_ + "/err");
        } else {
            result.errors = failure_;
        }
        pid_ = 0;
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
        scratch_.clear();
        return result;
    }

private:
    pid_t pid_;
    std::string scratch_;
    std::string failure_;
};

// Starts arguments[0] (looked up on the test's PATH when it holds no slash) without waiting
// for it. A program that cannot be started gives exit code -1 and says so in `errors`.
inline StartedChild StartChild(const std::vector<std::string>& arguments, const EnvironmentChanges& changes = {},
                               const std::string& input = "") {
    std::string scratch = (std::filesystem::temp_directory_path() / "varno-child-XXXXXX").string();
    if (!mkdtemp(scratch.data())) throw std::runtime_error("mkdtemp failed");
    WriteHostFile(scratch + "/in", input);

    std::vector<std::string> argumentText = arguments;
    std::vector<char*> argv;
    for (std::string& argument : argumentText) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentText = ChildEnvironment(changes);
    std::vector<char*> envp;
    for (std::string& entry : environmentText) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (scratch + "/in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return StartedChild(0, scratch, "cannot start " + arguments.front());
    return StartedChild(child, scratch, "");
}

// Runs arguments[0] as StartChild does and waits for it.
inline ChildResult RunChild(const std::vector<std::string>& arguments, const EnvironmentChanges& changes = {},
                            const std::string& input = "") {
    return StartChild(arguments, changes, input).Wait();
}

}  // namespace varno_test
