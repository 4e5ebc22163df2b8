// The mode dispatch and the DECOMPRESS and COMPRESS sequences.
#include "processor/core/sequences.h"

#include "processor/coordination/coordination.h"
#include "processor/core/directories.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/run_steps.h"
#include "processor/core/run_files.h"
#include "processor/core/signal_file.h"
#include "processor/core/startup.h"
#include "processor/textui/run_ended.h"
#include "processor/textui/textui.h"

namespace core {

// Returns only when the mode is none of the three words; each matching branch ends the run inside
// its call, so the comparisons need no else. ReadParameters has upper-cased the mode, so
// "compress" on the command line matches as well.
void RunProcessor(RunContext& context, int argc, const char* const* argv) {
    StartUp(context, argc, argv);
    if (context.testMode) EndRun(context, false);
    coordination::ResolveNetworkMultitasker(context);
    if (context.mode == "DECOMPRESS") RunDecompressSequence(context);
    if (context.mode == "COMPRESS") RunCompressSequence(context);
}

void RunDecompressSequence(RunContext& context) {
    // Both numbers come before the signal lines because SignalLine copies programNumberPath and
    // userNumberPath from the context at the moment of the append.
    coordination::TakeUserNumber(context);
    coordination::TakeProgramNumber(context);
    AppendSignalLine(context, kSignalProgramNumberFile);
    AppendSignalLine(context, kSignalUserNumberFile);
    coordination::CheckBusyMarkers(context);
    DecompressProgram(context);
    coordination::EndStartDecision();
    ChangeToProgramDirectory(context);
    if (context.runsProgram) LaunchProgram(context);
    // The front end waits while this file exists and is locked, so it goes last, once
    // decompression and the directory change are done.
    RemoveRunFile(context.instancePath);
    throw textui::RunEnded(0);
}

void RunCompressSequence(RunContext& context) {
    // False means only that the file is absent; a refused open or read throws RunTimeFailure
    // instead and so never gives message 57.
    if (!ReadSignalFile(context)) {
        FailRun(context, kMsgSignalFileMissing, 0, kCleanupNone, kSignalError, false);
    }
    coordination::CheckBusyMarkers(context);
    CompressDispatch(context);
}

// The compressors return here, so every type, kNone included, leaves through the one EndRun below.
void CompressDispatch(RunContext& context) {
    textui::RestoreScreen();
    coordination::CheckLastUser(context);
    const settings::ProgramSettings& program = context.programSettings;
    switch (program.compressionType) {
        case settings::CompressionType::kNone:
            break;
        case settings::CompressionType::kIntZip:
            CompressWithInternalZip(context);
            break;
        // UseCrush names no compressor of its own: ARJ, LHA and PKZIP programs compress with
        // their archiver as when it is off.
        case settings::CompressionType::kArj:
            CompressWithArj(context);
            break;
        case settings::CompressionType::kLha:
            CompressWithLha(context);
            break;
        case settings::CompressionType::kZip:
            CompressWithPkzip(context);
            break;
    }
    EndRun(context, false);
}

}  // namespace core
