// The value conversions the settings key tables share: text keys, the two readings of a
// YES/NO key, swap modes, and the words the writers and displays use for booleans.
#pragma once

#include <string>
#include <string_view>

#include "common/settings/settings_codes.h"

namespace settings {

// A text key takes a non-empty value and ignores an empty one.
inline void StoreText(std::string& field, const std::string& value) {
    if (!value.empty()) field = value;
}

inline bool YesUnlessNo(std::string_view value) { return value != "NO"; }
inline bool YesOnlyForYes(std::string_view value) { return value == "YES"; }

// A swap key ignores an empty value; an unknown word is DEFAULT.
inline void StoreSwapMode(SwapMode& field, std::string_view value) {
    if (value.empty()) return;
    if (value == "AUTO") field = SwapMode::kAuto;
    else if (value == "YES") field = SwapMode::kYes;
    else if (value == "NO") field = SwapMode::kNo;
    else field = SwapMode::kDefault;
}

inline std::string_view YesNoWord(bool value) { return value ? "YES" : "NO"; }
inline std::string_view TrueFalseWord(bool value) { return value ? "True" : "False"; }

}  // namespace settings
