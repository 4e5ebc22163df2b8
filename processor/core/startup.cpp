// Start-up in its order: parameters, command-processor check, global settings, program
// information file.
//
// The command processor: on this host "COMSPEC unset" is COMSPEC set to the empty string (the
// DOS layer gives a host without COMSPEC the full DOS path of our own command interpreter, so
// that it is found as written).
#include "processor/core/startup.h"

#include <string_view>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_lines.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/signal_file.h"
#include "processor/textui/textui.h"

namespace core {
namespace {

// Slot 0 is the program's own name; slots 1 to 5 are mode, home directory, program information
// file, signal file and instance file.
constexpr int kParameterCount = 6;

// The settings readers report through the processor's screen.
class ScreenSettingsReporter : public settings::SettingsReporter {
public:
    explicit ScreenSettingsReporter(const RunContext& context) : context_(context) {}

    // A non-empty insertedText takes the place of the program information path in this message
    // only; the context keeps its own path. Exit code 1 marks a start-up failure.
    [[noreturn]] void FailStartup(uint8_t messageNumber, std::string_view insertedText) override {
        MessageArguments arguments = MessageArgumentsOf(context_);
        if (!insertedText.empty()) arguments.programInfoPath = std::string(insertedText);
        ShowErrorMessage(NumberedMessageText(messageNumber, 0, arguments));
        textui::ExitWithCode(1);
    }

    // Called by the reader that failed, so the return address is the failing read's.
    [[noreturn]] void FailInputOutput(uint16_t dosError) override {
        auto caller = reinterpret_cast<uintptr_t>(
            __builtin_extract_return_addr(__builtin_return_address(0)));
        // The DOS error number becomes the run-time error code unchanged, so a refused read with
        // error 5 reaches the error screen as code 5.
        throw RunTimeFailure(dosError, "read settings file", caller);
    }

    void ShowTestDisplay(std::string_view title, const std::vector<std::string>& lines) override {
        ShowDisplayBox(title, settings::DisplayBoxText(lines));
    }

