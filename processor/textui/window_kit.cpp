// The window kit (see window_kit.h).
#include "processor/textui/window_kit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/dos/ascii_text.h"
#include "processor/textui/console.h"
#include "processor/textui/decimal.h"
#include "processor/textui/host_text.h"
#include "processor/textui/textui.h"

namespace textui {

// Screens are built here from framed windows and button dialogs drawn straight into the shared
// ScreenModel. A palette is picked once per display type and copied into each window. Draw()
// paints from the inside out, and on a save-under window it first records the whole screen and the
// focus, which Erase() later uses. DialogWindow lays its buttons over that and turns keys and
// clicks into a command in Process(). Controls are placed relative to the interior, while mouse
// positions arrive in screen coordinates, so the hit tests convert between the two.
const ColourSet kBoxColours = {
    // body  light dark  title close  button hot   focused focusedHot
    {0x70, 0x7F, 0x70, 0x70, 0x7C, 0x30, 0x34, 0x1F, 0x1E},
    {0x70, 0x7F, 0x70, 0x70, 0x7F, 0x07, 0x0F, 0x0F, 0x07},
};

const ColourSet kRedColours = {
    {0x40, 0x4F, 0x40, 0x4F, 0x4E, 0x70, 0x74, 0x1F, 0x1E},
    {0x07, 0x0F, 0x07, 0x0F, 0x0F, 0x70, 0x7F, 0x0F, 0x07},
};

namespace {

constexpr uint8_t kShadowAttribute = kAttrDarkGrey;
// The frame of every window stays inside these columns and rows.
constexpr Rect kFrameLimits{1, 2, kScreenColumns, kScreenRows - 1};

bool ReadMonochrome() {
    const char* noColour = std::getenv("NO_COLOR");
    // Only presence matters, not the value: NO_COLOR=0 still selects monochrome, while an empty
    // NO_COLOR does not.
    return noColour && *noColour;
}

}  // namespace

bool MonochromeDisplay() {
    // The environment is read on the first call and the answer kept, so windows drawn later in the
    // run cannot switch to the other palette.
    static const bool monochrome = ReadMonochrome();
    return monochrome;
}

// The result refers into `colours`, so it lives only as long as that set; Window keeps its own
// copy.
const Palette& PaletteFor(const ColourSet& colours) {
    return MonochromeDisplay() ? colours.monochrome : colours.colour;
}

// ---- Window ---------------------------------------------------------------------------------

Window::Window(const Rect& interior, const Palette& palette, std::string_view title, unsigned options)
    : interior_(interior), palette_(palette), options_(options) {
    titleLength_ = static_cast<int>(ToScreenText(title, title_, sizeof title_));
    Rect outer = Outer();
    // The size test comes first because an empty interior could still have both corners inside the
    // limits. Two opposite corners are enough for the rest. The largest interior that passes is
    // columns 2 to 79 by rows 3 to 23.
    if (interior.Width() < 1 || interior.Height() < 1 || !kFrameLimits.Contains(outer.left, outer.top) ||
        !kFrameLimits.Contains(outer.right, outer.bottom)) {
        error_ = kKitErrorOffScreen;
    }
}

Rect Window::Outer() const {
    return Rect{interior_.left - 1, interior_.top - 1, interior_.right + 1, interior_.bottom + 1};
}

void Window::Draw() {
    ScreenModel& screen = Screen();
    // A second Draw() without Erase() must not save again, or the window's own picture would
    // replace the background it covers.
    if ((options_ & kOptSaveUnder) && !saved_) {
        for (int row = 1; row <= kScreenRows; ++row) std::copy_n(screen.Row(row), kScreenColumns, under_[row - 1]);
        // The old focus has to be read before SetFocus replaces it, since Erase() hands it back.
        focusUnder_ = screen.Focus();
        screen.SetFocus(Outer());
        saved_ = true;
    }
    const Rect outer = Outer();
    const uint8_t light = palette_.frameLight;
    const uint8_t dark = palette_.frameDark;
    screen.Fill(interior_, ' ', palette_.body);
    screen.Put(outer.left, outer.top, kGlyphTopLeft, light);
    screen.Fill(Rect{interior_.left, outer.top, interior_.right, outer.top}, kGlyphHorizontal, light);
    screen.Put(outer.right, outer.top, kGlyphTopRight, dark);
    screen.Fill(Rect{outer.left, interior_.top, outer.left, interior_.bottom}, kGlyphVertical, light);
    screen.Fill(Rect{outer.right, interior_.top, outer.right, interior_.bottom}, kGlyphVertical, dark);
    screen.Put(outer.left, outer.bottom, kGlyphBottomLeft, light);
    screen.Fill(Rect{interior_.left, outer.bottom, interior_.right, outer.bottom}, kGlyphHorizontal, dark);
    screen.Put(outer.right, outer.bottom, kGlyphBottomRight, dark);

    // Written after the top edge, which would otherwise overwrite it. A title wider than the
    // interior is cut on the right. With an odd remainder the spare cell falls on the right: 5
    // characters in 20 columns leave 7 before and 8 after.
    if (titleLength_ > 0) {
        int shown = std::min(titleLength_, interior_.Width());
        int start = interior_.left + (interior_.Width() - shown) / 2;
        screen.Write(start, outer.top, std::string_view(title_, static_cast<size_t>(shown)), palette_.title);
    }
    // Drawn after the title, so a title that reaches these three cells is covered by the box and
    // the hot spot stays visible.
    if (options_ & kOptCloseBox) {
        screen.Put(outer.left + 2, outer.top, '[', light);
        screen.Put(outer.left + 3, outer.top, kGlyphSmallSquare, palette_.closeMark);
        screen.Put(outer.left + 4, outer.top, ']', light);
    }
    // The right strip includes the bottom corner, so the lower strip can stop at outer.right. For
    // a frame from column 10, row 5 to column 30, row 12, it shades columns 31 and 32 on rows 6 to
    // 13, then columns 12 to 30 on row 13.
    if (options_ & kOptShadow) {
        for (int row = outer.top + 1; row <= outer.bottom + 1; ++row) {
            screen.SetAttribute(outer.right + 1, row, kShadowAttribute);
            screen.SetAttribute(outer.right + 2, row, kShadowAttribute);
        }
        for (int column = outer.left + 2; column <= outer.right; ++column) {
            screen.SetAttribute(column, outer.bottom + 1, kShadowAttribute);
        }
    }
    drawn_ = true;
}

void Window::Erase() {
    // Without kOptSaveUnder nothing was saved, so the call leaves the screen as it is.
    if (!saved_) return;
    ScreenModel& screen = Screen();
    const Rect outer = Outer();
    // The area is the frame plus the shadow's reach, restored whether or not a shadow was drawn.
    // It is clamped because a frame ending at column 80 would reach column 82. Changes made
    // elsewhere on the screen while the window was up are kept.
    for (int row = std::max(outer.top, 1); row <= std::min(outer.bottom + 1, kScreenRows); ++row) {
        Cell* cells = screen.MutableRow(row);
        for (int column = std::max(outer.left, 1); column <= std::min(outer.right + 2, kScreenColumns); ++column) {
            cells[column - 1] = under_[row - 1][column - 1];
        }
    }
    screen.SetFocus(focusUnder_);
    // Clearing this lets the next Draw() take a fresh copy of the screen.
    saved_ = false;
    drawn_ = false;
}

void Window::WriteAt(int row, int column, std::string_view text, uint8_t attribute) {
    if (row < 1 || row > interior_.Height() || column > interior_.Width()) return;
    // Text starting left of the interior loses its hidden part: at column -1, two characters are
    // skipped and the third lands in column 1. The skip is capped at the text's length because
    // substr throws beyond it.
    if (column < 1) {
        size_t skip = static_cast<size_t>(1 - column);
        text = text.substr(std::min(skip, text.size()));
        column = 1;
    }
    size_t room = static_cast<size_t>(interior_.Width() - column + 1);
    Screen().Write(interior_.left + column - 1, interior_.top + row - 1, text.substr(0, room), attribute);
}

void Window::WriteCentred(int row, std::string_view text, uint8_t attribute) {
    int width = interior_.Width();
    int length = static_cast<int>(text.size());
    WriteAt(row, length >= width ? 1 : (width - length) / 2 + 1, text, attribute);
}

bool Window::OnCloseBox(int column, int row) const {
    if (!(options_ & kOptCloseBox)) return false;
    const Rect outer = Outer();
    // Takes screen coordinates; all three cells of the box count, brackets included.
    return row == outer.top && column >= outer.left + 2 && column <= outer.left + 4;
}

// ---- DialogWindow ---------------------------------------------------------------------------

DialogWindow::DialogWindow(const Rect& interior, const Palette& palette, std::string_view title,
                           unsigned options, ErrorHandler onError)
    : Window(interior, palette, title, options | kOptSaveUnder), onError_(onError) {}

// With a handler the error is shown and the dialog goes on; without one the dialog fails.
void DialogWindow::ReportError(int error, std::string_view text) {
    // The handler gets only the text, and error_ stays clear, so Process() still runs afterwards.
    if (onError_) {
        onError_(text);
    } else {
        SetError(error);
    }
}

void DialogWindow::AddButton(std::string_view label, int command, int row, int column, bool isDefault) {
    if (buttonCount_ == kMaxButtons) {
        ReportError(kKitErrorTooManyButtons, "Too many buttons in the dialog.");
        return;
    }
    // The whole button must fit, not just its first cell: in an interior 30 columns wide the last
    // usable column is 23.
    if (row < 1 || row > Interior().Height() || column < 1 || column + kButtonWidth - 1 > Interior().Width()) {
        ReportError(kKitErrorOutsideWindow, "A button does not fit the dialog.");
        return;
    }
    Button& button = buttons_[buttonCount_];
    button.labelLength = 0;
    button.hotKeyIndex = -1;
    for (size_t i = 0; i < label.size() && button.labelLength < kButtonWidth; ++i) {
        // Only the first '&' that has a character after it is a marker; later ones and a trailing
        // one are kept as label text. As the loop also needs room for another character,
        // hotKeyIndex always points at a stored one. "O&k" gives "Ok" with index 1.
        if (label[i] == '&' && i + 1 < label.size() && button.hotKeyIndex < 0) {
            button.hotKeyIndex = button.labelLength;
            continue;
        }
        button.label[button.labelLength++] = label[i];
    }
    button.command = command;
    button.row = row;
    button.column = column;
    if (buttonCount_ == 0 || isDefault) focused_ = buttonCount_;
    ++buttonCount_;
    // All buttons are redrawn, not just the new one, because a new default takes the focus colours
    // away from an earlier button.
    if (Drawn()) {
        for (int i = 0; i < buttonCount_; ++i) DrawButton(i);
    }
}

void DialogWindow::AddText(int row, int column, std::string_view text) {
    if (row < 1 || row > Interior().Height() || column < 1 || column > Interior().Width()) {
        ReportError(kKitErrorOutsideWindow, "A text does not fit the dialog.");
        return;
    }
    char shown[kScreenColumns];
    WriteAt(row, column, std::string_view(shown, ToScreenText(text, shown, sizeof shown)), Colours().body);
}

// Window::Draw() blanks the interior, so the buttons must follow it. It is not virtual: calling
// Draw() through a Window reference would leave them out.
void DialogWindow::Draw() {
    Window::Draw();
    for (int i = 0; i < buttonCount_; ++i) DrawButton(i);
}

void DialogWindow::DrawButton(int index) {
    const Button& button = buttons_[index];
    const Palette& colours = Colours();
    bool focused = index == focused_;
    uint8_t face = focused ? colours.focusedButton : colours.button;
    uint8_t hot = focused ? colours.focusedButtonHotKey : colours.buttonHotKey;
    char cells[kButtonWidth];
    std::memset(cells, ' ', sizeof cells);
    // For "Ok" the start is (8 - 2) / 2 = 3, and with hot key index 1 the highlight goes to the
    // button's column + 4. It is written second, over the plain face.
    int start = (kButtonWidth - button.labelLength) / 2;
    std::memcpy(cells + start, button.label, static_cast<size_t>(button.labelLength));
    WriteAt(button.row, button.column, std::string_view(cells, sizeof cells), face);
    if (button.hotKeyIndex >= 0) {
        WriteAt(button.row, button.column + start + button.hotKeyIndex,
                std::string_view(&button.label[button.hotKeyIndex], 1), hot);
    }
}

void DialogWindow::Focus(int index) {
    int before = focused_;
    // Adding the count lets -1 wrap to the last button: with three, -1 gives 2 and 3 gives 0.
    // Callers must make sure there is at least one button, as the count is the divisor.
    focused_ = (index + buttonCount_) % buttonCount_;
    // focused_ has already changed, so this redraws the old button in its normal colours.
    DrawButton(before);
    DrawButton(focused_);
}

int DialogWindow::ButtonAt(int column, int row) const {
    for (int i = 0; i < buttonCount_; ++i) {
        const Button& button = buttons_[i];
        int left = Interior().left + button.column - 1;
        if (row == Interior().top + button.row - 1 && column >= left && column < left + kButtonWidth) return i;
    }
    return -1;
}

// Letter case is ignored, and when two buttons share a hot key the one added first wins.
int DialogWindow::ButtonForHotKey(char key) const {
    for (int i = 0; i < buttonCount_; ++i) {
        const Button& button = buttons_[i];
        if (button.hotKeyIndex >= 0 &&
            dos::AsciiUpper(button.label[button.hotKeyIndex]) == dos::AsciiUpper(key)) {
            return i;
        }
    }
    return -1;
}

int DialogWindow::Process() {
    if (Error() != kKitOk) return lastCommand_ = kCmdError;
    for (;;) {
        Key key = ReadKey();
        int chosen = -1;
        switch (key.kind) {
            case KeyKind::kEsc: return lastCommand_ = kCmdQuit;
            case KeyKind::kEnter: chosen = focused_; break;
            case KeyKind::kTab:
            case KeyKind::kRight:
            case KeyKind::kDown:
                if (buttonCount_ > 0) Focus(focused_ + 1);
                break;
            case KeyKind::kBackTab:
            case KeyKind::kLeft:
            case KeyKind::kUp:
                if (buttonCount_ > 0) Focus(focused_ - 1);
                break;
            case KeyKind::kCharacter:
                // Space acts like Enter. A character that matches no hot key gives -1 and the loop
                // reads on.
                chosen = key.character == ' ' ? focused_ : ButtonForHotKey(key.character);
                break;
            case KeyKind::kAlt: chosen = ButtonForHotKey(key.character); break;
            case KeyKind::kClick:
                if (OnCloseBox(key.column, key.row)) return lastCommand_ = kCmdCloseBox;
                chosen = ButtonAt(key.column, key.row);
                break;
        }
        // The upper bound matters when the dialog has no buttons: Enter and Space then pick index
        // 0, which must be ignored.
        if (chosen >= 0 && chosen < buttonCount_) {
            // A button chosen by hot key or click is shown focused before its command is returned.
            if (chosen != focused_) Focus(chosen);
            return lastCommand_ = buttons_[chosen].command;
        }
    }
}

// ---- The processor's window constructors ----------------------------------------------------

Window CreateRawWindow(const Rect& interior, uint8_t attribute, bool shadow, const ColourSet& colours) {
    Palette palette = PaletteFor(colours);
    palette.body = attribute;
    // The background nibble is kept and the foreground replaced: attribute 0x1E gives light edges
    // 0x1F and dark edges 0x10.
    palette.frameLight = static_cast<uint8_t>((attribute & 0xF0) | 0x0F);
    palette.frameDark = static_cast<uint8_t>(attribute & 0xF0);
    Crt().window = kFullScreen;
    Window window(interior, palette, {}, shadow ? unsigned{kOptShadow} : 0u);
    if (window.Error() != kKitOk) {
        ShowErrorBox(" Error! ", "Failed to initialize Raw Window.");
        ExitWithCode(1);
    }
    return window;
}

namespace {

void ShowDialogError(std::string_view text) { ShowErrorBox(" Error! ", text); }

}  // namespace

DialogWindow CreateDialogWindow(const Rect& interior, const ColourSet& colours, std::string_view title,
                                bool withCloseBox) {
    // DialogWindow adds kOptSaveUnder itself, so Erase() works on the result.
    DialogWindow dialog(interior, PaletteFor(colours), title, kOptShadow | (withCloseBox ? unsigned{kOptCloseBox} : 0u),
                        ShowDialogError);
    if (dialog.Error() != kKitOk) {
        // The prefix takes 12 characters, leaving 20 for the number, more than the 10 digits a
        // 32-bit value can need.
        char text[32] = "Init error: ";
        size_t length = std::strlen(text);
        length += FormatDecimal(static_cast<uint32_t>(dialog.Error()), text + length);
        ShowErrorBox(" Error! ", std::string_view(text, length));
        ExitWithCode(1);
    }
    return dialog;
}

}  // namespace textui
