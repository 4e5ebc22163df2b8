// The one check that a member name stays inside the directory it is extracted or refreshed
// from, and holds what it claims to hold. Extraction (every caller's path, ZipExtract and ZipExtractMember alike) refuses a name
// that fails it, and a refresh never opens a disk file under such a name.
#pragma once

#include <string_view>

#include "processor/zip/zip_engine.h"

namespace zip {

// False for a name that could lead outside its target directory: empty, starting with '\' or
// '/', holding a ':' (a drive or a stream) or a NUL, or with a ".." component between either
// kind of separator.
bool StaysInsideTarget(std::string_view name);

// A member's name is usable on this host when it stays inside its target and, marked as
// UTF-8, is valid UTF-8 (such a name is refused, as an escaping one is, never guessed at).
bool UsableOnHost(const ZipMember& member);

}  // namespace zip
