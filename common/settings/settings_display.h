// Showing a /TEST display through the reporter: its lines, ten to a box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/settings/settings_reporter.h"

namespace settings {

// One box after every tenth line and one after the last.
void ShowDisplayBoxes(SettingsReporter& reporter, std::string_view title,
                      const std::vector<std::string>& lines);

}  // namespace settings
