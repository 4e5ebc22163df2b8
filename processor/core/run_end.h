// The one end of a processor run and the clean-up steps failures and sequences use.
#pragma once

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
// of the start drive.
void FinishRun(RunContext& context, bool keepSelectiveLock);

// FinishRun, then the processor ends with exit code 0. keepSelectiveLock is true only when the
// run fails because another user holds the program: the lock file then belongs to that user.
[[noreturn]] void EndRun(RunContext& context, bool keepSelectiveLock);

}  // namespace core
