// The processor's start-up: the command line, the command-processor check and the reading of
// both settings files, in their fixed order. Every failure found here shows its message and
// ends the processor with exit code 1, writing nothing and removing nothing.
//
// Command line: VARNOPRC.EXE MODE HOME\ PROGRAM.VPF SIGNAL.VSF INSTANCE.IID, each parameter
// upper-cased (a missing one is empty, a longer one cut at 255 characters). Names are joined
// to the home directory as written, so a name with a directory in it is read from there.
#pragma once

#include <string>
#include <vector>

#include "processor/core/run_context.h"

namespace core {

// The six positional parameters (0 to 5) of the command line, upper-cased.
std::vector<std::string> ReadParameters(int argc, const char* const* argv);

// Start-up step 3 and 5: the mode and the paths from the parameters.
void ApplyParameters(RunContext& context, const std::vector<std::string>& parameters);

// The outcome of the command-processor check: the command processor, or "" when there is none.
struct CommandProcessorCheck {
    char startDriveLetter;
    std::string commandProcessor;
};
// Reads the current drive, COMSPEC and PATH: a non-empty COMSPEC must name a file, found as
// written or in a directory of PATH; without COMSPEC, an empty PATH gives "COMMAND /C " and a
// set PATH gives none.
CommandProcessorCheck CheckCommandProcessor();

// Searches for `name` as written, then in each directory of the ;-separated `path`. True when
// a file (not a directory) is found.
bool FindFileOnPath(const std::string& name, const std::string& path);

// Start-up steps 2 to 7 (the run-time error screen is installed by the caller): fills the
// context, showing the three /TEST displays in test mode. Ends the processor with exit code 1
// on an early failure.
void StartUp(RunContext& context, int argc, const char* const* argv);

// The command-processor display of /TEST.
void ShowCommandProcessorDisplay(const RunContext& context);

}  // namespace core
