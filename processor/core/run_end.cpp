// EndRun and the clean-up kinds.
#include "processor/core/run_end.h"

#include <cstdlib>

#include "processor/core/directories.h"
#include "processor/core/run_files.h"

namespace core {

void CleanUp(RunContext& context, int kind) {
    switch (kind) {
        case kCleanupCompressMarker:
            if (context.NetworkMultitaskerOn()) RemoveRunFile(context.compressMarkerPath);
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
    std::exit(0);
}

}  // namespace core
