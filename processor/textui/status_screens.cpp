// The title screen, the title bar, the screens a child program writes into, the internal
// engine's progress screen with its percentage bar, and RestoreScreen.
//
// The notice line under the product title is ours to choose: it says what the product does.
// Each screen gives the focus to the part a small terminal must keep in view: the title window,
// the title bar, the child's output (the whole screen, or its window), or the progress
// screen's bar and output window.
#include <algorithm>
#include <cstring>

#include "processor/textui/console.h"
#include "processor/textui/decimal.h"
#include "processor/textui/host_text.h"
#include "processor/textui/textui.h"
#include "processor/textui/window_kit.h"

namespace textui {
namespace {

constexpr char kProductTitle[] = "Varno Professional For Windows v2.02";
constexpr char kNoticeLine[] = "Programs kept compressed while nobody uses them";

constexpr Rect kTitleWindow{3, 3, 76, 4};
constexpr Rect kStatusBar{3, 3, 76, 3};
constexpr Rect kChildBand{1, 1, kScreenColumns, 5};
constexpr Rect kChildOutputWindow{3, 8, 76, 22};
constexpr int kChildOutputFirstRow = 7;
constexpr Rect kPercentWindow{8, 8, 71, 9};
constexpr int kBarColumn = 7;  // inside the percentage window
constexpr int kBarCells = 50;
constexpr int kPercentLineColumn = 23;

// The progress screen's windows, kept for the percentage updates.
struct ProgressScreen {
    bool shown = false;  // drawn, and not yet covered by another screen
    bool withBar = false;
    Rect output;  // the inner output window, the text window while the engine runs
};
ProgressScreen g_progress;

// A progress screen that another screen is about to cover is logged as it ended: its lines and
// bar changed since it was created, and progress updates add no snapshot of their own.
void CloseProgressScreen() {
    if (!g_progress.shown) return;
    g_progress.shown = false;
    ScreenElementChanged();
}

void FillBackground() { Screen().Fill(kFullScreen, kGlyphLightShade, kAttrNormal); }

Rect DrawStatusBar(std::string_view status) {
    Window bar = CreateRawWindow(kStatusBar, kAttrTitleBar, true, kBoxColours);
    bar.Draw();
    char shown[kScreenColumns];
    const size_t length = ToScreenText(status, shown, static_cast<size_t>(kStatusBar.Width()));
    bar.WriteCentred(1, std::string_view(shown, length), kAttrStatusText);
    return bar.Outer();
}

// Writes at (column, row) of a window's interior.
void WriteInWindow(const Rect& window, int column, int row, std::string_view text, uint8_t attribute) {
    Screen().Write(window.left + column - 1, window.top + row - 1, text, attribute);
}

// The percentage bar: `filled` cells of the small square, the rest light shade.
void DrawBar(uint64_t filled) {
    for (int i = 0; i < kBarCells; ++i) {
        bool isFilled = static_cast<uint64_t>(i) < filled;
        Screen().Put(kPercentWindow.left + kBarColumn - 1 + i, kPercentWindow.top + 1,
                     isFilled ? kGlyphSmallSquare : kGlyphLightShade, isFilled ? kAttrYellowOnBlack : kAttrDarkGrey);
    }
}

}  // namespace

void ShowTitleScreen() {
    CloseProgressScreen();
    Crt().cursorVisible = false;
    FillBackground();
    Window title = CreateRawWindow(kTitleWindow, kAttrTitleBar, true, kBoxColours);
    title.Draw();
    title.WriteCentred(1, kProductTitle, kAttrStatusText);
    title.WriteCentred(2, kNoticeLine, kAttrNotice);
    Screen().SetFocus(title.Outer());
    ScreenElementChanged();
}

void ShowStatusBar(std::string_view status) {
    CloseProgressScreen();
    Screen().SetFocus(DrawStatusBar(status));
    ScreenElementChanged();
}

void PrepareChildScreen(std::string_view status) {
    CloseProgressScreen();
    RestoreScreen();
    Screen().Fill(kChildBand, ' ', kAttrOutput);
    DrawStatusBar(status);
    CrtState& crt = Crt();
    crt.window = kFullScreen;
    crt.attribute = kAttrNormal;
    crt.cursorColumn = 1;
    crt.cursorRow = kChildOutputFirstRow;
    crt.cursorVisible = true;
    Screen().SetFocus(kFullScreen);
    ScreenElementChanged();
}

void PrepareWindowedChildScreen(std::string_view status) {
    CloseProgressScreen();
    Crt().cursorVisible = false;
    FillBackground();
    DrawStatusBar(status);
    Window output = CreateRawWindow(kChildOutputWindow, kAttrOutput, true, kBoxColours);
    output.Draw();
    Screen().SetFocus(output.Outer());
    CrtState& crt = Crt();
    crt.window = kChildOutputWindow;
    crt.attribute = kAttrOutput;
    crt.cursorColumn = kChildOutputWindow.left;
    crt.cursorRow = kChildOutputWindow.top;
    ScreenElementChanged();
}

void PrepareProgressScreen(std::string_view status, bool withBar) {
    CloseProgressScreen();
    FillBackground();
    DrawStatusBar(status);
    int startRow = 9;
    int focusTop = 0;
    if (withBar) {
        Window bar = CreateRawWindow(kPercentWindow, kAttrRed, true, kRedColours);
        bar.Draw();
        DrawBar(0);
        bar.WriteAt(2, 4, "0%", kAttrRedLabel);
        bar.WriteAt(2, 58, "100%", kAttrRedLabel);
        focusTop = bar.Outer().top;
        startRow = 15;
    }
    Window area = CreateRawWindow(Rect{3, startRow - 1, 76, 22}, kAttrOutput, true, kBoxColours);
    area.Draw();
    Rect focus = area.Outer();
    if (withBar) focus.top = focusTop;
    Screen().SetFocus(focus);
    g_progress.shown = true;
    g_progress.withBar = withBar;
    g_progress.output = Rect{5, startRow, 74, 21};
    Screen().Fill(g_progress.output, ' ', kAttrOutput);
    CrtState& crt = Crt();
    crt.window = g_progress.output;
    crt.attribute = kAttrOutput;
    crt.cursorColumn = g_progress.output.left;
    crt.cursorRow = g_progress.output.top;
    ScreenElementChanged();
}

void ShowPercentComplete(int counterKind, const ProgressCounters& counters) {
    CrtState& crt = Crt();
    crt.cursorVisible = false;
    if (!g_progress.withBar) return;
    uint32_t total = counterKind == 3 ? counters.removeTotal : counters.filesTotal;
    // Computed in 64 bits: the product of a large count and 100 would wrap in 32.
    uint64_t percent = total == 0 ? 0 : uint64_t{counters.filesDone} * 100 / total;
    uint32_t shown = static_cast<uint32_t>(std::min<uint64_t>(percent, UINT32_MAX));
    DrawBar(percent / 2);
    char line[48] = "Percent Complete = ";
    size_t length = std::strlen(line);
    char digits[kMaxDecimalDigits];
    size_t count = FormatDecimal(shown, digits);
    for (size_t pad = count; pad < 3; ++pad) line[length++] = ' ';
    std::memcpy(line + length, digits, count);
    length += count;
    line[length++] = '%';
    WriteInWindow(kPercentWindow, kPercentLineColumn, 1, std::string_view(line, length), kAttrRedLabel);
    crt.window = g_progress.output;
    Present();
}

void RestoreScreen() {
    CrtState& crt = Crt();
    crt.window = kFullScreen;
    crt.attribute = kAttrNormal;
    crt.cursorVisible = true;
    Present();
}

}  // namespace textui
