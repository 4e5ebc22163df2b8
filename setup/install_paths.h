// The four paths of an installation and what the installer does with directories.
//
// Host decision: the source path defaults to the directory the running installer was started
// from, by its DOS name (through Z: when no other drive holds it).
#pragma once

#include <string>
#include <string_view>

namespace setup {

struct InstallPaths {
    std::string source;
    std::string destination;
    std::string windows;
    std::string system;
};

// The defaults: the installer's own directory, "C:\VARNOWIN\", and the Windows directories
// (those of OS/2's Windows environment when the DOS version is 10 or more).
InstallPaths DefaultInstallPaths();

// `path` with a trailing "\" added when missing (an empty path stays empty).
std::string WithTrailingBackslash(std::string_view path);
// `path` without its trailing "\" (a drive's root "C:\" keeps it).
std::string WithoutTrailingBackslash(std::string_view path);

// Whether `path` names an existing directory: tested by changing into it and back.
bool DirectoryExists(std::string_view path);

// Creates every missing directory along `path` (a relative path counts from the current
// directory). False when one cannot be made.
bool CreateDirectoryPath(std::string_view path);

}  // namespace setup
