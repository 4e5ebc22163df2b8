// The /TEST display boxes (see settings_display.h and settings_reporter.h).
#include "common/settings/settings_display.h"

#include <algorithm>

namespace settings {

// Cuts a display's lines into boxes for the reporter, in order, and joins the lines of one box
// into its text, with a carriage return after the last line too.
std::string DisplayBoxText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\r';
    }
    return text;
}

void ShowDisplayBoxes(SettingsReporter& reporter, std::string_view title,
                      const std::vector<std::string>& lines) {
    // With 23 lines the boxes start at 0, 10 and 20 and the last holds three; an empty list shows
    // no box.
    for (size_t first = 0; first < lines.size(); first += kDisplayLinesPerBox) {
        size_t last = std::min(lines.size(), first + kDisplayLinesPerBox);
        reporter.ShowTestDisplay(title, std::vector<std::string>(lines.begin() + first,
                                                                 lines.begin() + last));
    }
}

}  // namespace settings
