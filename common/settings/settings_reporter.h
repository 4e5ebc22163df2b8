// How the settings readers tell their caller about a failure and show the /TEST displays.
// The processor implements it with its text screen (a numbered message box, then exit code 1;
// the displays as message boxes over the title screen); the front end can implement it with
// its own dialogs; tests implement it with a recorder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The numbered messages the readers raise (their texts live in the processor's catalogue).
enum SettingsMessage : uint8_t {
    kMsgFloppyNeedsPkzip = 10,
    kMsgCannotCompressBin = 15,
    kMsgCannotCompressDos = 16,
    kMsgNoProgramDirectory = 31,
    kMsgNoProgramDrive = 32,
    kMsgNoProgramName = 33,
    kMsgNoExclusionFiles = 35,
    kMsgNoExtractionFiles = 36,
    kMsgNoCompressedFileName = 39,
    kMsgProgramInfoFileMissing = 54,   // takes the program information path
    kMsgGlobalSettingsMissing = 58,
};

// The titles of the /TEST display boxes.
inline constexpr std::string_view kGlobalDisplayTitle = " INI Parameter Display ";
inline constexpr std::string_view kProgramDisplayTitle = " VPF Parameter Display ";
// A display box holds at most this many lines.
inline constexpr size_t kDisplayLinesPerBox = 10;

class SettingsReporter {
public:
    virtual ~SettingsReporter() = default;

    // Shows numbered message `messageNumber` and ends the run; never returns (an
    // implementation that cannot end the process throws). `insertedText` is the piece the
    // message takes from the run: the program information path for message 54, empty for
    // every other message the readers raise.
    [[noreturn]] virtual void FailStartup(uint8_t messageNumber, std::string_view insertedText) = 0;

    // A settings file that exists could not be opened or read: DOS error `dosError` (5 access
    // denied, 100 read error, ...). The processor shows its run-time error screen with that
    // code. Never returns.
    [[noreturn]] virtual void FailInputOutput(uint16_t dosError) = 0;

    // Shows one box of a /TEST display: `title` and at most kDisplayLinesPerBox lines. The
    // box's text is DisplayBoxText(lines): every line followed by a carriage return.
    virtual void ShowTestDisplay(std::string_view title, const std::vector<std::string>& lines) = 0;
};

// The text of a display box: each line followed by a carriage return.
std::string DisplayBoxText(const std::vector<std::string>& lines);

}  // namespace settings
