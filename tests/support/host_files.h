// Reading and writing whole files through the host file system, for tests that set up or
// check what a program sees on its drives.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace varno_test {

// The whole file; empty when it cannot be read.
inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char block[65536];
    // In blocks: programs of many megabytes are compared whole, also in sanitizer builds.
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<size_t>(in.gcount()));
    return text;
}

// Creates or replaces the file with exactly `text`.
inline void WriteHostFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace varno_test
