// Creating the archive's subdirectories before PKUNZIP extracts under OS/2, where PKUNZIP
// cannot make them itself: PKUNZIP writes the archive's names into the directory list file,
// and every directory named there (a name ending in "/") is created with its parents.
//
// Decision of this module: only relative names without a ".." component are taken, and they are
// created under the program parent directory, where PKUNZIP then extracts. A name with a drive,
// a leading "\" or ".." would create directories outside the program's tree at an archive's
// word; it is skipped (PKUNZIP extracts nothing there either).
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace archivers {

// Runs PKUNZIP's name list (FindArchiver has found it), creates the directories, removes the
// list file (clean-up kind 3).
void CreateSubdirectoriesFirst(core::RunContext& context);

// The directory a directory-list line names, with "\" separators, relative to the extraction
// directory; "" when the line names no directory or one that may not be created.
std::string DirectoryToCreate(const std::string& line);

}  // namespace archivers
