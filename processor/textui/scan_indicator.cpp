// The activity indicator while a list is scanned: a line counter in two boxes on the title bar
// (FILECOUNT) or a bar turning through "|", "/", "─", "\" at both ends of it (TWIRLINGBARS).
// Counter and phase start afresh with each scan.
#include "processor/textui/console.h"
#include "processor/textui/decimal.h"
#include "processor/textui/textui.h"

namespace textui {
namespace {

constexpr int kIndicatorRow = 3;
constexpr int kCounterBoxColumns[] = {6, 67};
constexpr int kCounterLastDigitColumns[] = {13, 74};
constexpr int kBarColumns[] = {9, 71};
constexpr uint8_t kBarPhases[] = {'|', '/', kGlyphHorizontal, '\\'};

struct ScanState {
    ScanMode mode = ScanMode::kNone;
    uint32_t count = 0;
    int phase = 0;
};
ScanState g_scan;

}  // namespace

void ScanIndicatorStart(ScanMode mode) {
    g_scan = ScanState{mode};
    Crt().window = kFullScreen;
    if (mode == ScanMode::kFileCount) {
        for (int column : kCounterBoxColumns) Screen().Write(column, kIndicatorRow, "[       ]", kAttrTitleBar);
    }
    Present();
}

void ScanIndicatorStep() {
    ScreenModel& screen = Screen();
    if (g_scan.mode == ScanMode::kFileCount) {
        char digits[kMaxDecimalDigits];
        size_t length = FormatDecimal(g_scan.count, digits);
        for (int last : kCounterLastDigitColumns) {
            screen.Write(last - static_cast<int>(length) + 1, kIndicatorRow, std::string_view(digits, length),
                         kAttrTitleBar);
        }
        ++g_scan.count;
    } else if (g_scan.mode == ScanMode::kTwirlingBars) {
        for (int column : kBarColumns) screen.Put(column, kIndicatorRow, kBarPhases[g_scan.phase], kAttrTitleBar);
        g_scan.phase = (g_scan.phase + 1) % 4;
    }
    Crt().attribute = kAttrNormal;
    Present();
}

}  // namespace textui
