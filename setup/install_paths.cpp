// Default paths, trailing backslashes and directories.
#include "setup/install_paths.h"

#include "platform/dos/dos.h"

namespace setup {

// Supplies the starting paths and the directory work around them. The default directories set here
// end in "\", ready for a file name to be appended, while CreateDirectoryPath strips it before
// making each directory.
InstallPaths DefaultInstallPaths() {
    InstallPaths paths;
    paths.source = dos::OwnProgramDirectory();
    paths.destination = "C:\\VARNOWIN\\";
    // A major version of 20 gives 2 and takes the OS/2 paths; 6 gives 0 and takes the others.
    if (dos::GetDosVersion().major / 10 >= 1) {
        paths.windows = "C:\\OS2\\MDOS\\WINOS2\\";
        paths.system = "C:\\OS2\\MDOS\\WINOS2\\SYSTEM\\";
    } else {
        paths.windows = "C:\\WINDOWS\\";
        paths.system = "C:\\WINDOWS\\SYSTEM\\";
    }
    return paths;
}

std::string WithTrailingBackslash(std::string_view path) {
    std::string result(path);
    if (!result.empty() && result.back() != '\\') result.push_back('\\');
    return result;
}

std::string WithoutTrailingBackslash(std::string_view path) {
    std::string result(path);
    // "C:\" has ":" before its last character and stays whole; "C:\A\" becomes "C:\A".
    bool root = result.size() >= 2 && result[result.size() - 2] == ':';
    if (!result.empty() && result.back() == '\\' && !root && result.size() > 1) result.pop_back();
    return result;
}

bool DirectoryExists(std::string_view path) {
    std::string full;
    if (path.empty() || dos::FullPath(path, &full) != dos::kOk) return false;
    std::string previous;
    // Read before the change, because it is needed to return to.
    if (dos::GetCurrentDirectory(full[0], &previous) != dos::kOk) return false;
    if (dos::ChangeDirectory(full) != dos::kOk) return false;
    dos::ChangeDirectory(previous);
    return true;
}

bool CreateDirectoryPath(std::string_view path) {
    std::string full;
    if (dos::FullPath(path, &full) != dos::kOk) return false;
    // "C:\A\B": make "C:\A", then "C:\A\B".
    for (size_t at = full.find('\\', 3); ; at = full.find('\\', at + 1)) {
        std::string prefix = WithoutTrailingBackslash(full.substr(0, at));
        // Existing levels are skipped, so a partly present path can be completed.
        if (!DirectoryExists(prefix) && dos::MakeDirectory(prefix) != dos::kOk) return false;
        if (at == std::string::npos) break;
    }
    return DirectoryExists(full);
}

}  // namespace setup
