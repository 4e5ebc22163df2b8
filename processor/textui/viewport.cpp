// Which part of the screen a terminal shows (see viewport.h).
#include "processor/textui/viewport.h"

#include <algorithm>

namespace textui {
namespace {

// The offset along one axis: `shown` of `screenSize` cells are shown, the focus runs from
// `focusStart` to `focusEnd`, and `keep` (0 for none) is a cell inside it to keep in view.
int ChooseOffset(int shown, int screenSize, int focusStart, int focusEnd, int keep) {
    if (shown >= screenSize) return 0;
    focusStart = std::clamp(focusStart, 1, screenSize);
    focusEnd = std::clamp(focusEnd, focusStart, screenSize);
    int offset = 0;
    if (focusEnd - focusStart + 1 <= shown) {
        offset = focusEnd - shown;
    } else {
        offset = focusStart - 1;
        if (keep > offset + shown) offset = keep - shown;
    }
    return std::clamp(offset, 0, screenSize - shown);
}

}  // namespace

bool Viewport::ToScreen(int terminalColumn, int terminalRow, int* column, int* row) const {
    if (terminalColumn < 1 || terminalColumn > columns || terminalRow < 1 || terminalRow > rows) return false;
    *column = terminalColumn + columnOffset;
    *row = terminalRow + rowOffset;
    return true;
}

bool Viewport::ToTerminal(int column, int row, int* terminalColumn, int* terminalRow) const {
    *terminalColumn = column - columnOffset;
    *terminalRow = row - rowOffset;
    return *terminalColumn >= 1 && *terminalColumn <= columns && *terminalRow >= 1 && *terminalRow <= rows;
}

Viewport ChooseViewport(int terminalColumns, int terminalRows, const Rect& focus, const CrtState& crt) {
    Viewport view;
    if (terminalColumns <= 0 || terminalRows <= 0) return view;
    view.terminalColumns = terminalColumns;
    view.terminalRows = terminalRows;
    view.notice = terminalColumns < kScreenColumns || terminalRows < kScreenRows;
    view.columns = std::min(terminalColumns, kScreenColumns);
    view.rows = std::min(view.notice ? terminalRows - 1 : terminalRows, kScreenRows);
    bool keepCursor = crt.cursorVisible && focus.Contains(crt.cursorColumn, crt.cursorRow);
    view.columnOffset = ChooseOffset(view.columns, kScreenColumns, focus.left, focus.right,
                                     keepCursor ? crt.cursorColumn : 0);
    view.rowOffset = ChooseOffset(view.rows, kScreenRows, focus.top, focus.bottom, keepCursor ? crt.cursorRow : 0);
    return view;
}

}  // namespace textui
