// File-name patterns: parsing a name with wildcards (ZipAddPattern) and matching a name against
// a pattern list (ZipMatchPatterns).
//
// Both sides are split alike: '/' becomes '\', letters become upper case, the directory runs up
// to and including the last '\' or ':', and the rest is split at its last dot into a name part
// and an extension part. A name without a dot has an empty extension.
#include <new>

#include "processor/zip/zip_engine.h"

namespace zip {

namespace {

struct SplitName {
    std::string directory;
    std::string name;
    std::string extension;
    bool hasDot = false;
};

SplitName Split(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c == '/') c = '\\';
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    SplitName split;
    size_t cut = upper.find_last_of("\\:");
    size_t fileStart = cut == std::string::npos ? 0 : cut + 1;
    split.directory = upper.substr(0, fileStart);
    std::string_view file = std::string_view(upper).substr(fileStart);
    size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        split.name = file;
    } else {
        split.hasDot = true;
        split.name = file.substr(0, dot);
        split.extension = file.substr(dot + 1);
    }
    return split;
}

// A '*' ends the part and opens it to any further characters.
void TakeStar(std::string& part, bool& open) {
    size_t star = part.find('*');
    if (star != std::string::npos) {
        part.resize(star);
        open = true;
    }
}

// Each pattern character is '?' or the candidate's character at that place (the candidate
// padded with NULs); a closed part must be at least as long as the candidate's.
bool PartMatches(const std::string& pattern, bool open, const std::string& candidate) {
    if (!open && pattern.size() < candidate.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char have = i < candidate.size() ? candidate[i] : '\0';
        if (pattern[i] != '?' && pattern[i] != have) return false;
    }
    return true;
}

}  // namespace

bool ZipAddPattern(std::string_view text, ZipPatternList& patterns, bool expandWildcards) {
    try {
        SplitName split = Split(text);
        ZipPattern pattern;
        pattern.directory = std::move(split.directory);
        pattern.name = std::move(split.name);
        pattern.extension = std::move(split.extension);
        if (expandWildcards) {
            if (pattern.name.empty()) pattern.nameOpen = true;
            if (!split.hasDot) pattern.extensionOpen = true;  // README matches README.TXT
            TakeStar(pattern.name, pattern.nameOpen);
            TakeStar(pattern.extension, pattern.extensionOpen);
        }
        patterns.push_back(std::move(pattern));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ZipMatchPatterns(std::string_view name, const ZipPatternList& patterns) {
    if (patterns.empty()) return true;
    SplitName candidate = Split(name);
    for (const ZipPattern& pattern : patterns) {
        if (!pattern.directory.empty() && pattern.directory != candidate.directory) continue;
        if (PartMatches(pattern.name, pattern.nameOpen, candidate.name) &&
            PartMatches(pattern.extension, pattern.extensionOpen, candidate.extension)) {
            return true;
        }
    }
    return false;
}

}  // namespace zip
