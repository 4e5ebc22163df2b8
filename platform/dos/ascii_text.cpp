// ASCII upper case, comparison and trimming (see ascii_text.h).
#include "platform/dos/ascii_text.h"

namespace dos {

// Changes only the 26 ASCII letters and passes other bytes through, so results do not depend on
// the locale. The string overload and the comparison both build on this one.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

std::string_view TrimControls(std::string_view text) {
    // Without the cast, bytes above 127 would be negative where char is signed and be trimmed as
    // blanks.
    auto isControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControlOrBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isControlOrBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> entries;
    for (;;) {
        size_t end = list.find(';');
        // With no ';' left, `end` is npos and substr takes the whole rest, so "A;" gives "A" and
        // "".
        entries.push_back(list.substr(0, end));
        if (end == std::string_view::npos) return entries;
        list.remove_prefix(end + 1);
    }
}

}  // namespace dos
