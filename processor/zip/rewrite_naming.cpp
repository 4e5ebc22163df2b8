// Names in the archive rewrite (see rewrite_naming.h).
#include "processor/zip/rewrite_naming.h"

#include <algorithm>

#include "platform/dos/ascii_text.h"

namespace zip {

namespace {

// Works on names as plain text: each function takes a name and returns a changed one, without
// touching the disk. One derives the copy's name from the archive's, two bring separators and case
// to a common form, and the last cuts leading parts off an added file's name as the engine's
// options ask.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string RewriteCopyName(std::string_view archiveName) {
    std::string name(archiveName);
    size_t start = name.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    // A dot counts only after the last separator: "A.B\FILE" has no extension and becomes
    // "A.B\FILE.!!!", while "A.B\X.ZIP" becomes "A.B\X.!!!".
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot >= start) name.erase(dot);
    return name + ".!!!";
}

std::string Backslashed(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::string ComparableName(std::string name) {
    for (char& c : name) c = c == '/' ? '\\' : dos::AsciiUpper(c);
    return name;
}

std::string StrippedName(const EngineState& engine, std::string name) {
    auto separatorAt = [&](size_t i) { return i < name.size() && (name[i] == '\\' || name[i] == '/'); };
    if (HasOption(engine, OptStripParent) && name.compare(0, 2, "..") == 0 && separatorAt(2)) {
        name.erase(0, 3);
    }
    if (HasOption(engine, OptStripDrive) && name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0])) {
        // "C:\DIR\F" becomes "DIR\F" and "C:F" becomes "F".
        name.erase(0, separatorAt(2) ? 3 : 2);
    }
    if (HasOption(engine, OptNoPaths)) {
        size_t cut = name.find_last_of("\\/:");
        if (cut != std::string::npos) name.erase(0, cut + 1);
    }
    return name;
}

}  // namespace zip
