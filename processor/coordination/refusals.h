// The messages the coordination refuses a run with, and the one way it does so.
#pragma once

#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/signal_file.h"

namespace coordination {

enum Refusal : unsigned {
    kMsgSelectiveUserActive = 6,     // another user holds the program, selective options on
    kMsgCompressing = 7,             // a compression is under way (before our own step)
    kMsgCompressingAtStart = 8,      // ... found by the busy check
    kMsgDecompressing = 12,          // a decompression is under way (before our own step)
    kMsgDecompressingAtStart = 13,   // ... found by the busy check
    kMsgLockFileNotClosed = 17,      // an exclusively created file could not be closed
    kMsgProgramNumberNotMade = 21,   // exclusive creation of a program number file failed
    kMsgUserNumberNotMade = 22,      // exclusive creation of a user number file failed
    kMsgConcurrentLimit = 34,        // no free program number
    kMsgNoUserNumber = 38,           // no free user number
    kMsgSelectiveLockHeld = 50,      // the selective lock is held, or could not be made
};

// FailRun with `number`, no clean-up and the "Error=ERROR" line. keepSelectiveLock is true
// where the selective lock found then belongs to the user that holds the program.
[[noreturn]] inline void Refuse(core::RunContext& context, Refusal number, bool keepSelectiveLock) {
    core::FailRun(context, number, 0, core::kCleanupNone, core::kSignalError, keepSelectiveLock);
}

}  // namespace coordination
