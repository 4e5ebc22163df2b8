// Judging a child's result.
#include "processor/core/child_judging.h"

#include "processor/archivers/archiver_result_message.h"
#include "processor/core/reporting.h"
#include "processor/core/signal_file.h"

namespace core {

void JudgeChildResult(RunContext& context, int toolIndex, int cleanupKind, bool keepSelectiveLock) {
    using archivers::ArchiverResultMessage;
    using archivers::ResultKind;
    if (context.childErrorCode != 0) {
        int code = context.childErrorCode;
        FailRun(context, ArchiverResultMessage(toolIndex, ResultKind::kExecError, code), code,
                cleanupKind, kSignalExecError, keepSelectiveLock);
    }
    if (context.childExitCode != 0) {
        int code = context.childExitCode;
        FailRun(context, ArchiverResultMessage(toolIndex, ResultKind::kExitCode, code), code,
                cleanupKind, kSignalExitCodeError, keepSelectiveLock);
    }
}

}  // namespace core
