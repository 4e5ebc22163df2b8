// The text helpers every layer shares, written once: upper case and case-blind comparison as
// DOS does them (the letters a to z only, never by the host's locale), and the trimming of
// blanks and control characters that every hand-off and settings line gets, and the entries of
// a ';'-separated list (PATH and the like).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

char AsciiUpper(char c);
std::string AsciiUpper(std::string_view text);
// Equal once both are upper-cased as above.
bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b);

// `text` without the characters with codes up to 32 at either end.
std::string_view TrimControls(std::string_view text);

// The entries of a list separated by ';', in order, empty ones included ("A;;B" gives "A", "",
// "B"; "" gives one empty entry).
std::vector<std::string_view> SplitList(std::string_view list);

}  // namespace dos
