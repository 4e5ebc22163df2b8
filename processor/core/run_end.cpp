// EndRun, RunToEnd and the clean-up kinds.
#include "processor/core/run_end.h"

#include <exception>

#include "processor/core/directories.h"
#include "processor/core/run_files.h"
#include "processor/core/runtime_error_screen.h"
#include "processor/textui/run_ended.h"

namespace core {

// Removes what a run leaves behind and brings every early end to one exit code. CleanUp handles
// the marker and list files, FinishRun the other run files, and EndRun throws RunEnded so that the
// stack unwinds up to RunToEnd.
void CleanUp(RunContext& context, int kind) {
    switch (kind) {
        case kCleanupCompressMarker:
            if (context.NetworkMultitaskerOn()) RemoveRunFile(context.compressMarkerPath);
            // The flag is cleared even when NetworkMultitasker is off and no file was removed, so
            // a later failed directory change does not try again.
            context.holdsCompressMarker = false;
            break;
        case kCleanupDecompressMarker:
            if (context.NetworkMultitaskerOn()) RemoveRunFile(context.decompressMarkerPath);
            break;
        case kCleanupDirectoryList:
            RemoveRunFile(context.directoryListPath);
            break;
        default:
            break;
    }
}

void FinishRun(RunContext& context, bool keepSelectiveLock) {
    if (context.testMode) {
        // With a start drive of "C:" this gives "C:\", the root; "C:" alone would mean the drive's
        // current directory.
        ChangeToPath(context.startDrive + "\\");
        return;
    }
    if (context.NetworkMultitaskerOn()) {
        RemoveRunFile(context.userNumberPath);
        RemoveRunFile(context.programNumberPath);
        if (!keepSelectiveLock) RemoveRunFile(context.selectiveLockPath);
    }
    RemoveRunFile(context.captureFilePath);
    RemoveRunFile(context.exclusionListPath);
    RemoveRunFile(context.extractionListPath);
    RemoveRunFile(context.instancePath);
    ChangeToPath(context.startDrive + "\\");
}

void EndRun(RunContext& context, bool keepSelectiveLock) {
    FinishRun(context, keepSelectiveLock);
    throw textui::RunEnded(0);
}

int RunToEnd(const std::function<void()>& run) {
    std::exception_ptr failure;
    try {
        run();
        return 0;
    } catch (const textui::RunEnded& ended) {
        return ended.ExitCode();
    } catch (...) {
        // The exception is kept alive here because the screen is shown after this handler has
        // ended.
        failure = std::current_exception();
    }
    // Outside the handler, so that the screen's own end of the run is caught the same way.
    try {
        ShowRuntimeErrorScreen(ReportForException(failure));
    } catch (const textui::RunEnded& ended) {
        return ended.ExitCode();
    }
    return 0;
}

}  // namespace core
