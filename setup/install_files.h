// The files an installation copies, in the order it copies them, with where each one goes.
//
// Host decision: after the product's fifteen files come the ones a DOS machine has of its
// own and this host has not: the command interpreter COMMAND.COM, which the installed
// processor runs beside itself, and the archiver adapters (PKZIP.EXE, PKUNZIP.EXE, ARJ.EXE,
// LHA.EXE), which the processor finds in its home directory. They are taken from the source's
// ADAPTERS folder and copied with the same display and rules as the others.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "setup/install_paths.h"

namespace setup {

enum class TargetDirectory : uint8_t { kDestination, kWindows, kSystem };

struct InstallFile {
    std::string_view source;  // relative to the source path
    std::string_view target;  // relative to the target directory
    TargetDirectory directory;
};

// The settings file, which is overwritten only when the user agrees.
inline constexpr std::string_view kSettingsFileName = "VARNOWIN.INI";

std::span<const InstallFile> InstallFileList();

// Source path + file, and the target directory + file.
std::string SourceName(const InstallPaths& paths, const InstallFile& file);
std::string TargetName(const InstallPaths& paths, const InstallFile& file);

}  // namespace setup
