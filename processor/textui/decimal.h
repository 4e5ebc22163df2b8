// Numbers in decimal without allocating (the screens may be drawn from a signal handler).
#pragma once

#include <cstddef>
#include <cstdint>

namespace textui {

inline constexpr size_t kMaxDecimalDigits = 10;

// Writes `value` in decimal into `out` (room for kMaxDecimalDigits); returns the length.
inline size_t FormatDecimal(uint32_t value, char* out) {
    char digits[kMaxDecimalDigits];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
    return count;
}

}  // namespace textui
