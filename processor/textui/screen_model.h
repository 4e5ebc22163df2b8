// The 80x25 cell screen every screen element draws into: a code page 437 character and an
// attribute (high nibble background, low nibble foreground, the 16 text-mode colours) per
// cell, the area of the element that has the focus, and the CRT state of the plain text output
// (the text window, its attribute, the cursor). Coordinates are 1-based screen columns and rows
// (column 1, row 1 is the top left); writes outside the screen are clipped.
#pragma once

#include <cstdint>
#include <string_view>

namespace textui {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Attributes the screens use by value.
enum Attribute : uint8_t {
    kAttrNormal = 0x07,         // light grey on black
    kAttrDarkGrey = 0x08,       // empty bar cells; shadows
    kAttrYellowOnBlack = 0x0E,  // filled bar cells
    kAttrTitleBar = 0x1F,       // bright white on blue
    kAttrNotice = 0x1B,         // bright cyan on blue
    kAttrStatusText = 0x1E,     // yellow on blue
    kAttrRed = 0x40,            // the percentage window
    kAttrRedLabel = 0x4F,       // its labels
    kAttrOutput = 0x70,         // black on light grey: output windows, boxes
    kAttrRaisedEdge = 0x7F,     // bright white on light grey
};

// Characters the screens use by value.
enum Glyph : uint8_t {
    kGlyphLightShade = 176,
    kGlyphSmallSquare = 254,
    kGlyphHorizontal = 196,
    kGlyphVertical = 179,
    kGlyphTopLeft = 218,
    kGlyphTopRight = 191,
    kGlyphBottomLeft = 192,
    kGlyphBottomRight = 217,
};

struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = kAttrNormal;
    bool operator==(const Cell&) const = default;
};

// A rectangle of cells, inclusive on all sides.
struct Rect {
    int left = 1;
    int top = 1;
    int right = kScreenColumns;
    int bottom = kScreenRows;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Contains(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
    bool operator==(const Rect&) const = default;
};

inline constexpr Rect kFullScreen{1, 1, kScreenColumns, kScreenRows};

class ScreenModel {
public:
    const Cell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
    bool OnScreen(int column, int row) const { return kFullScreen.Contains(column, row); }

    void Put(int column, int row, uint8_t character, uint8_t attribute);
    void SetAttribute(int column, int row, uint8_t attribute);
    // Writes the characters of `text` from (column, row) on, stopping at the right edge.
    void Write(int column, int row, std::string_view text, uint8_t attribute);
    void Fill(const Rect& area, uint8_t character, uint8_t attribute);
    // Moves the rows of `area` up by one and blanks its last row in `attribute`.
    void ScrollUp(const Rect& area, uint8_t attribute);

    const Cell* Row(int row) const { return cells_[row - 1]; }
    Cell* MutableRow(int row) { return cells_[row - 1]; }

    // The element that has the focus (a box, a dialog, the output window of a status screen):
    // a terminal too small for the whole screen keeps this area in view.
    const Rect& Focus() const { return focus_; }
    void SetFocus(const Rect& area) { focus_ = area; }

private:
    Cell cells_[kScreenRows][kScreenColumns];
    Rect focus_ = kFullScreen;
};

// The plain text output's state: the text window writes go to, their attribute, the cursor
// (absolute screen position) and whether it shows.
struct CrtState {
    Rect window = kFullScreen;
    uint8_t attribute = kAttrNormal;
    int cursorColumn = 1;
    int cursorRow = 1;
    bool cursorVisible = true;
};

}  // namespace textui
