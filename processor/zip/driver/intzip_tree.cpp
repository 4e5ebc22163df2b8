// The tree walk and the directory patterns of a compress.
#include "processor/zip/driver/intzip_tree.h"

#include "processor/zip/driver/intzip_state.h"

namespace intzip {

namespace {

// "RELATIVE\NAME", or "NAME" at the root ("").
std::string Joined(const std::string& relative, const std::string& name) {
    // Without the case for the root, its names would start with '\' and match no member name.
    return relative.empty() ? name : relative + "\\" + name;
}

constexpr uint8_t kEveryEntry = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory;

void Visit(const std::string& path, const std::string& relative,
           const std::function<void(const TreeDirectory&)>& visit) {
    TreeDirectory directory{path, relative, {}};
    std::vector<std::string> subdirectories;
    // A drive root such as "C:\" already ends in '\'; other paths get one added.
    const std::string prefix = path.back() == '\\' ? path : path + "\\";
    dos::Finder finder;
    dos::FindData found;
    // When First fails the loop body never runs, and the directory is still visited, with no
    // files.
    for (dos::Error error = finder.First(prefix + "*.*", kEveryEntry, &found); error == 0;
         error = finder.Next(&found)) {
        // Following "." or ".." would send the recursion back into this directory or its parent
        // without end.
        if (found.name == "." || found.name == "..") continue;
        if (found.attributes & dos::kAttrDirectory) {
            subdirectories.push_back(found.name);
        } else if (!(found.attributes & dos::kAttrVolumeLabel)) {
            directory.files.push_back(found);
        }
    }
    visit(directory);
    for (const std::string& name : subdirectories) {
        Visit(prefix + name, Joined(relative, name), visit);
    }
}

void VisitHeld(const dos::HeldDirectory& held, const std::string& path, const std::string& relative,
               const std::function<void(const HeldTreeDirectory&)>& visit) {
    std::vector<dos::HeldDirectory::Entry> entries;
    // Unlike Visit, a directory that cannot be listed is not visited at all, and its subtree is
    // left out.
    if (held.List(&entries) != 0) return;
    // The callback gets references to this call's locals, so it must copy whatever it keeps. The
    // entries are listed in full beforehand, so a callback that deletes files, as the removal pass
    // does, leaves the loop below undisturbed.
    visit({held, path, relative, entries});
    const std::string prefix = path.back() == '\\' ? path : path + "\\";
    for (const dos::HeldDirectory::Entry& entry : entries) {
        dos::HeldDirectory subdirectory;
        // A subdirectory that cannot be opened is passed over with its subtree; its siblings are
        // still walked.
        if (!entry.directory || subdirectory.OpenSubdirectory(held, entry.name) != 0) continue;
        VisitHeld(subdirectory, prefix + entry.name, Joined(relative, entry.name), visit);
    }
}

}  // namespace

std::string CurrentDirectory() {
    std::string current;
    dos::GetCurrentDirectory(0, &current);
    return current;
}

void WalkTree(const std::function<void(const TreeDirectory&)>& visit) {
    Visit(CurrentDirectory(), "", visit);
}

void WalkHeldTree(const std::function<void(const HeldTreeDirectory&)>& visit) {
    const std::string current = CurrentDirectory();
    dos::HeldDirectory root;
    // If the root cannot be opened, the callback is never called.
    if (root.Open(current) == 0) VisitHeld(root, current, "", visit);
}

std::string RelativeName(const TreeDirectory& directory, const std::string& name) {
    return Joined(directory.relative, name);
}

std::string RelativeName(const HeldTreeDirectory& directory, const std::string& name) {
    return Joined(directory.relative, name);
}

bool BuildDirectoryPatterns() {
    DriverState& driver = Driver();
    zip::ZipFreePatterns(driver.patterns);
    driver.counters.filesTotal = 0;
    bool enoughMemory = true;
    WalkHeldTree([&](const HeldTreeDirectory& directory) {
        uint32_t files = 0;
        // Entries are not examined here, so hidden and system files count too. Two files at the
        // root and three in SUB give "*.*", "SUB\*.*" and a total of 5.
        for (const dos::HeldDirectory::Entry& entry : directory.entries) files += entry.directory ? 0 : 1;
        // The walk cannot be stopped from here, so after a failure the remaining directories are
        // passed over; another ZipAddPattern call could turn the false back into true.
        if (files == 0 || !enoughMemory) return;
        const std::string pattern = directory.relative.empty() ? "*.*" : directory.relative + "\\*.*";
        enoughMemory = zip::ZipAddPattern(pattern, driver.patterns);
        driver.counters.filesTotal += files;
    });
    return enoughMemory;
}

}  // namespace intzip
