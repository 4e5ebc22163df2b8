// Where the source tree (and its tests/data) is: VARNO_SOURCE_DIR when the test run sets it,
// otherwise found from this header's own place in the tree (tests/unit/zip).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace varno_test {

inline std::string SourceDir() {
    if (const char* dir = std::getenv("VARNO_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().string();
}

}  // namespace varno_test
