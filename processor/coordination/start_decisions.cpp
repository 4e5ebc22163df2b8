// The decisions of a starting run: the busy check and the start of the decompression.
#include "platform/dos/dos.h"
#include "processor/coordination/coordination.h"
#include "processor/coordination/decision_lock.h"
#include "processor/coordination/number_files.h"
#include "processor/coordination/refusals.h"

namespace coordination {
namespace {

using settings::CompressionType;

// The archive file of the configured compression type ("" for NONE, which has none).
std::string ArchiveFile(const core::RunContext& context) {
    switch (context.programSettings.compressionType) {
        case CompressionType::kArj: return context.archivePath + ".ARJ";
        case CompressionType::kLha: return context.archivePath + ".LZH";
        case CompressionType::kIntZip:
        case CompressionType::kZip: return context.archivePath + ".ZIP";
        case CompressionType::kNone: break;
    }
    return "";
}

bool SelectiveLockWanted(const settings::ProgramSettings& program) {
    return program.selectiveExtraction ||
           (program.selectiveExclusion && program.compressionType == CompressionType::kZip);
}

}  // namespace

void CheckBusyMarkers(core::RunContext& context) {
    if (!context.NetworkMultitaskerOn()) return;
    if (dos::Exists(context.decompressMarkerPath, dos::Existence::kAnyEntry)) {
        Refuse(context, kMsgDecompressingAtStart, true);
    }
    if (dos::Exists(context.compressMarkerPath, dos::Existence::kAnyEntry)) {
        Refuse(context, kMsgCompressingAtStart, true);
    }
}

bool EnterDecompression(core::RunContext& context) {
    const std::string archive = ArchiveFile(context);
    if (!context.NetworkMultitaskerOn()) return dos::Exists(archive, dos::Existence::kNotDirectory);

    const settings::ProgramSettings& program = context.programSettings;
    if (dos::Exists(context.selectiveLockPath, dos::Existence::kAnyEntry)) Refuse(context, kMsgSelectiveLockHeld, true);
    if (AnotherUserNumberFileExists(context)) {
        if (program.selectiveExtraction || program.selectiveExclusion) {
            Refuse(context, kMsgSelectiveUserActive, true);
        }
        EndStartDecision();
        return false;
    }
    if (SelectiveLockWanted(program) && !CreateLockFile(context, context.selectiveLockPath)) {
        Refuse(context, kMsgSelectiveLockHeld, true);
    }
    if (!dos::Exists(archive, dos::Existence::kNotDirectory)) {
        EndStartDecision();
        return false;
    }
    if (dos::Exists(context.compressMarkerPath, dos::Existence::kAnyEntry)) Refuse(context, kMsgCompressing, false);
    if (dos::Exists(context.decompressMarkerPath, dos::Existence::kAnyEntry) ||
        !CreateLockFile(context, context.decompressMarkerPath)) {
        Refuse(context, kMsgDecompressing, false);
    }
    return true;
}

void EndStartDecision() { ReleaseDecisionLock(); }

}  // namespace coordination
