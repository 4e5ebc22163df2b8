// The installation's file list.
#include "setup/install_files.h"

namespace setup {

namespace {

// A fixed table drives the installation: each entry pairs a name under the source path with a name
// under one of three target directories. InstallFileList hands out the table, and SourceName and
// TargetName join an entry with the user's paths. The two names differ only for the adapters,
// which lose their folder on the way.
constexpr InstallFile kFiles[] = {
    {"BWCC.DLL", "BWCC.DLL", TargetDirectory::kSystem},
    {"FILE_ID.DIZ", "FILE_ID.DIZ", TargetDirectory::kDestination},
    {"PACKING.LST", "PACKING.LST", TargetDirectory::kDestination},
    {"PKZIP204.WRN", "PKZIP204.WRN", TargetDirectory::kDestination},
    {"README.1ST", "README.1ST", TargetDirectory::kDestination},
    {"TRIPLE.HOW", "TRIPLE.HOW", TargetDirectory::kDestination},
    {"VENDOR.DOC", "VENDOR.DOC", TargetDirectory::kDestination},
    {"WHATSNEW.DOC", "WHATSNEW.DOC", TargetDirectory::kDestination},
    {"VARNOPRC.EXE", "VARNOPRC.EXE", TargetDirectory::kDestination},
    {"VARNOPRC.PIF", "VARNOPRC.PIF", TargetDirectory::kWindows},
    {"VARNOPRC.REV", "VARNOPRC.REV", TargetDirectory::kDestination},
    {"VARNOWIN.EXE", "VARNOWIN.EXE", TargetDirectory::kDestination},
    {"VARNOWIN.HLP", "VARNOWIN.HLP", TargetDirectory::kDestination},
    {kSettingsFileName, kSettingsFileName, TargetDirectory::kDestination},
    {"VARNOWIN.REV", "VARNOWIN.REV", TargetDirectory::kDestination},
    // What this host needs besides.
    {"COMMAND.COM", "COMMAND.COM", TargetDirectory::kDestination},
    {"ADAPTERS\\PKZIP.EXE", "PKZIP.EXE", TargetDirectory::kDestination},
    {"ADAPTERS\\PKUNZIP.EXE", "PKUNZIP.EXE", TargetDirectory::kDestination},
    {"ADAPTERS\\ARJ.EXE", "ARJ.EXE", TargetDirectory::kDestination},
    {"ADAPTERS\\LHA.EXE", "LHA.EXE", TargetDirectory::kDestination},
};

}  // namespace

// The span refers to a constant table that lasts as long as the program, so callers may keep it.
std::span<const InstallFile> InstallFileList() { return kFiles; }

// Nothing is put between path and name, so the path must already end in "\": "A:\" and
// "ADAPTERS\PKZIP.EXE" give "A:\ADAPTERS\PKZIP.EXE".
std::string SourceName(const InstallPaths& paths, const InstallFile& file) {
    return paths.source + std::string(file.source);
}

std::string TargetName(const InstallPaths& paths, const InstallFile& file) {
    // Whatever is neither Windows nor system goes to the destination. These paths need their
    // trailing "\" as well.
    const std::string& directory = file.directory == TargetDirectory::kWindows ? paths.windows
                                   : file.directory == TargetDirectory::kSystem ? paths.system
                                                                                 : paths.destination;
    return directory + std::string(file.target);
}

}  // namespace setup
