// The message box and the error box: geometry, texts, buttons and results.
//
// A box of n lines is `width` columns wide inside its frame (the longest line + 4, at least 38,
// at least the title + 8) and n + 4 rows high, centred: left column (80 - width) div 2 + 1, top
// row (25 - n) div 2 + 2. Line k is on inner row k + 1, from column 3 (alignment L) or centred
// (alignment C, and always for a single line); the buttons are on inner row n + 3. The frame
// has the raised look, the title, the close box and a shadow; the box saves and puts back the
// screen it covers. The cursor is hidden while a box is up.
//
// The error box is the same box with one "O&k" button and its lines centred; a text longer than
// ten lines is cut there, and a box that does not fit the screen is not shown at all (it must
// not fail in turn: it reports the failures of the message box itself).
//
// Texts and titles are host text (host_text.h): wrapped and measured in characters.
#include <algorithm>
#include <cstring>

#include "processor/textui/console.h"
#include "processor/textui/decimal.h"
#include "processor/textui/message_layout.h"
#include "processor/textui/host_text.h"
#include "processor/textui/textui.h"
#include "processor/textui/window_kit.h"

namespace textui {
namespace {

constexpr char kErrorTitle[] = " Error! ";
constexpr int kMinimumWidth = 38;

struct ButtonSpec {
    const char* label;
    int command;
};

constexpr ButtonSpec kOk[] = {{"O&k", kCmdYes}};
constexpr ButtonSpec kYesNo[] = {{"&Yes", kCmdYes}, {"&No", kCmdNo}};
constexpr ButtonSpec kYesNoCancel[] = {{"&Yes", kCmdYes}, {"&No", kCmdNo}, {"&Cancel", kCmdCancel}};

// Lays out and runs one box; 1, 2 or 3, or the kit's error number as a negative value.
int RunBox(std::string_view title, const MessageLines& lines, Alignment alignment, ButtonSet buttons) {
    const int n = lines.count;
    int width = std::max(lines.longest + 4, kMinimumWidth);
    width = std::max(width, static_cast<int>(std::min<size_t>(ScreenWidth(title), 1000)) + 8);
    Rect interior;
    interior.left = (kScreenColumns - width) / 2 + 1;
    interior.right = interior.left + width - 1;
    interior.top = (kScreenRows - n) / 2 + 2;
    interior.bottom = interior.top + n + 3;

    DialogWindow box(interior, PaletteFor(kBoxColours), title, kOptShadow | kOptCloseBox);
    if (box.Error() != kKitOk) return -box.Error();

    const ButtonSpec* specs = kOk;
    int count = 1;
    int firstColumn = (width - 9) / 2 + 1;
    if (buttons == kButtonsYesNo) {
        specs = kYesNo;
        count = 2;
        firstColumn = (width - 20) / 2 + 1;
    } else if (buttons == kButtonsYesNoCancel) {
        specs = kYesNoCancel;
        count = 3;
        firstColumn = (width - 32) / 2 + 1;
    }
    for (int i = 0; i < count; ++i) box.AddButton(specs[i].label, specs[i].command, n + 3, firstColumn + 12 * i);
    if (box.Error() != kKitOk) return -box.Error();

    CrtState& crt = Crt();
    bool cursorWasVisible = crt.cursorVisible;
    crt.cursorVisible = false;
    box.Draw();
    for (int k = 0; k < n; ++k) {
        std::string_view line = lines.Line(k);
        if (n == 1 || alignment == Alignment::kCentre) {
            box.WriteCentred(k + 2, line, box.Colours().body);
        } else {
            box.WriteAt(k + 2, 3, line, box.Colours().body);
        }
    }
    ScreenElementChanged();

    int result = 0;
    while (result == 0) {
        switch (box.Process()) {
            case kCmdYes: result = kResultYes; break;
            case kCmdNo: result = kResultNo; break;
            case kCmdCancel:
            case kCmdQuit:
            case kCmdError:
            case kCmdCloseBox: result = kResultCancel; break;
            default: break;
        }
    }
    box.Erase();
    crt.cursorVisible = cursorWasVisible;
    ScreenElementChanged();
    return result;
}

// Wraps host text into box lines, as its code page 437 form (allocating nothing: error boxes
// are drawn from signal handlers too).
void WrapHostText(std::string_view text, MessageLines* lines) {
    char shown[kMessageTextLimit];
    WrapMessage(std::string_view(shown, ToScreenText(text, shown, sizeof shown)), lines);
}

}  // namespace

int ShowMessageBox(std::string_view title, std::string_view text, Alignment alignment, ButtonSet buttons) {
    DiscardWaitingKey();
    MessageLines lines;
    WrapHostText(text, &lines);
    if (lines.tooMany) {
        ShowErrorBox(kErrorTitle, "Attempted to display too many lines.");
        ExitWithCode(1);
    }
    int result = RunBox(title, lines, alignment, buttons);
    if (result < 0) {
        char message[64] = "Error initializing message box!  Error=";
        size_t length = std::strlen(message);
        length += FormatDecimal(static_cast<uint32_t>(-result), message + length);
        ShowErrorBox(kErrorTitle, std::string_view(message, length));
        ExitWithCode(1);
    }
    return result;
}

void ShowErrorBox(std::string_view title, std::string_view text) {
    DiscardWaitingKey();
    MessageLines lines;
    WrapHostText(text, &lines);
    RunBox(title, lines, Alignment::kCentre, kButtonsOk);
}

}  // namespace textui
