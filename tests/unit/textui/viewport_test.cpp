// The part of the screen a terminal of each size shows: the whole screen at the top left of a
// large one; on a small one the focused element in view and the bottom row kept for the notice.
#include <gtest/gtest.h>

#include "processor/textui/viewport.h"

namespace {

using textui::ChooseViewport;
using textui::CrtState;
using textui::Rect;
using textui::Viewport;

constexpr Rect kOneLineBox{21, 12, 60, 20};     // a 38-column box and its frame
constexpr Rect kTenLineBox{15, 8, 66, 23};
constexpr Rect kProgressScreen{2, 7, 77, 23};  // the percentage and output windows

TEST(ViewportTest, ShownPartFollowsTheSizeAndTheFocus) {
    CrtState hiddenCursor;
    hiddenCursor.cursorVisible = false;
    CrtState lastRowCursor;  // a child writing on the whole screen, at its bottom row
    lastRowCursor.cursorRow = 25;
    struct Case {
        const char* name;
        int columns;
        int rows;
        Rect focus;
        CrtState crt;
        int shownColumns, shownRows, columnOffset, rowOffset;
        bool notice;
    } cases[] = {
        {"no size reported", 0, 0, kOneLineBox, hiddenCursor, 80, 25, 0, 0, false},
        {"exactly 80x25", 80, 25, kTenLineBox, hiddenCursor, 80, 25, 0, 0, false},
        {"larger: top left", 132, 43, kTenLineBox, hiddenCursor, 80, 25, 0, 0, false},
        {"one row short", 80, 24, kOneLineBox, hiddenCursor, 80, 23, 0, 0, true},
        {"one row short, progress", 80, 24, kProgressScreen, hiddenCursor, 80, 23, 0, 0, true},
        {"wide but low", 100, 20, kOneLineBox, hiddenCursor, 80, 19, 0, 1, true},
        {"small, box fits", 60, 20, kOneLineBox, hiddenCursor, 60, 19, 0, 1, true},
        {"small, tall box", 60, 20, kTenLineBox, hiddenCursor, 60, 19, 6, 4, true},
        {"focus wider than the terminal", 60, 20, kProgressScreen, hiddenCursor, 60, 19, 1, 4, true},
        {"whole-screen child, cursor followed", 80, 10, textui::kFullScreen, lastRowCursor, 80, 9, 0, 16, true},
        {"whole-screen child, cursor hidden", 80, 10, textui::kFullScreen, hiddenCursor, 80, 9, 0, 0, true},
        {"one row: the notice only", 40, 1, kOneLineBox, hiddenCursor, 40, 0, 20, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewport view = ChooseViewport(c.columns, c.rows, c.focus, c.crt);
        EXPECT_EQ(view.columns, c.shownColumns);
        EXPECT_EQ(view.rows, c.shownRows);
        EXPECT_EQ(view.columnOffset, c.columnOffset);
        EXPECT_EQ(view.rowOffset, c.rowOffset);
        EXPECT_EQ(view.notice, c.notice);
        // Never a cell past the terminal's size, the notice row never shows the screen.
        if (c.columns > 0) {
            EXPECT_LE(view.columns, c.columns);
            EXPECT_LE(view.rows + (view.notice ? 1 : 0), c.rows);
        }
        EXPECT_LE(view.columnOffset + view.columns, textui::kScreenColumns);
        EXPECT_LE(view.rowOffset + view.rows, textui::kScreenRows);
    }
}

TEST(ViewportTest, TerminalAndScreenPositions) {
    Viewport view = ChooseViewport(60, 20, kTenLineBox, CrtState{});
    int column = 0;
    int row = 0;
    ASSERT_TRUE(view.ToScreen(1, 1, &column, &row));
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 5);
    EXPECT_FALSE(view.ToScreen(61, 1, &column, &row)) << "right of the shown part";
    EXPECT_FALSE(view.ToScreen(10, 20, &column, &row)) << "the notice row";
    int terminalColumn = 0;
    int terminalRow = 0;
    EXPECT_TRUE(view.ToTerminal(66, 23, &terminalColumn, &terminalRow));
    EXPECT_EQ(terminalColumn, 60);
    EXPECT_EQ(terminalRow, 19);
    EXPECT_FALSE(view.ToTerminal(6, 23, &terminalColumn, &terminalRow));
}

}  // namespace
