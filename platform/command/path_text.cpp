// The pieces of DOS paths and file names (see path_text.h).
#include "platform/command/path_text.h"

#include "platform/dos/dos.h"

namespace command {
namespace {

// Takes DOS paths and names apart and builds new ones from them, as text; only IsDirectory asks
// the file system. The split functions return views into their argument, so the caller's text must
// outlive the result. ApplyRenamePattern splits pattern and old name alike, then merges them part
// by part.
std::string ApplyToPart(std::string_view pattern, std::string_view old) {
    std::string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            // Copying starts at the star's own position: "A*" on "XYZ" gives "AYZ". Pattern text
            // after the star is ignored.
            if (i < old.size()) result += old.substr(i);
            break;
        }
        if (pattern[i] == '?') {
            if (i < old.size()) result += old[i];
        } else {
            result += pattern[i];
        }
    }
    return result;
}

}  // namespace

SplitPath SplitAtLastSeparator(std::string_view path) {
    size_t split = path.find_last_of("\\/");
    // The drive colon counts only when there is no slash: "C:DIR\X" splits after the backslash,
    // "C:X" after the colon.
    if (split == std::string_view::npos && path.size() >= 2 && path[1] == ':') split = 1;
    if (split == std::string_view::npos) return {"", path};
    return {path.substr(0, split + 1), path.substr(split + 1)};
}

NameParts SplitNameAndExtension(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    // "A.TAR.GZ" gives "A.TAR" and "GZ".
    if (dot == std::string_view::npos || dot == 0) return {fileName, ""};
    return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/' && joined.back() != ':') joined += '\\';
    joined += name;
    return joined;
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool IsDirectory(std::string_view path) {
    uint8_t attributes = 0;
    return dos::GetAttributes(path, &attributes) == dos::kOk && (attributes & dos::kAttrDirectory);
}

std::string ApplyRenamePattern(std::string_view pattern, std::string_view oldName) {
    NameParts patternParts = SplitNameAndExtension(pattern);
    // The split treats a leading dot as part of the name, but in a pattern such as ".BAK" it must
    // introduce the extension.
    if (pattern.size() > 0 && pattern.front() == '.') patternParts = {"", pattern.substr(1)};
    NameParts oldParts = SplitNameAndExtension(oldName);
    std::string result = ApplyToPart(patternParts.name, oldParts.name);
    std::string extension = ApplyToPart(patternParts.extension, oldParts.extension);
    // An empty extension drops the dot too: "NEW" on "A.TXT" gives "NEW", while "*.BAK" gives
    // "A.BAK".
    if (!extension.empty()) result += "." + extension;
    return result;
}

}  // namespace command
