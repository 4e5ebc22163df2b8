// A message box found on a captured terminal screen (rows of code page 437 characters, as
// TmuxPane::Cells gives them) and checked whole: the top edge with its close box, both side
// edges on every row between, and the bottom edge, all corners in line.
#pragma once

#include <string>
#include <vector>

namespace varno_test {

struct PaneFrame {
    // 0-based rows and columns of the corners.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;

    // True when `text` stands on one of the box's inner rows, inside its edges.
    bool Holds(const std::vector<std::string>& rows, const std::string& text) const {
        for (int row = top + 1; row < bottom; ++row) {
            if (rows[row].substr(left, right - left + 1).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// Finds the box whose top edge holds the close box; "" when it is whole, else what is wrong.
inline std::string CheckBoxFrame(const std::vector<std::string>& rows, PaneFrame* frame) {
    const std::string topLeft = "\xDA\xC4[\xFE]";  // the corner, one edge cell and the close box
    auto cell = [&rows](int row, int column) {
        return column < static_cast<int>(rows[row].size()) ? rows[row][column] : ' ';
    };
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        size_t at = rows[row].find(topLeft);
        if (at == std::string::npos) continue;
        frame->top = row;
        frame->left = static_cast<int>(at);
        size_t corner = rows[row].find('\xBF', at);
        if (corner == std::string::npos) return "the top edge has no right corner: " + rows[row];
        frame->right = static_cast<int>(corner);
        for (int below = row + 1; below < static_cast<int>(rows.size()); ++below) {
            if (cell(below, frame->left) == '\xC0') {
                frame->bottom = below;
                if (cell(below, frame->right) != '\xD9') return "the bottom edge has no right corner";
                for (int column = frame->left + 1; column < frame->right; ++column) {
                    if (cell(below, column) != '\xC4') return "the bottom edge is broken";
                }
                return "";
            }
            if (cell(below, frame->left) != '\xB3' || cell(below, frame->right) != '\xB3') {
                return "a side edge is broken on row " + std::to_string(below + 1);
            }
        }
        return "the box has no bottom edge";
    }
    return "no box on the screen";
}

}  // namespace varno_test
