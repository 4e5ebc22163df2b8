// How the processor reports a failure: a numbered message in a box titled " Error! " over the
// title screen, then either the reporting path (FailRun: clean-up, result line, EndRun, exit
// code 0) or, for the failures found while starting, exit code 1 with nothing written.
#pragma once

#include "processor/core/message_catalogue.h"
#include "processor/core/run_context.h"

namespace core {

// The pieces of the catalogue texts that come from the run.
MessageArguments MessageArgumentsOf(const RunContext& context);

// Title screen, the text in a left-aligned one-button box titled " Error! ", screen restored.
void ShowErrorMessage(const std::string& text);

// Shows message `number` with `code` and returns.
void ShowNumberedMessage(const RunContext& context, unsigned number, int code);

// The reporting path: shows the message (number 1 shows nothing and only restores the screen),
// runs clean-up kind `cleanupKind`, appends the line of `signalResult` (0 = none) to the
// signal file and ends through EndRun.
[[noreturn]] void FailRun(RunContext& context, unsigned number, int code, int cleanupKind,
                          int signalResult, bool keepSelectiveLock);

// A failure found while starting: shows the message and ends with exit code 1, writing nothing
// and leaving every file (the instance file included) in place.
[[noreturn]] void FailStartup(const RunContext& context, unsigned number);

}  // namespace core
