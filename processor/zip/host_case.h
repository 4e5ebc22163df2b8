// The case the host gives a directory path: member names of added files keep the case of the
// host's directories and files, whatever case the pattern spelled them in.
#pragma once

#include <string>

namespace zip {

// The directory part of a pattern (DOS path, '\' separators, possibly with a drive) with each
// component that names an existing host entry in that entry's case; other components, ".",
// ".." and the drive stay as given.
std::string HostCaseDirectory(const std::string& directory);

}  // namespace zip
