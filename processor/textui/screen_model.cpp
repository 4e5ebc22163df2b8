// The cell screen's drawing primitives (see screen_model.h).
#include "processor/textui/screen_model.h"

#include <algorithm>

namespace textui {

// Changes cells in memory only, turning 1-based positions into 0-based indexes; showing them is
// left to the caller. Put and SetAttribute drop a position off the screen, and Write relies on Put
// for this. Fill and ScrollUp clip their rectangle first, then index the cells directly.
void ScreenModel::Put(int column, int row, uint8_t character, uint8_t attribute) {
    if (!OnScreen(column, row)) return;
    cells_[row - 1][column - 1] = Cell{character, attribute};
}

void ScreenModel::SetAttribute(int column, int row, uint8_t attribute) {
    if (!OnScreen(column, row)) return;
    cells_[row - 1][column - 1].attribute = attribute;
}

void ScreenModel::Write(int column, int row, std::string_view text, uint8_t attribute) {
    for (char c : text) {
        // Only the right edge ends the loop: text starting at column -1 loses two characters and
        // shows from its third.
        if (column > kScreenColumns) break;
        Put(column++, row, static_cast<uint8_t>(c), attribute);
    }
}

void ScreenModel::Fill(const Rect& area, uint8_t character, uint8_t attribute) {
    for (int row = std::max(area.top, 1); row <= std::min(area.bottom, kScreenRows); ++row) {
        for (int column = std::max(area.left, 1); column <= std::min(area.right, kScreenColumns);
             ++column) {
            cells_[row - 1][column - 1] = Cell{character, attribute};
        }
    }
}

void ScreenModel::ScrollUp(const Rect& area, uint8_t attribute) {
    int left = std::max(area.left, 1);
    int right = std::min(area.right, kScreenColumns);
    int top = std::max(area.top, 1);
    int bottom = std::min(area.bottom, kScreenRows);
    if (left > right || top > bottom) return;
    for (int row = top; row < bottom; ++row) {
        // Index row is the screen row below row, so screen row 2 is copied to row 1 first. Going
        // downwards, each row is read before it is overwritten.
        std::copy(&cells_[row][left - 1], &cells_[row][right], &cells_[row - 1][left - 1]);
    }
    Fill(Rect{left, bottom, right, bottom}, ' ', attribute);
}

}  // namespace textui
