// Walking the directory tree of the current directory the way the driver does everywhere:
// depth first, each directory's own entries first, then its subdirectories in the order the
// DOS layer returns them. Links are never followed (the DOS layer shows them as system files).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace intzip {

struct TreeDirectory {
    std::string path;      // full DOS path ("C:\APP\SUB")
    std::string relative;  // path with the walk's root and the '\' after it removed ("SUB"; "" at the root)
    std::vector<dos::FindData> files;  // every file entry, hidden and system ones included
};

// The current directory (full DOS path) and its walk; a directory that cannot be listed (a
// path past 255 characters) contributes nothing.
std::string CurrentDirectory();
void WalkTree(const std::function<void(const TreeDirectory&)>& visit);

// "SUB\NAME" from a directory's relative path and a name ("NAME" at the root).
std::string RelativeName(const TreeDirectory& directory, const std::string& name);

// Empties the pattern list and the file total, then adds "R\*.*" for each directory of the
// tree that holds at least one file and counts every file into the total. False when memory
// runs out.
bool BuildDirectoryPatterns();

}  // namespace intzip
