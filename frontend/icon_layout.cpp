// Listing and placing the icons.
#include "frontend/icon_layout.h"

#include <algorithm>

#include "platform/dos/dos.h"

namespace frontend {

// Turns the home directory's *.VPF files into titles and gives each title a tile position. The
// limit of kMaxIcons applies before the sorting, so in a fuller directory the directory order
// decides which files appear. LayOutIcons keeps the order it is given and fills columns from the
// top.
std::vector<std::string> ListIconTitles(const std::string& homeDirectory) {
    std::vector<std::string> titles;
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error e = finder.First(homeDirectory + "*.VPF", 0, &found); e == dos::kOk && titles.size() < kMaxIcons;
         e = finder.Next(&found)) {
        size_t dot = found.name.rfind('.');
        titles.push_back(dot == std::string::npos ? found.name : found.name.substr(0, dot));
    }
    std::sort(titles.begin(), titles.end());
    return titles;
}

IconLayout LayOutIcons(const std::vector<std::string>& titles, int outerHeight) {
    IconLayout layout;
    int x = 1, y = 1;
    for (const std::string& title : titles) {
        // With outerHeight 300, y takes 1, 52, 103 and 154; at 205 the sum is 338, so the fifth
        // icon goes to (152, 1).
        if (outerHeight < y + 133) {
            y = 1;
            x += kIconWidth + 1;
            ++layout.columns;
        }
        layout.tiles.push_back({title, x, y});
        y += kIconHeight + 1;
    }
    return layout;
}

}  // namespace frontend
