// How a failed driver operation ends the run: the " Error! " box with the operation's text,
// then either a clean-up kind and EndRun, or FailRun with a numbered message.
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace intzip {

enum class FailureEnd {
    kRemoveCompressMarker,    // clean-up kind 1, EndRun (compressing)
    kRemoveDecompressMarker,  // clean-up kind 2, EndRun (sizing, decompressing)
    kListMessage,             // FailRun with message 19 (the old-file list)
    kOpenMessage,             // FailRun with message 23 (refresh, delete)
    kNoMessage,               // FailRun with message 0 (memory while deleting)
};

// The engine's archive is closed first. A FailRun ending removes the compress marker when the
// run holds it, so that it does not outlive the run.
[[noreturn]] void FailOperation(core::RunContext& context, const std::string& text, FailureEnd end);

// text + the number in decimal.
std::string WithNumber(const std::string& text, unsigned number);

}  // namespace intzip
