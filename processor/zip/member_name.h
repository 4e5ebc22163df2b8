// The one check that a member name stays inside the directory it is extracted or refreshed
// from. Extraction (every caller's path, ZipExtract and ZipExtractMember alike) refuses a name
// that fails it, and a refresh never opens a disk file under such a name.
#pragma once

#include <string_view>

namespace zip {

// False for a name that could lead outside its target directory: empty, starting with '\' or
// '/', holding a ':' (a drive or a stream) or a NUL, or with a ".." component between either
// kind of separator.
bool StaysInsideTarget(std::string_view name);

}  // namespace zip
