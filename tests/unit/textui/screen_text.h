// Reading the cell screen in tests: rows as text, and where a text stands.
#pragma once

#include <string>

#include "processor/textui/screen_model.h"

namespace textui_test {

// Row `row` (1-based) as its code page 437 characters.
inline std::string RowText(const textui::ScreenModel& screen, int row) {
    std::string text;
    for (int column = 1; column <= textui::kScreenColumns; ++column) {
        text += static_cast<char>(screen.At(column, row).character);
    }
    return text;
}

// The characters from (column, row) on, `length` of them.
inline std::string TextAt(const textui::ScreenModel& screen, int column, int row, size_t length) {
    return RowText(screen, row).substr(static_cast<size_t>(column - 1), length);
}

// The 1-based column where `text` starts on `row`, 0 when it is not there.
inline int ColumnOf(const textui::ScreenModel& screen, int row, const std::string& text) {
    size_t at = RowText(screen, row).find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace textui_test
