// How the archive rewrite names things: the ".!!!" copy of an archive, member names as disk
// names and as compared, and the member name an added file gets.
#pragma once

#include <string>
#include <string_view>

#include "processor/zip/engine_state.h"

namespace zip {

// The rewrite copy of an archive: its directory and base name with the extension ".!!!".
std::string RewriteCopyName(std::string_view archiveName);

// A member name with '\' separators (the form disk names take).
std::string Backslashed(std::string name);

// A member name in the form names are compared in: '\' separators, ASCII upper case (the DOS
// namespace cannot hold two names that differ only in case).
std::string ComparableName(std::string name);

// The member name of an added file: one leading ".." goes under OptStripParent, a leading drive
// under OptStripDrive, every directory under OptNoPaths.
std::string StrippedName(const EngineState& engine, std::string name);

}  // namespace zip
