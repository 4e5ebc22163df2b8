// The pieces of DOS paths and file names as the file commands (DIR, COPY, DEL, REN, FOR, TYPE)
// and the program search take them apart and put them together, and whether a path names a
// directory.
//
// - A path is split after its last '\', '/' or the ':' of a drive ("C:X" is the directory "C:"
//   and the name "X"); the directory part keeps its separator.
// - A name is split at its last dot into a name part and an extension (a dot at the start, as
//   in ".profile", splits nothing), so host names of any length work as 8.3 names do.
// - A rename pattern ("*.BAK", "A?C.*") builds a new name from an old one part by part: '?'
//   takes the old character at its place, '*' takes the rest of the old part, any other
//   character stands for itself.
#pragma once

#include <string>
#include <string_view>

namespace command {

struct SplitPath {
    std::string_view directory;  // "" or ending in '\', '/' or ':'
    std::string_view name;
};
SplitPath SplitAtLastSeparator(std::string_view path);

struct NameParts {
    std::string_view name;
    std::string_view extension;  // without its dot
};
NameParts SplitNameAndExtension(std::string_view fileName);

// `directory` + `name`, with a '\' between them unless `directory` is empty or already ends in
// a separator or a drive's ':'.
std::string JoinPath(std::string_view directory, std::string_view name);

bool HasWildcards(std::string_view text);

// Whether a DOS path names an existing directory.
bool IsDirectory(std::string_view path);

std::string ApplyRenamePattern(std::string_view pattern, std::string_view oldName);

}  // namespace command
