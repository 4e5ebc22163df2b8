// vzip a, f and d: command-line parsing, the patterns of the trees to add, and the engine runs.
// A directory tree becomes one pattern per directory that holds a file ("DIR\SUB\*.*"), as the
// processor's driver builds them; a single file becomes an exact pattern.
#include "tools/vzip/vzip_write.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 2;

int Fail(const std::string& what, zip::ZipError error) {
    std::fprintf(stderr, "vzip: %s: error %u\n", what.c_str(), error);
    return kExitFailed;
}

// A wrong command line: one line saying what is wrong, then the usage.
int WriteUsage(const std::string& problem) {
    std::fprintf(stderr, "vzip: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: vzip a [-m store|shrink|implode|deflate|best] [-l LEVEL] [-L LENGTH] [-R COUNT]"
                 " ARCHIVE PATH...\n"
                 "       vzip f ARCHIVE\n"
                 "       vzip d ARCHIVE PATTERN...\n");
    return kExitFailed;
}

bool ParseNumber(const char* text, int* value) {
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < -100000 || number > 100000) return false;
    *value = static_cast<int>(number);
    return true;
}

bool ParseMode(const std::string& text, uint8_t* mode) {
    static const struct {
        const char* name;
        uint8_t mode;
    } kModes[] = {{"best", zip::kModeBestMethod}, {"store", zip::kModeStore}, {"shrink", zip::kModeShrink},
                  {"implode", zip::kModeImplode}, {"deflate", zip::kModeDeflate}};
    for (const auto& entry : kModes) {
        if (text == entry.name) {
            *mode = entry.mode;
            return true;
        }
    }
    return false;
}

// The DOS form of a host path, relative to the current directory when it lies below it.
std::string RelativeDosPath(const char* hostPath) {
    std::string full;
    if (dos::FullPath(dos::DosPathOf(hostPath), &full) != 0) return dos::DosPathOf(hostPath);
    std::string current;
    if (dos::GetCurrentDirectory(0, &current) != 0 || dos::FullPath(current, &current) != 0) return full;
    if (!current.empty() && current.back() != '\\') current += '\\';
    if (full.size() + 1 == current.size() && current.compare(0, full.size(), full) == 0) return "";
    if (full.compare(0, current.size(), current) == 0) return full.substr(current.size());
    return full;
}

bool HasFile(const std::string& directory) {
    dos::Finder finder;
    dos::FindData found;
    return finder.First(directory + "*.*", 0, &found) == 0;
}

// Patterns for a directory (prefix "" or ending in '\') and every directory below it.
void AddTreePatterns(const std::string& prefix, std::vector<std::string>& patterns) {
    if (HasFile(prefix)) patterns.push_back(prefix + "*.*");
    std::vector<std::string> subdirectories;
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(prefix + "*.*", dos::kAttrDirectory, &found); error == 0;
         error = finder.Next(&found)) {
        if ((found.attributes & dos::kAttrDirectory) && found.name != "." && found.name != "..") {
            subdirectories.push_back(prefix + found.name + "\\");
        }
    }
    for (const auto& subdirectory : subdirectories) AddTreePatterns(subdirectory, patterns);
}

// Opens the archive (ZipOpen recovers an interrupted rewrite); `create`: make it when missing
// (a file of that name that is not an archive stays as it is and is reported).
bool OpenForWriting(zip::ZipEngine& engine, const std::string& archive, const char* hostName, bool create) {
    if (zip::ZipOpen(engine, archive) == 0) return true;
    if (create && zip::ZipCreate(engine, archive) == 0) return true;
    if (create && zip::ZipLastError(engine) == zip::kZipErrArchiveExists) {
        std::fprintf(stderr, "vzip: %s: exists but is not a readable ZIP archive; it is left as it is\n", hostName);
        return false;
    }
    Fail(hostName, zip::ZipLastError(engine));
    return false;
}

