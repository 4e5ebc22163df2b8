// The removal of the files a run makes or is handed (number, marker, list,
// capture and instance files). Removal touches regular files only.
#pragma once

#include <string>

namespace core {

// Removes a run file: when `path` is set and names an existing regular file, its attributes
// are cleared and it is deleted. Directories and anything the DOS layer marks as system
// (links, devices) are left alone. A refused deletion throws RunTimeFailure.
void RemoveRunFile(const std::string& path);

}  // namespace core
