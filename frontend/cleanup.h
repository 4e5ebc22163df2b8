// The cleanup of working files left in the home directory by runs of the processor (number,
// marker, list and swap files), guarded by the cleanup password.
//
// Host decision: the files of a launch under way are never erased. A launch holds a lock on its
// signal file; every file whose program base (or own path) is named in a locked signal file is
// skipped.
#pragma once

#include <string>
#include <vector>

#include "frontend/front_end.h"

namespace frontend {

struct CleanupPattern {
    std::string pattern;     // "*.U00"
    uint8_t searchAttributes;
};

// The patterns in the order they are taken.
std::vector<CleanupPattern> CleanupPatterns();

// Erases the working files in `homeDirectory`; returns their full paths, sorted byte-wise.
// A file that cannot be erased is reported in a box and skipped.
std::vector<std::string> EraseWorkingFiles(const std::string& homeDirectory);

// Command 308: the password question, the warning, the erasing and its results.
void RunCleanup(FrontEnd& frontEnd);

}  // namespace frontend