int Add(int argc, char** argv) {
    uint8_t mode = zip::kModeBestMethod;
    int level = 5;
    int matchLength = 4;
    int repetitions = 4;
    std::vector<const char*> operands;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        bool takesValue = arg == "-m" || arg == "-l" || arg == "-L" || arg == "-R";
        if (!takesValue) {
            operands.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc) return WriteUsage(arg + " needs a value");
        const char* value = argv[++i];
        bool ok = arg == "-m"   ? ParseMode(value, &mode)
                  : arg == "-l" ? ParseNumber(value, &level) && level >= 1 && level <= 9
                  : arg == "-L" ? ParseNumber(value, &matchLength)
                                : ParseNumber(value, &repetitions);
        if (!ok) return WriteUsage("bad value for " + arg + ": " + value);
    }
    if (operands.size() < 2) return WriteUsage("vzip a needs an archive and at least one path");

    std::vector<std::string> patterns;
    for (size_t i = 1; i < operands.size(); ++i) {
        std::string path = RelativeDosPath(operands[i]);
        uint8_t attributes = 0;
        if (!path.empty() && dos::GetAttributes(path, &attributes) != 0) {
            return Fail(operands[i], dos::kErrFileNotFound);
        }
        if (path.empty() || (attributes & dos::kAttrDirectory)) {
            AddTreePatterns(path.empty() ? "" : path + "\\", patterns);
        } else {
            // An exact name; one without a dot must not match NAME.EXT as well.
            size_t nameStart = path.find_last_of("\\:");
            nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
            patterns.push_back(path.find('.', nameStart) == std::string::npos ? path + "." : path);
        }
    }
    if (patterns.empty()) return Fail(operands[1], zip::kZipErrNoFileFound);

    const std::string archive = dos::DosPathOf(operands[0]);
    zip::ZipEngine engine;
    if (!OpenForWriting(engine, archive, operands[0], true)) return kExitFailed;
    zip::ZipSetOption(engine, zip::OptStripDrive);
    zip::ZipSetMode(engine, mode);
    zip::ZipSetDeflateLevel(engine, level);
    zip::ZipSetImplodeLimits(engine, matchLength, repetitions);
    zip::ZipPatternList list;
    for (const auto& pattern : patterns) zip::ZipAddPattern(pattern, list);
    // Files the search passes over are told here, on standard output with the other lines.
    zip::ZipSetOnFileSkipped(engine, [](const std::string& path, const std::string& reason) {
        std::printf("Skipping %s: %s\n", path.c_str(), reason.c_str());
    });
    const zip::ZipError error = zip::ZipAdd(engine, list);
    zip::ZipClose(engine);
    return error ? Fail(operands[0], error) : kExitOk;
}

int Freshen(int argc, char** argv) {
    if (argc != 3) return WriteUsage("vzip f takes exactly one archive");
    zip::ZipEngine engine;
    if (!OpenForWriting(engine, dos::DosPathOf(argv[2]), argv[2], false)) return kExitFailed;
    // A member is refreshed when its file is newer than the member.
    zip::ZipSetOnBeforeAdd(engine, [](const std::string& diskName, const std::string&, zip::ZipMember& member) {
        dos::File file;
        dos::DosDateTime stamp;
        if (dos::OpenFile(diskName, dos::Access::kRead, &file) != 0 || file.GetTime(&stamp) != 0) return false;
        uint32_t fileTime = (static_cast<uint32_t>(stamp.date) << 16) | stamp.time;
        uint32_t memberTime = (static_cast<uint32_t>(member.date) << 16) | member.time;
        return fileTime > memberTime;
    });
    const zip::ZipError error = zip::ZipFreshen(engine);
    zip::ZipClose(engine);
    return error ? Fail(argv[2], error) : kExitOk;
}

int Delete(int argc, char** argv) {
    if (argc < 4) return WriteUsage("vzip d needs an archive and at least one pattern");
    zip::ZipEngine engine;
    if (!OpenForWriting(engine, dos::DosPathOf(argv[2]), argv[2], false)) return kExitFailed;
    zip::ZipPatternList list;
    for (int i = 3; i < argc; ++i) zip::ZipAddPattern(argv[i], list);
    const zip::ZipError error = zip::ZipDelete(engine, list);
    zip::ZipClose(engine);
    return error ? Fail(argv[2], error) : kExitOk;
}

}  // namespace

int RunVzipWriteVerb(int argc, char** argv) {
    if (argc < 2 || std::strlen(argv[1]) != 1) return -1;
    switch (argv[1][0]) {
        case 'a': return Add(argc, argv);
        case 'f': return Freshen(argc, argv);
        case 'd': return Delete(argc, argv);
        default: return -1;
    }
}
