// Putting a whole settings file in place safely: the text is written under a fresh temporary
// name in the target's directory, pushed to the disk, and then replaces the target in one
// step, so a crash or a full disk never leaves the file half written.
#pragma once

#include <cstdint>
#include <string_view>

namespace settings {

// 0 or the DOS error; on failure the temporary file is removed and the target is untouched.
uint16_t WriteSettingsText(std::string_view path, std::string_view text);

}  // namespace settings
