// Helpers of the writer's tests: host files, running peer tools (unzip, 7zz, python3) with an
// argument vector, and a hand-made one-member archive for checking an encoder's raw output
// with the peers before any engine code is involved.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "processor/zip/crc32.h"
#include "processor/zip/zip_engine.h"

namespace varno_test {

inline std::vector<uint8_t> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHostFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline void WriteHostFile(const std::string& path, const std::string& text) {
    WriteHostFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A tree of files: relative path ('/'-separated) to contents.
using FileTree = std::map<std::string, std::vector<uint8_t>>;

// Writes a tree under `root`, making directories as needed.
inline void WriteTree(const std::string& root, const FileTree& tree) {
    for (const auto& [path, data] : tree) {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
        WriteHostFile(root + "/" + path, data);
    }
}

// Every regular file under `root`, by relative path.
inline FileTree ReadTree(const std::string& root) {
    FileTree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            tree[std::filesystem::relative(entry.path(), root).string()] = ReadHostFile(entry.path().string());
        }
    }
    return tree;
}

inline bool IsExecutable(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IXUSR) != 0;
}

struct ToolRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs a program found on PATH with the given arguments (no shell), in `directory` when given.
inline ToolRun RunTool(const std::vector<std::string>& argv, const std::string& directory = "") {
    int pipeFds[2];
    ToolRun run;
    if (pipe(pipeFds) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, 0);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The bytes of an archive holding one member with the given method and compressed data.
inline std::vector<uint8_t> OneMemberArchive(const std::string& name, uint16_t method, uint16_t flags,
                                             const std::vector<uint8_t>& original,
                                             const std::vector<uint8_t>& compressed) {
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t crc = zip::Crc32(original.data(), original.size());
    const uint16_t needed = method == 8 ? 20 : 10;
    auto fields = [&] {
        put16(needed);
        put16(flags);
        put16(method);
        put16(0);                 // time 00:00:00
        put16((44u << 9) | 0x21);  // date 2024-01-01
        put32(crc);
        put32(static_cast<uint32_t>(compressed.size()));
        put32(static_cast<uint32_t>(original.size()));
        put16(static_cast<uint32_t>(name.size()));
        put16(0);
    };
    put32(0x04034b50);
    fields();
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), compressed.begin(), compressed.end());
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    put32(0x02014b50);
    put16(20);
    fields();
    put16(0);  // comment length
    put16(0);  // disk
    put16(0);  // internal attributes
    put32(0);  // external attributes
    put32(0);  // local header offset
    out.insert(out.end(), name.begin(), name.end());
    const uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
    put32(0x06054b50);
    put16(0);
    put16(0);
    put16(1);
    put16(1);
    put32(directorySize);
    put32(directoryOffset);
    put16(0);
    return out;
}

// Settings of one engine run.
struct AddSettings {
    uint8_t mode = zip::kModeBestMethod;
    int level = 5;
    int matchLength = 4;
    int repetitions = 4;
    zip::ZipCallbacks callbacks;
};

// Opens (or creates) an archive as the processor does and adds what the patterns find.
inline zip::ZipError AddFiles(const std::string& archive, const std::vector<std::string>& patterns,
                              const AddSettings& settings = {}) {
    zip::ZipEngine engine;
    if (zip::ZipOpen(engine, archive) != 0 && zip::ZipCreate(engine, archive) != 0) return zip::ZipLastError(engine);
    zip::ZipSetCallbacks(engine, settings.callbacks);
    zip::ZipSetMode(engine, settings.mode);
    zip::ZipSetDeflateLevel(engine, settings.level);
    zip::ZipSetImplodeLimits(engine, settings.matchLength, settings.repetitions);
    zip::ZipPatternList list;
    for (const auto& pattern : patterns) zip::ZipAddPattern(pattern, list);
    zip::ZipAdd(engine, list);
    zip::ZipClose(engine);
    return zip::ZipLastError(engine);
}

// The members of an archive as the engine reads them.
inline zip::ZipMemberList ReadMembers(const std::string& archive) {
    zip::ZipEngine engine;
    zip::ZipMemberList members;
    if (zip::ZipOpen(engine, archive) == 0) {
        zip::ZipSetOption(engine, zip::OptKeepExtra | zip::OptLoadComments);
        zip::ZipReadDirectory(engine, members, {});
    }
    zip::ZipClose(engine);
    return members;
}

}  // namespace varno_test
