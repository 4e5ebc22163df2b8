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
// "Unknown (or Unhandled) Error!" text). The program launch's children (4 to 6) have one
// message per kind whatever the code: an exit code gives 208, 209 or 210 and a start failure
// 211, 212 or 213. The archivers (0 to 3) have a row of exit codes each and share one row of
// start failures (DOS errors and the child runner's -1 to -5). An exit code is the whole exit
// word, so a child ended by Ctrl-C or a signal (high byte set) matches no archiver row.
unsigned ArchiverResultMessage(int toolIndex, ResultKind kind, int code);

}  // namespace archivers
