// The archiver search. The directory of a hit is taken from the full form of the name found,
// so a relative PATH entry or the current directory becomes an absolute directory that still
// holds when the run changes directory before starting the archiver.
#include "processor/archivers/find_archiver.h"

#include <vector>

#include "platform/dos/dos.h"

namespace archivers {
namespace {

std::string WithBackslash(std::string_view directory) {
    std::string result(directory);
    if (!result.empty() && result.back() != '\\') result += '\\';
    return result;
}

// The places searched after the path setting and the home directory.
std::vector<std::string> SearchedDirectories() {
    std::vector<std::string> directories = {""};  // the current directory
    std::string own = dos::OwnProgramDirectory();
    if (!own.empty() && dos::GetDosVersion().major >= 3) directories.push_back(own);
    std::string path = dos::GetEnvironment("PATH");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) directories.push_back(WithBackslash(path.substr(start, end - start)));
        start = end + 1;
    }
    return directories;
}

}  // namespace

bool FindArchiver(std::string_view tool, std::string& pathSetting, std::string_view homeDirectory) {
    if (dos::Exists(pathSetting + std::string(tool), dos::Existence::kReadableFile)) return true;
    std::string home = WithBackslash(homeDirectory);
    if (dos::Exists(home + std::string(tool), dos::Existence::kReadableFile)) {
        pathSetting = home;
        return true;
    }
    for (const std::string& directory : SearchedDirectories()) {
        std::string candidate = directory + std::string(tool);
        std::string full;
        if (!dos::Exists(candidate, dos::Existence::kReadableFile) || dos::FullPath(candidate, &full) != 0) continue;
        full.erase(full.rfind('\\') + 1);
        pathSetting = full;
        return true;
    }
    return false;
}

}  // namespace archivers
