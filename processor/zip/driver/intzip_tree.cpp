// The tree walk and the directory patterns of a compress.
#include "processor/zip/driver/intzip_tree.h"

#include "processor/zip/driver/intzip_state.h"

namespace intzip {

namespace {

constexpr uint8_t kEveryEntry = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory;

void Visit(const std::string& path, const std::string& relative,
           const std::function<void(const TreeDirectory&)>& visit) {
    TreeDirectory directory{path, relative, {}};
    std::vector<std::string> subdirectories;
    const std::string prefix = path.back() == '\\' ? path : path + "\\";
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(prefix + "*.*", kEveryEntry, &found); error == 0;
         error = finder.Next(&found)) {
        if (found.name == "." || found.name == "..") continue;
        if (found.attributes & dos::kAttrDirectory) {
            subdirectories.push_back(found.name);
        } else if (!(found.attributes & dos::kAttrVolumeLabel)) {
            directory.files.push_back(found);
        }
    }
    visit(directory);
    for (const std::string& name : subdirectories) {
        Visit(prefix + name, relative.empty() ? name : relative + "\\" + name, visit);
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

std::string RelativeName(const TreeDirectory& directory, const std::string& name) {
    return directory.relative.empty() ? name : directory.relative + "\\" + name;
}

bool BuildDirectoryPatterns() {
    DriverState& driver = Driver();
    zip::ZipFreePatterns(driver.patterns);
    driver.counters.filesTotal = 0;
    bool enoughMemory = true;
    WalkTree([&](const TreeDirectory& directory) {
        if (directory.files.empty() || !enoughMemory) return;
        const std::string pattern = directory.relative.empty() ? "*.*" : directory.relative + "\\*.*";
        enoughMemory = zip::ZipAddPattern(pattern, driver.patterns);
        driver.counters.filesTotal += static_cast<uint32_t>(directory.files.size());
    });
    return enoughMemory;
}

}  // namespace intzip
