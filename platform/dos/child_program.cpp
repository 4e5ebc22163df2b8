// Running a child program: started directly with an argument vector, never through a shell,
// and waited for; results as DOS gives them.
//
// Decisions:
// - The program is a DOS path resolved through the drive map; argv[0] is its host path and
//   the command tail is split at blanks (spaces and tabs) into the other arguments, with no
//   quoting and no other interpretation, so ';', '|', '$()' reach the child as text.
// - posix_spawn reports a failed exec back to us (glibc passes the child's errno back through
//   a close-on-exec pipe): ENOENT 2, ENOTDIR 3, EACCES/EPERM/EISDIR 5, ENOMEM/E2BIG 8,
//   ENOEXEC and other failures 11. A program that is not there is 2, one whose directory is
//   not there 3, one on an unmapped drive 15, as for opening a file.
// - The child starts in the host directory of the current DOS directory, with the host
//   environment, its standard input and error inherited, and no signal blocked.
// - While the child runs we ignore SIGINT and SIGQUIT (as the C library's system() does), so a
//   Ctrl-C at the terminal ends the child and not the program waiting for it; the child gets
//   them as we had them before (default, unless we were started with them ignored).
// - Exit word: low byte the exit status, high byte 0. After a signal the high byte is 1 for
//   SIGINT and 2 for any other, and the low byte holds the signal number, so a caller that
//   reads the low byte alone never takes a killed child for a success.
// - Output kFile: created or truncated (a read-only file gives 5 as start error). Output
//   kCallback: a pipe read until end of file while the child runs, then the child is waited
//   for; the pipe is closed in every other descendant. Output kTerminal: the same with a
//   pseudo-terminal of 80 columns and 25 rows in place of the pipe, given to the child as
//   standard output and standard error (a screen shows both); it is not made the child's
//   controlling terminal, so keys still come from the inherited standard input.
// - While reading the output we also poll the caller's wake descriptor, if any, so a screen
//   can be drawn again while the child prints nothing (a read would block until it does).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/internal.h"

extern char** environ;

namespace dos {
namespace {

Error SpawnError(int error) {
    switch (error) {
        case ENOENT: return kErrFileNotFound;
        case ENOTDIR: return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY: return kErrAccessDenied;
        case ENOMEM:
        case E2BIG:
        case EAGAIN: return kErrNotEnoughMemory;
        default: return kErrBadFormat;
    }
}

uint16_t ExitWord(int status) {
    if (WIFEXITED(status)) return static_cast<uint16_t>(WEXITSTATUS(status) & 0xFF);
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        uint16_t type = signal == SIGINT ? 1 : 2;
        return static_cast<uint16_t>((type << 8) | (signal & 0xFF));
    }
    return 0;
}

// Ignores SIGINT and SIGQUIT for its lifetime.
class InterruptsIgnored {
public:
    InterruptsIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~InterruptsIgnored() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    // The signals a child must have back at their default: those we did not ignore before.
    sigset_t ToRestore() const {
        sigset_t set;
        sigemptyset(&set);
        if (oldInt_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
        if (oldQuit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
        return set;
    }

private:
    struct sigaction oldInt_ = {}, oldQuit_ = {};
};

// A pseudo-terminal pair: `ends[0]` the side we read, `ends[1]` the child's. False on failure.
bool OpenTerminal(int ends[2]) {
    int controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller < 0) return false;
    char name[128];
    int device = -1;
    if (grantpt(controller) == 0 && unlockpt(controller) == 0 && ptsname_r(controller, name, sizeof name) == 0) {
        device = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    if (device < 0) {
        close(controller);
        return false;
    }
    struct winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(controller, TIOCSWINSZ, &size);
    ends[0] = controller;
    ends[1] = device;
    return true;
}

// Hands the child's output to onOutput until it ends, calling onWake whenever the wake
// descriptor is readable meanwhile. Should polling fail, the output is still read to its end.
void ForwardOutput(int output, const ChildOptions& options) {
    const bool watchWake = options.wakeDescriptor >= 0 && options.onWake;
    char buffer[4096];
    for (;;) {
        if (watchWake) {
            pollfd waiting[2] = {{output, POLLIN, 0}, {options.wakeDescriptor, POLLIN, 0}};
            int ready = poll(waiting, 2, -1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready > 0 && (waiting[1].revents & POLLIN) != 0) {
                options.onWake();
                if (waiting[0].revents == 0) continue;
            }
        }
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a pseudo-terminal ends with EIO once the child side closes
        if (options.onOutput) options.onOutput(buffer, static_cast<size_t>(n));
    }
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
    std::vector<std::string> arguments;
    size_t at = 0;
    while (at < tail.size()) {
        size_t start = tail.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        size_t end = tail.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = tail.size();
        arguments.emplace_back(tail.substr(start, end - start));
        at = end;
    }
    return arguments;
}

ChildResult RunChild(std::string_view program, std::string_view tail, const ChildOptions& options) {
    return RunChild(program, SplitCommandTail(tail), options);
}

ChildResult RunChild(std::string_view program, std::vector<std::string> arguments,
                     const ChildOptions& options) {
    ChildResult result;
    detail::Location location;
    if (Error error = detail::Locate(program, &location)) {
        result.startError = error;
        return result;
    }
    if (!location.Complete()) {
        result.startError = location.MissingError();
        return result;
    }
    detail::UniqueFd directory;
    detail::OpenCurrentDirectory(GetCurrentDrive(), &directory);
    detail::ForgetAllListings();  // the child may change any directory, also while it runs

    std::vector<char*> argv;
    argv.push_back(location.host.data());
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    File outputFile;
    int pipeEnds[2] = {-1, -1};
    if (options.output == ChildOptions::Output::kFile) {
        if (Error error = CreateFile(options.outputFile, 0, &outputFile)) {
            result.startError = error;
            return result;
        }
    } else if (options.output == ChildOptions::Output::kCallback) {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            result.startError = kErrTooManyOpenFiles;
            return result;
        }
    } else if (options.output == ChildOptions::Output::kTerminal) {
        if (!OpenTerminal(pipeEnds)) {
            result.startError = kErrTooManyOpenFiles;
            return result;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (directory.Get() >= 0) posix_spawn_file_actions_addfchdir_np(&actions, directory.Get());
    if (outputFile.IsOpen()) posix_spawn_file_actions_adddup2(&actions, outputFile.HostDescriptor(), 1);
    if (pipeEnds[1] >= 0) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    if (options.output == ChildOptions::Output::kTerminal) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    InterruptsIgnored ignored;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t restore = ignored.ToRestore();
    posix_spawnattr_setsigdefault(&attributes, &restore);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int error = posix_spawn(&pid, location.host.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
    if (error != 0) {
        if (pipeEnds[0] >= 0) close(pipeEnds[0]);
        result.startError = SpawnError(error);
        return result;
    }
    if (pipeEnds[0] >= 0) {
        ForwardOutput(pipeEnds[0], options);
        close(pipeEnds[0]);
    }
    result.exitWord = ExitWord(WaitFor(pid));
    detail::ForgetAllListings();
    return result;
}

}  // namespace dos
