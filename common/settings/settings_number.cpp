// The number rule (see settings_number.h).
#include "common/settings/settings_number.h"

namespace settings {

namespace {

// Reads a settings value as a signed number, or as the position of its first bad character.
// ReadSettingsNumber strips blanks, picks the base and handles the sign, while ReadDigits adds up
// the digits and reports trouble through badPosition, where 0 means none. The result does not say
// which of the two it is: "12x" gives 3, just as "3" does.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

// Reads `digits`, which start at 1-based position `firstPosition` of the value. Returns the
// magnitude, or sets *badPosition.
int64_t ReadDigits(std::string_view digits, int base, int firstPosition, int* badPosition) {
    // A bare "0x" gives 3 and a lone "-" gives 2, the place where a digit was expected.
    if (digits.empty()) {
        *badPosition = firstPosition;
        return 0;
    }
    int64_t magnitude = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        int digit = DigitValue(digits[i], base);
        if (digit >= 0) magnitude = magnitude * base + digit;
        // Checking after each digit keeps the 64-bit sum from overflowing; "2147483648" fails at
        // its tenth digit and gives 10.
        if (digit < 0 || magnitude > INT32_MAX) {
            *badPosition = firstPosition + static_cast<int>(i);
            return 0;
        }
    }
    return magnitude;
}

}  // namespace

int32_t ReadSettingsNumber(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return 0;

    int badPosition = 0;
    int64_t value = 0;
    // The prefix is tested before the suffix, so in "0x1H" the H is a bad digit at position 4.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = ReadDigits(text.substr(2), 16, 3, &badPosition);
    } else if (text.back() == 'H' || text.back() == 'h') {
        text.remove_suffix(1);
        value = ReadDigits(text, 16, 1, &badPosition);
    } else {
        bool negative = text[0] == '-';
        size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        value = ReadDigits(text.substr(start), 10, static_cast<int>(start) + 1, &badPosition);
        if (negative) value = -value;
    }
    return badPosition != 0 ? badPosition : static_cast<int32_t>(value);
}

}  // namespace settings
