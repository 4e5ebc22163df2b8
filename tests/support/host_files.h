// Reading and writing whole files through the host file system, for tests that set up or
// check what a program sees on its drives.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace varno_test {

// The whole file; empty when it cannot be read.
inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates or replaces the file with exactly `text`.
inline void WriteHostFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace varno_test
