// The icon window's contents: which program information files become icons, and where the icon
// tiles go in the main window's columns.
#pragma once

#include <string>
#include <vector>

#include "platform/win/main_window.h"

namespace frontend {

inline constexpr size_t kMaxIcons = 200;
inline constexpr int kIconWidth = 150;
inline constexpr int kIconHeight = 50;

// The base names of the first 200 "*.VPF" files of `homeDirectory` in directory order, sorted
// byte-wise.
std::vector<std::string> ListIconTitles(const std::string& homeDirectory);

struct IconLayout {
    std::vector<win::IconTile> tiles;
    int columns = 1;
};

// Columns of 51-pixel slots from (1, 1); a new column (151 pixels on) starts before any icon
// for which the window's outer height is less than y + 133.
IconLayout LayOutIcons(const std::vector<std::string>& titles, int outerHeight);

}  // namespace frontend
