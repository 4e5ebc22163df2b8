// The archiver run: swap decision, screen, child run, judging with the recovery question.
#include "processor/archivers/run_archiver.h"

#include "processor/archivers/archiver_result_message.h"
#include "processor/core/child_judging.h"
#include "processor/core/child_runner.h"
#include "processor/textui/textui.h"

namespace archivers {
namespace {

// The shared tail of both recovery questions. It starts in mid-sentence, so each tool's opening
// text must end with "whether or not to " and its trailing blank.
const char kRecoveryCommon[] =
    "overwrite the existing file(s).  If this was the case, you may safely continue program "
    "execution.  Please note that any files that you chose not to extract from the "
    "compressed file will be lost.  (See the Troubleshooting section of the file VARNOWIN.DOC "
    "for more information.)  Do you want to continue program execution now?";

const char kPkunzipRecovery[] =
    "PKUNZIP.EXE has reported an error #1 or an error #11.\r\rThis NORMALLY indicates that one or "
    "more files existed in the sub-directory when the compressed file was extracted, and PKUNZIP "
    "prompted you whether or not to ";

const char kArjRecovery[] =
    "ARJ.EXE has reported an error #2 (fatal error).\r\rThis NORMALLY indicates that one or more "
    "files existed in the sub-directory when the compressed file was extracted, and ARJ prompted "
    "you whether or not to ";

bool DecideArchiverSwap(const core::RunContext& context, const ArchiverRun& run) {
    const settings::GlobalSettings& global = context.globalSettings;
    bool compress = run.operation == Operation::kCompress;
    // The operation alone picks the settings, while the built-in threshold also depends on the
    // tool. Free memory is measured at this moment, just before the child is started.
    return core::decideSwap(compress ? global.compressionSwap : global.decompressionSwap,
                            compress ? global.compressionTripPoint : global.decompressionTripPoint,
                            BuiltInSwapThreshold(run.tool, run.operation), dos::LargestFreeBlock());
}

}  // namespace

// Only LHA has one figure for both operations. The PKZIP family leaves the switch for the last
// return: 233000 bytes to compress, 140000 to decompress, against 350000 and 225000 for ARJ.
int32_t BuiltInSwapThreshold(ToolKind tool, Operation operation) {
    bool compress = operation == Operation::kCompress;
    switch (tool) {
        case ToolKind::kArj: return compress ? 350000 : 225000;
        case ToolKind::kLha: return 143000;
        case ToolKind::kPkzipFamily: break;
    }
    return compress ? 233000 : 140000;
}

int JudgingToolIndex(ToolKind tool, Operation operation) {
    switch (tool) {
        case ToolKind::kArj: return kToolArj;
        case ToolKind::kLha: return kToolLha;
        case ToolKind::kPkzipFamily: break;
    }
    // PKZIP and PKUNZIP share one ToolKind, so the operation tells them apart. A name list made by
    // PKUNZIP must therefore run as kDecompress, or its exit code would be judged by PKZIP's row.
    return operation == Operation::kDecompress ? kToolPkunzip : kToolPkzip;
}

// The empty string tells RunArchiver to ask nothing. PKUNZIP exit 11 gives a question, while
// PKUNZIP exit 2 gives "" although ARJ exit 2 does not.
std::string RecoveryPromptText(ToolKind tool, uint16_t exitWord) {
    if (tool == ToolKind::kPkzipFamily && (exitWord == 1 || exitWord == 11)) {
        return std::string(kPkunzipRecovery) + kRecoveryCommon;
    }
    if (tool == ToolKind::kArj && exitWord == 2) return std::string(kArjRecovery) + kRecoveryCommon;
    return "";
}

RunOutcome RunArchiver(core::RunContext& context, const ArchiverCommand& command, const ArchiverRun& run) {
    // Decided before the screen is prepared, because a swapped run may not be windowed even when
    // the windowed setting is on.
    bool swapped = DecideArchiverSwap(context, run);
    bool windowed = run.operation == Operation::kCompress ? context.globalSettings.windowedCompression
                                                          : context.globalSettings.windowedDecompression;
    if (windowed && !swapped) {
        textui::PrepareWindowedChildScreen(run.status);
    } else {
        textui::PrepareChildScreen(run.status);
    }
    dos::ChildOptions output;
    output.output = dos::ChildOptions::Output::kTerminal;
    textui::ShowChildOutput(output);
    core::RunChild(context, command.Command(), false, swapped, output);
    textui::RestoreScreen();

    int toolIndex = JudgingToolIndex(run.tool, run.operation);
    // A start failure sets `childErrorCode` and goes straight to judging, since no archiver exit
    // code exists to ask about. The operation is tested too, because a PKZIP exit 1 would
    // otherwise match the PKUNZIP question.
    if (context.childErrorCode == 0 && context.childExitCode != 0 && run.recoveryAllowed &&
        run.operation == Operation::kDecompress) {
        std::string prompt = RecoveryPromptText(run.tool, context.childExitCode);
        if (!prompt.empty()) {
            textui::ShowTitleScreen();
            int answer = textui::ShowMessageBox(" Error! ", prompt, textui::Alignment::kLeft,
                                                textui::kButtonsYesNo);
            if (answer == textui::kResultYes) {
                textui::RestoreScreen();
                // Returning here skips JudgeChildResult, which would end the run on the non-zero
                // exit word. Any answer but Yes falls through to it.
                return RunOutcome::kRecovered;
            }
        }
    }
    // Returns only when the child started and its exit word was 0, so kClean below needs no
    // further test.
    core::JudgeChildResult(context, toolIndex, run.cleanupKind, run.keepSelectiveLock);
    return RunOutcome::kClean;
}

}  // namespace archivers
