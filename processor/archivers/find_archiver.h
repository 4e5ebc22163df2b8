// Finding an archiver's executable: the path setting first, then the home directory, then the
// current directory, the processor's own directory and each directory of PATH in order. The
// directory it is found in (ending in "\") is left in the path setting, so the command line
// starts with it.
#pragma once

#include <string>
#include <string_view>

namespace archivers {

// `tool` is "ARJ.EXE", "LHA.EXE", "PKZIP.EXE" or "PKUNZIP.EXE"; `pathSetting` the in-memory
// value of ARJPath, LHAPath or ZIPPath. True when found (the setting then names the directory
// it was found in); false leaves the setting as it was. Only a regular file counts.
bool FindArchiver(std::string_view tool, std::string& pathSetting, std::string_view homeDirectory);

}  // namespace archivers
