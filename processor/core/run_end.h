// The one end of a processor run and the clean-up steps failures and sequences use.
//
// Every end of a run before its last step goes through textui::RunEnded (EndRun, FailRun,
// textui::ExitWithCode); RunToEnd, around the whole run in main, turns it into the exit code.
#pragma once

#include <functional>

#include "processor/core/run_context.h"

namespace core {

// Clean-up kinds: 1 removes the compress marker file, 2 the decompress marker file (both only
// when the effective NetworkMultitasker is "YES"), 3 the directory list file. 0 does nothing.
enum CleanupKind : int {
    kCleanupNone = 0,
    kCleanupCompressMarker = 1,
    kCleanupDecompressMarker = 2,
    kCleanupDirectoryList = 3,
};
void CleanUp(RunContext& context, int kind);

// The work of EndRun without the exit: with NetworkMultitasker "YES" removes the user and
// program number files and (unless keepSelectiveLock) the selective lock file; removes the
// capture, exclusion list, extraction list and instance files; changes to the root directory
// of the start drive. A /TEST run removes no file: it only changes the directory (the lock file
// it would name belongs to whichever user holds the program).
void FinishRun(RunContext& context, bool keepSelectiveLock);

// FinishRun, then the run ends with exit code 0 (throws textui::RunEnded). keepSelectiveLock
// is true only when the run fails because another user holds the program: the lock file then
// belongs to that user.
[[noreturn]] void EndRun(RunContext& context, bool keepSelectiveLock);

// Runs `run` and gives the processor's exit code: 0 when it returns, the code of the
// textui::RunEnded that ended it, or, when the processor's own code failed (any other
// exception), 0 after the run-time error screen was shown.
int RunToEnd(const std::function<void()>& run);

}  // namespace core
