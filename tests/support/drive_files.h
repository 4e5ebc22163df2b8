// Files on a test's temporary drive C:, named by their path below the drive's root with '/'
// separators ("V/W.VPF"): writing and reading them, their DOS attributes, and whole trees
// read back for comparison. A test fixture derives from DriveFiles to get the drive and these
// helpers; ReadFileTree and UnzippedTree also read trees outside the drive.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "tests/support/child_process.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace varno_test {

// A file's content and permission bits.
struct HostFile {
    std::string content;
    unsigned mode = 0;
    bool operator==(const HostFile&) const = default;
};
// Regular files by name relative to the tree's root ('/' separators).
using FileTree = std::map<std::string, HostFile>;

inline std::ostream& operator<<(std::ostream& out, const HostFile& file) {
    return out << "{" << file.content.size() << " bytes, mode " << std::oct << file.mode << std::dec << "}";
}

// Every regular file under the host directory `root` but the one named `skip`; empty when
// `root` does not exist.
inline FileTree ReadFileTree(const std::string& root, const std::string& skip = "") {
    namespace fs = std::filesystem;
    FileTree tree;
    if (!fs::exists(root)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (relative == skip) continue;
        struct stat status {};
        stat(entry.path().c_str(), &status);
        tree[relative] = {ReadHostFile(entry.path().string()), status.st_mode & 0777u};
    }
    return tree;
}

// The regular files of the ZIP archive `archive` as Info-ZIP's unzip extracts them into
// `directory` (emptied first); a failure of unzip fails the test.
inline FileTree UnzippedTree(const std::string& archive, const std::string& directory) {
    std::filesystem::remove_all(directory);
    ChildResult unzip = RunChild({"unzip", "-qq", archive, "-d", directory});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output << unzip.errors;
    return ReadFileTree(directory);
}

// `size` bytes made from `seed`: letters with scattered other bytes, so that every compression
// method has something to find and something to keep.
inline std::string PatternText(size_t size, unsigned seed) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        text[i] = static_cast<char>(seed % 7 == 0 ? seed >> 16 : 'a' + (i * 7 + i / 13) % 26);
    }
    return text;
}

class DriveFiles {
protected:
    // The host path of a path on drive C:.
    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }
    // The same path as DOS names it ("V/S.VSF" is "C:\V\S.VSF").
    static std::string DosPath(const std::string& relative) {
        std::string path = "C:\\" + relative;
        for (char& c : path) c = c == '/' ? '\\' : c;
        return path;
    }

    // Creates or replaces the file (and the directories above it) with exactly `text`.
    void Write(const std::string& relative, std::string_view text) const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        WriteHostFile(Host(relative), text);
    }
    std::string Read(const std::string& relative) const { return ReadHostFile(Host(relative)); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

    // The file's read-only, hidden and system bits (0 when it cannot be read).
    uint8_t Attributes(const std::string& relative) const {
        uint8_t attributes = 0;
        dos::GetAttributes(DosPath(relative), &attributes);
        return attributes & (dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrSystem);
    }
    bool SetAttributes(const std::string& relative, uint8_t attributes) const {
        return dos::SetAttributes(DosPath(relative), attributes) == dos::kOk;
    }
    // Writes the file as Write does, replacing a read-only one, and gives it `attributes`, as
    // the programs leave their number, marker and hand-off files.
    void WriteWithAttributes(const std::string& relative, std::string_view text, uint8_t attributes) const {
        SetAttributes(relative, 0);
        Write(relative, text);
        SetAttributes(relative, attributes);
    }
    // Removes the file, read-only or not.
    void Remove(const std::string& relative) const {
        SetAttributes(relative, 0);
        std::filesystem::remove(Host(relative));
    }

    // The regular files below `relative` (the drive's root when empty) but `skip`.
    FileTree Tree(const std::string& relative = "", const std::string& skip = "") const {
        return ReadFileTree(relative.empty() ? drives_.Host() : Host(relative), skip);
    }
    // Every entry below the drive's root, directories too, with its size and attributes: what
    // a run that must change nothing is compared by.
    std::map<std::string, std::string> Entries() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drives_.Host())) {
            const std::string relative = std::filesystem::relative(entry.path(), drives_.Host()).generic_string();
            uint8_t attributes = 0;
            dos::GetAttributes(DosPath(relative), &attributes);
            entries[relative] = std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + "/" +
                                std::to_string(attributes);
        }
        return entries;
    }

    TempDrives drives_;
};

}  // namespace varno_test
