// Which part of the 80x25 screen a terminal of another size shows.
//
// A terminal of 80x25 or more shows the whole screen at its top left. The screen's
// coordinates then stay the terminal's (the cursor, mouse clicks), the screen sits where the
// managed program's own output starts when it takes the terminal, and it does not move while
// the terminal is being resized; the cells right of and below it are left blank.
//
// A smaller terminal keeps its bottom row for a notice that the screen needs 80x25 (a row the
// screen never uses, so the notice never covers the focused element) and shows as much of the
// screen as fits above it, moved from the top left only as far as needed to bring the element
// that has the focus into view (a box, a dialog, the output window of a child program or of
// the progress screen). An element larger than the terminal shows its top left part, moved
// further only to keep a visible text cursor inside it in view (the latest output line of a
// child program that writes on the whole screen).
//
// A terminal that reports no size (0 columns or rows) counts as 80x25.
#pragma once

#include "processor/textui/screen_model.h"

namespace textui {

struct Viewport {
    int terminalColumns = kScreenColumns;
    int terminalRows = kScreenRows;
    int columns = kScreenColumns;  // screen columns shown, in terminal columns 1 to columns
    int rows = kScreenRows;        // screen rows shown, in terminal rows 1 to rows
    int columnOffset = 0;          // screen column = terminal column + columnOffset
    int rowOffset = 0;             // screen row = terminal row + rowOffset
    bool notice = false;           // the terminal's bottom row carries the size notice

    bool operator==(const Viewport&) const = default;
    // The screen position of a terminal cell; false when the cell shows no part of the screen.
    bool ToScreen(int terminalColumn, int terminalRow, int* column, int* row) const;
    // The terminal position of a screen cell; false when that cell is not shown.
    bool ToTerminal(int column, int row, int* terminalColumn, int* terminalRow) const;
};

// The text of the notice on the bottom row of a terminal smaller than the screen.
inline constexpr char kSmallTerminalNotice[] = "Terminal too small: the screen needs 80x25";

Viewport ChooseViewport(int terminalColumns, int terminalRows, const Rect& focus, const CrtState& crt);

}  // namespace textui
