// Walking the directory tree of the current directory the way the driver does everywhere:
// depth first, each directory's own entries first, then its subdirectories in the order the
// DOS layer returns them. Links are never followed (the DOS layer shows them as system files).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/held_directory.h"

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

// One directory of a walk through held directories (platform/dos/held_directory.h).
struct HeldTreeDirectory {
    const dos::HeldDirectory& held;
    const std::string& path;      // as TreeDirectory::path
    const std::string& relative;  // as TreeDirectory::relative
    const std::vector<dos::HeldDirectory::Entry>& entries;  // every entry, as listed
};
// The same walk through held directories: each directory is listed once and no entry is
// examined; a subdirectory is entered through its parent's descriptor, never through a link
// (nor when its name holds a '\', which no DOS path can name).
void WalkHeldTree(const std::function<void(const HeldTreeDirectory&)>& visit);

// "SUB\NAME" from a directory's relative path and a name ("NAME" at the root).
std::string RelativeName(const TreeDirectory& directory, const std::string& name);
std::string RelativeName(const HeldTreeDirectory& directory, const std::string& name);

// Empties the pattern list and the file total, then adds "R\*.*" for each directory of the
// tree that holds at least one file and counts every file into the total. False when memory
// runs out.
bool BuildDirectoryPatterns();

}  // namespace intzip
