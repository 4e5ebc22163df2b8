// A drive C: of a fuzz target's own under the temporary directory, made current, so that
// whatever the engine writes under a relative name lands there and never in the directory the
// fuzzer was started from.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"

namespace varno_fuzz {

// Makes the drive (a new directory named after `prefix`) and returns its host path; aborts
// when it cannot. Call once per process.
inline std::string MakeCurrentDriveC(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    setenv("VARNO_DRIVES", ("C=" + pattern).c_str(), 1);
    dos::ResetNamespace();
    if (dos::SetCurrentDrive('C') != 0) std::abort();
    return pattern;
}

}  // namespace varno_fuzz
