// The number rule of the settings files: hexadecimal when the value ends in "H"/"h" or starts
// with "0x"/"0X", otherwise decimal with an optional sign; trailing blanks are ignored. A value
// that is not a number reads as the position (counted from 1) of its first character that
// does not fit. The magnitude must fit in 31 bits: a digit that would make it larger is a
// character that does not fit, so every result can be made absolute safely.
#pragma once

#include <cstdint>
#include <string_view>

namespace settings {

int32_t ReadSettingsNumber(std::string_view text);

}  // namespace settings
