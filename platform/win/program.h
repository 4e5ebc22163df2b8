// Programs started by a program of the window kit, and their "module usage".
//
// Host decisions: a program is started with an argument vector, never through a shell. The
// starting process makes itself a child subreaper, so descendants that a started program
// leaves behind (a terminal that forks, a launcher script) are reparented to it: a program
// counts as running while it or any descendant it started still runs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace win {

enum class ShowMode : uint8_t { kShow, kShowNormal, kMinimized, kMaximized };

struct StartedProgram {
    pid_t pid = -1;
    bool ended = false;   // the program itself has ended
    int exitStatus = -1;  // its exit code when it exited normally
    int signal = 0;       // the signal that ended it, if any
};

// How a program is shown on a desktop: run inside a terminal window. `terminal` is the
// terminal's argument vector before the program's own (e.g. {"xterm", "-e"}); `iconic` the
// arguments inserted after the terminal's name to start it iconified.
struct TerminalCommand {
    std::vector<std::string> terminal;
    std::vector<std::string> iconic;
};

// Starts `arguments` (arguments[0] a host path) in host directory `directory` (empty: the
// current one), inside `terminal` when given. Logged as `start "COMMAND LINE"`. The error
// number of the host (errno) when it cannot be started.
std::optional<StartedProgram> StartProgram(const std::vector<std::string>& arguments,
                                           const std::string& directory, ShowMode show,
                                           const TerminalCommand* terminal, int* error);

// How many processes of the started program's tree still run (0 when it and everything it
// started have ended). Collects ended descendants without waiting.
int ModuleUsage(StartedProgram& program);

// Keeps the message loop going, without spinning, until ModuleUsage is 0.
void WaitForProgram(StartedProgram& program);

}  // namespace win
