// Judging how a child program ended: a child that could not be started (a DOS error or a
// runner failure) or that ended with a non-zero exit word ends the run through the reporting
// path with the message the tool's row gives, the code it stands for (the start error, or the
// exit word) and "ExecError=ERROR" or "ExitCodeError=ERROR"; a child that ended with 0 is
// accepted and the call returns.
#pragma once

#include "processor/core/run_context.h"

namespace core {

// `toolIndex` is the row of the result-to-message mapping (archivers::ToolIndex); the clean-up
// kind and keepSelectiveLock are handed to FailRun.
void JudgeChildResult(RunContext& context, int toolIndex, int cleanupKind, bool keepSelectiveLock);

}  // namespace core
