// Which numbered message explains how a child program of the processor ended: the tool that
// ran (an archiver, or a child of the program launch), whether it failed to start or ended
// with an exit code, and the code. The message texts themselves are in the catalogue.
#pragma once

namespace archivers {

// The tools whose results are judged, by their index.
enum ToolIndex : int {
    kToolArj = 0,
    kToolLha = 1,
    kToolPkunzip = 2,
    kToolPkzip = 3,
    kToolInCommand = 4,
    kToolOutCommand = 5,
    kToolProgram = 6,
};

enum class ResultKind { kExecError, kExitCode };

// The message number for the result, 0 when no row matches (the catalogue then shows its
// "Unknown (or Unhandled) Error!" text). Built for the program launch's children (4 to 6):
// an exit code gives 208, 209 or 210 and a start failure 211, 212 or 213, whatever the code.
unsigned ArchiverResultMessage(int toolIndex, ResultKind kind, int code);

}  // namespace archivers
