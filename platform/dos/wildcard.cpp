// DOS wildcard matching of one name, case-insensitive.
//
// Pattern and name are each split at their last dot into a name part and an extension part
// (of any length, so host names longer than 8.3 match too). In each part '?' takes one
// character (a whole UTF-8 sequence: host names are UTF-8), or nothing once the name's part
// has ended (as DOS pads names with blanks); '*'
// matches the rest of its part and ends it. "*.*" matches every name; a pattern without a dot
// matches names without an extension only, and "README." is "README".
#include "platform/dos/internal.h"

namespace dos {
namespace {

void SplitAtLastDot(std::string_view text, std::string_view* name, std::string_view* extension) {
    size_t dot = text.rfind('.');
    *name = text.substr(0, dot);
    *extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
}

bool MatchesPart(std::string_view pattern, std::string_view part) {
    size_t at = 0;
    for (char c : pattern) {
        if (c == '*') return true;
        if (c == '?') {
            at += detail::CharacterLength(part.substr(at));
            continue;
        }
        if (at >= part.size() || AsciiUpper(part[at]) != AsciiUpper(c)) return false;
        ++at;
    }
    return at == part.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    std::string_view patternName, patternExtension, nameName, nameExtension;
    SplitAtLastDot(pattern, &patternName, &patternExtension);
    SplitAtLastDot(name, &nameName, &nameExtension);
    return MatchesPart(patternName, nameName) && MatchesPart(patternExtension, nameExtension);
}

}  // namespace dos