    // Static because the command-processor display is shown before StartUp has made a reporter.
    // The screen is restored on both sides, so one display leaves nothing behind for the next.
    static void ShowDisplayBox(std::string_view title, const std::string& text) {
        textui::RestoreScreen();
        textui::ShowTitleScreen();
        textui::ShowMessageBox(title, text, textui::Alignment::kLeft, textui::kButtonsOk);
        textui::RestoreScreen();
    }

private:
    // A reference, not a copy: the context must outlive the reporter, and messages see the values
    // it holds when they are shown.
    const RunContext& context_;
};

// Replaces the path built from the command line with the names the settings reader worked out.
// programBase must be set before a COMPRESS run reads its signal file, since number-file names
// there are accepted only when they begin with it.
void TakeProgramInfo(RunContext& context, const settings::ProgramInfo& info) {
    context.programSettings = info.settings;
    context.programInfoPath = info.names.programInfoPath;
    context.programBase = info.names.programBase;
    context.compressMarkerPath = info.names.compressMarkerPath;
    context.decompressMarkerPath = info.names.decompressMarkerPath;
    context.directoryListPath = info.names.directoryListPath;
    context.selectiveLockPath = info.names.selectiveLockPath;
    context.archivePath = info.names.archivePath;
    context.runsProgram = info.names.runsProgram;
}

}  // namespace

// The result has six entries whatever argc is, so ApplyParameters can index up to 5 unchecked.
// Missing or null arguments stay empty strings.
std::vector<std::string> ReadParameters(int argc, const char* const* argv) {
    std::vector<std::string> parameters(kParameterCount);
    for (int i = 0; i < kParameterCount && i < argc; ++i) {
        std::string_view text = argv[i] ? argv[i] : "";
        parameters[i] = dos::AsciiUpper(text.substr(0, dos::kMaxTextLine));
    }
    return parameters;
}

// Home directory and name are joined with no separator added, so the directory must bring its own
// final backslash: "C:\V\" and "GAME.VPF" give "C:\V\GAME.VPF". In /TEST mode the signal and
// instance paths are not set.
void ApplyParameters(RunContext& context, const std::vector<std::string>& parameters) {
    context.mode = parameters[1];
    context.homeDirectory = parameters[2];
    context.programInfoPath = parameters[2] + parameters[3];
    context.testMode = context.mode == "/TEST";
    if (!context.testMode) {
        context.signalFilePath = parameters[2] + parameters[4];
        context.instancePath = parameters[2] + parameters[5];
    }
}

bool FindFileOnPath(const std::string& name, const std::string& path) {
    if (dos::Exists(name, dos::Existence::kNotDirectory)) return true;
    for (std::string_view entry : dos::SplitList(path)) {
        // An empty entry, as between the semicolons of "C:\DOS;;D:", must be skipped before back()
        // is called, which is undefined on an empty string.
        if (entry.empty()) continue;
        std::string directory(entry);
        // "C:\DOS" becomes "C:\DOS\", while "D:" stays as it is, so the name is looked up in the
        // current directory of drive D rather than its root.
        if (directory.back() != '\\' && directory.back() != ':') directory += '\\';
        if (dos::Exists(directory + name, dos::Existence::kNotDirectory)) return true;
    }
    return false;
}

// An empty commandProcessor is the failure result, which StartUp turns into a message.
CommandProcessorCheck CheckCommandProcessor() {
    CommandProcessorCheck check{dos::GetCurrentDrive(), ""};
    std::string comspec = dos::GetEnvironment("COMSPEC");
    std::string path = dos::GetEnvironment("PATH");
    if (!comspec.empty()) {
        // COMSPEC is kept as written even when it was found through PATH. If it names no file the
        // result stays empty; the COMMAND fallback below is not tried, even with an empty PATH.
        if (FindFileOnPath(comspec, path)) check.commandProcessor = comspec;
    } else if (path.empty()) {
        check.commandProcessor = "COMMAND /C ";
    }
    return check;
}

void ShowCommandProcessorDisplay(const RunContext& context) {
    ScreenSettingsReporter::ShowDisplayBox(
        " Command Processor Information Display ",
        "CurrentDriveLetter=" + std::string(1, context.startDriveLetter) + "\r" +
            "CurrentDrive=" + context.startDrive + "\r" +
            "COMSPECCommand=" + context.commandProcessor + "\r");
}

void StartUp(RunContext& context, int argc, const char* const* argv) {
    ApplyParameters(context, ReadParameters(argc, argv));
    // Needs instancePath from ApplyParameters, and comes before the slower checks and displays so
    // that the front end finds the lock early.
    HoldInstanceFile(context);

    CommandProcessorCheck check = CheckCommandProcessor();
    context.startDriveLetter = check.startDriveLetter;
    context.startDrive = std::string(1, check.startDriveLetter) + ":";
    // Checked before either settings file is read, so a missing command processor is reported
    // ahead of any settings error.
    if (check.commandProcessor.empty()) FailStartup(context, kMsgNoCommandProcessor);
    context.commandProcessor = check.commandProcessor;
    if (context.testMode) ShowCommandProcessorDisplay(context);

    ScreenSettingsReporter reporter(context);
    // The global settings come first because the program settings reader takes them as an
    // argument.
    context.globalSettings =
        settings::ReadGlobalSettings(context.homeDirectory, context.testMode, reporter);
    // The read finishes before TakeProgramInfo begins, so the reader still gets the command-line
    // programInfoPath that TakeProgramInfo then overwrites.
    TakeProgramInfo(context, settings::ReadProgramSettings(context.homeDirectory,
                                                           context.programInfoPath,
                                                           context.testMode,
                                                           context.globalSettings, reporter));
}

}  // namespace core
