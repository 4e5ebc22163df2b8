// ShowNumberedMessage, FailRun and the early failures.
#include "processor/core/reporting.h"

#include "processor/core/run_end.h"
#include "processor/core/signal_file.h"
#include "processor/textui/textui.h"

namespace core {

// Turns a failure into a message box and, for FailRun and FailStartup, into the end of the run.
// The run context supplies the pieces of the text through MessageArgumentsOf, NumberedMessageText
// joins them, and ShowErrorMessage draws the result. The address fields stay 0 here, as the
// run-time error screen fills them itself.
MessageArguments MessageArgumentsOf(const RunContext& context) {
    MessageArguments arguments;
    arguments.programInfoPath = context.programInfoPath;
    arguments.concurrentAccessText = context.programSettings.programConcurrentAccess;
    arguments.archivePath = context.archivePath;
    arguments.requiredBytes = context.diskSpaceRequired;
    arguments.availableBytes = context.diskSpaceAvailable;
    return arguments;
}

void ShowErrorMessage(const std::string& text) {
    textui::ShowTitleScreen();
    textui::ShowMessageBox(" Error! ", text, textui::Alignment::kLeft, textui::kButtonsOk);
    textui::RestoreScreen();
}

void ShowNumberedMessage(const RunContext& context, unsigned number, int code) {
    ShowErrorMessage(NumberedMessageText(number, code, MessageArgumentsOf(context)));
}

void FailRun(RunContext& context, unsigned number, int code, int cleanupKind, int signalResult,
             bool keepSelectiveLock) {
    if (number == kMsgNone) {
        textui::RestoreScreen();
    } else {
        ShowNumberedMessage(context, number, code);
    }
    // EndRun throws, so this and the signal line must come first; FinishRun removes neither the
    // markers nor the directory list.
    CleanUp(context, cleanupKind);
    if (signalResult != 0) AppendSignalLine(context, signalResult);
    EndRun(context, keepSelectiveLock);
}

void FailStartup(const RunContext& context, unsigned number) {
    ShowNumberedMessage(context, number, 0);
    textui::ExitWithCode(1);
}

}  // namespace core
