// Starting programs with an argument vector and following their process trees.
#include "platform/win/program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/back_end.h"

// Starts a program, optionally inside a terminal, and tells whether it or what it left behind
// still runs. StartProgram makes this process the subreaper before spawning, so orphaned
// descendants become its children. ModuleUsage then collects the ended ones and looks for any
// remaining, and WaitForProgram repeats that between waits of the back end.
extern char** environ;

namespace win {

namespace {

void BecomeSubreaper() {
    static bool done = false;
    if (!done) {
        prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
        done = true;
    }
}

std::string CommandLineText(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line.push_back(' ');
        line += argument;
    }
    return line;
}

// Collects every ended child; records the started program's own end.
void CollectEnded(StartedProgram& program) {
    for (;;) {
        int status = 0;
        // Takes any child, adopted descendants included, since uncollected ones would still count
        // in AnyChildLeft. WNOHANG returns 0 when children remain but none has ended, and -1 when
        // there are none.
        pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended <= 0) return;
        if (ended == program.pid) {
            program.ended = true;
            if (WIFEXITED(status)) program.exitStatus = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) program.signal = WTERMSIG(status);
        }
    }
}

bool AnyChildLeft() {
    siginfo_t info{};
    // With WNOHANG the call also succeeds when children exist but none has ended; it fails only
    // when no child is left. WNOWAIT leaves an ended child for CollectEnded to take.
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

}  // namespace

std::optional<StartedProgram> StartProgram(const std::vector<std::string>& arguments,
                                           const std::string& directory, ShowMode show,
                                           const TerminalCommand* terminal, int* error) {
    BecomeSubreaper();
    std::vector<std::string> full;
    if (terminal && !terminal->terminal.empty()) {
        full.push_back(terminal->terminal.front());
        // The iconic arguments go between the terminal's name and its other arguments: {"xterm",
        // "-e"} with {"-iconic"} and "/bin/a" becomes xterm -iconic -e /bin/a.
        if (show == ShowMode::kMinimized) full.insert(full.end(), terminal->iconic.begin(), terminal->iconic.end());
        full.insert(full.end(), terminal->terminal.begin() + 1, terminal->terminal.end());
    }
    full.insert(full.end(), arguments.begin(), arguments.end());
    LogLine("start " + Quoted(CommandLineText(arguments)));
    if (full.empty()) {
        if (error) *error = ENOENT;
        return std::nullopt;
    }

    std::vector<char*> argv;
    // The pointers lead into the strings of full, which must not change until the spawn is done.
    for (std::string& argument : full) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = -1;
    // A terminal is looked up along PATH; a program is named by its path.
    int result = terminal && !terminal->terminal.empty()
                     ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                     : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        // The spawn calls return the error number instead of setting errno.
        if (error) *error = result;
        return std::nullopt;
    }
    StartedProgram program;
    program.pid = pid;
    return program;
}

int ModuleUsage(StartedProgram& program) {
    if (program.pid <= 0) return 0;
    CollectEnded(program);
    // Gives 2 while the program runs, as it is itself a child, 1 when it has ended but another
    // child is left, and 0 at the end. It is not an exact count of processes.
    return (program.ended ? 0 : 1) + (AnyChildLeft() ? 1 : 0);
}

void WaitForProgram(StartedProgram& program) {
    while (ModuleUsage(program) > 0) CurrentBackEnd().WaitForEvent(program);
}

}  // namespace win
