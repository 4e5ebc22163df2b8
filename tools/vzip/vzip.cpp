// vzip: lists, extracts and tests ZIP archives with the engine.
//
//   vzip l ARCHIVE        members with method, flags, sizes and CRC
//   vzip x ARCHIVE [DIR]  extracts with paths into DIR (default: the current directory);
//                         members whose names end in "/" make directories
//   vzip t ARCHIVE        decodes every member into a sink and checks its CRC
//   vzip a|f|d ...        adds, freshens and deletes members (vzip_write.h)
//
// Paths are host paths; they reach the engine through the DOS namespace (Z: unless a drive
// map covers them). Exit codes: 0 success, 1 a member failed, 2 the archive could not be read
// (or the command line was wrong). Each failure is one line on standard error naming the
// member and the engine's error; extraction shows progress on standard error when that is a
// terminal.
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"
#include "tools/vzip/vzip_write.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitMemberFailed = 1;
constexpr int kExitArchiveFailed = 2;

const char* ErrorText(zip::ZipError error) {
    switch (error) {
        case 2: return "file not found";
        case 3: return "path not found";
        case 5: return "access denied";
        case 8: return "not enough memory";
        case 15: return "invalid drive";
        case 100: return "read error";
        case 101: return "disk full or write error";
        case 152: return "drive not ready";
        case zip::kZipErrCancelled: return "cancelled";
        case zip::kZipErrCorrupt: return "corrupt data";
        case zip::kZipErrNoEndRecord: return "not a ZIP archive (no end of central directory)";
        case zip::kZipErrNothingSelected: return "no members";
        case zip::kZipErrUnsupported: return "unsupported compression method or version";
        case zip::kZipErrEncrypted: return "encrypted";
        case zip::kZipErrCrc: return "CRC error";
        case zip::kZipErrCannotCreate: return "cannot create output file";
        default: return "error";
    }
}

void ReportMember(const std::string& name, zip::ZipError error, const zip::ZipEngine& engine,
                  const zip::ZipMember& member) {
    if (error == zip::kZipErrCrc) {
        std::fprintf(stderr, "vzip: %s: CRC error: is %08" PRIX32 ", should be %08" PRIX32 " (%u)\n",
                     name.c_str(), zip::ZipLastComputedCrc(engine), member.crc, error);
    } else {
        std::fprintf(stderr, "vzip: %s: %s (%u)\n", name.c_str(), ErrorText(error), error);
    }
}

// A wrong command line: one line saying what is wrong, then the usage.
int Usage(const char* problem) {
    std::fprintf(stderr, "vzip: %s\n", problem);
    std::fprintf(stderr,
                 "usage: vzip l ARCHIVE         list members\n"
                 "       vzip x ARCHIVE [DIR]   extract with paths\n"
                 "       vzip t ARCHIVE         test every member\n"
                 "       vzip a|f|d ...         add, freshen, delete (vzip a without arguments tells more)\n");
    return kExitArchiveFailed;
}

bool OpenArchive(zip::ZipEngine& engine, const std::string& dosName, const char* hostName) {
    const zip::ZipError error = zip::ZipOpen(engine, dosName);
    if (error == 0) return true;
    std::fprintf(stderr, "vzip: %s: %s (%u)\n", hostName, ErrorText(error), error);
    return false;
}

bool ReadMembers(zip::ZipEngine& engine, zip::ZipMemberList& members, const char* hostName) {
    const zip::ZipError error = zip::ZipReadDirectory(engine, members, {});
    if (error == 0) return true;
    std::fprintf(stderr, "vzip: %s: %s (%u)\n", hostName, ErrorText(error), error);
    return false;
}

int List(const std::string& archive, const char* hostName) {
    zip::ZipEngine engine;
    zip::ZipMemberList members;
    if (!OpenArchive(engine, archive, hostName) || !ReadMembers(engine, members, hostName)) {
        return kExitArchiveFailed;
    }
    std::printf("Method Flags       Size     Packed CRC-32   Name\n");
    uint64_t size = 0;
    uint64_t packed = 0;
    for (const zip::ZipMember& m : members) {
        std::printf("%6u %04X %10" PRIu32 " %10" PRIu32 " %08" PRIX32 " %s\n", m.method, m.flags,
                    m.uncompressedSize, m.compressedSize, m.crc, m.name.c_str());
        size += m.uncompressedSize;
        packed += m.compressedSize;
    }
    std::printf("%zu members, %" PRIu64 " bytes, %" PRIu64 " packed\n", members.size(), size, packed);
    return kExitOk;
}

int Test(const std::string& archive, const char* hostName) {
    zip::ZipEngine engine;
    zip::ZipMemberList members;
    if (!OpenArchive(engine, archive, hostName) || !ReadMembers(engine, members, hostName)) {
        return kExitArchiveFailed;
    }
    int failed = 0;
    for (const zip::ZipMember& m : members) {
        if (!m.name.empty() && m.name.back() == '/') continue;
        if (zip::ZipError error = zip::ZipTestMember(engine, m)) {
            ReportMember(m.name, error, engine, m);
            ++failed;
        }
    }
    if (failed == 0) std::printf("%s: %zu members OK\n", hostName, members.size());
    return failed ? kExitMemberFailed : kExitOk;
}

// Makes every directory of a DOS path (which ends in '\' or names a directory).
void MakeDirectories(const std::string& path) {
    for (size_t end = 0; (end = path.find('\\', end + 1)) != std::string::npos;) {
        dos::MakeDirectory(path.substr(0, end));
    }
    if (!path.empty() && path.back() != '\\') dos::MakeDirectory(path);
}

int Extract(const std::string& archive, const char* hostName, const char* hostDirectory) {
    zip::ZipEngine engine;
    if (!OpenArchive(engine, archive, hostName)) return kExitArchiveFailed;
    if (hostDirectory != nullptr) {
        std::string directory = dos::DosPathOf(hostDirectory);
        MakeDirectories(directory);
        dos::Error error = dos::SetCurrentDrive(directory[0]);
        if (error == 0) error = dos::ChangeDirectory(directory);
        if (error != 0) {
            std::fprintf(stderr, "vzip: %s: %s (%u)\n", hostDirectory, ErrorText(error), error);
            return kExitArchiveFailed;
        }
    }
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    int failed = 0;
    zip::ZipSetOption(engine, zip::OptExtractPaths);
    zip::ZipSetOnBeforeExtract(engine, [](const zip::ZipMember&, const std::string& name) {
        if (!name.empty() && name.back() == '\\') {
            MakeDirectories(name);
            return false;
        }
        return true;
    });
    if (showProgress) {
        zip::ZipSetOnMemberStart(engine, [](uint16_t, const std::string& name) {
            std::fprintf(stderr, "  %s\n", name.c_str());
        });
    }
    zip::ZipSetOnMemberExtracted(
        engine, [&](const zip::ZipMember& member, const std::string& name, zip::ZipError error) {
            if (error == 0) return true;
            ReportMember(name, error, engine, member);
            ++failed;
            // A full disk or a vanished drive stops everything; other members go on.
            return error != zip::kZipErrShortWrite && error != dos::kErrDriveNotReady;
        });
    const zip::ZipError error = zip::ZipExtract(engine, {});
    zip::ZipClose(engine);
    if (error != 0 && failed == 0) {
        std::fprintf(stderr, "vzip: %s: %s (%u)\n", hostName, ErrorText(error), error);
        return kExitArchiveFailed;
    }
    return failed ? kExitMemberFailed : kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (int written = RunVzipWriteVerb(argc, argv); written >= 0) return written;
    if (argc < 2) return Usage("no command given");
    if (std::strchr("ltx", argv[1][0]) == nullptr || std::strlen(argv[1]) != 1) return Usage("unknown command");
    if (argc < 3) return Usage("no archive given");
    std::string archive = dos::DosPathOf(argv[2]);
    switch (argv[1][0]) {
        case 'l': return argc == 3 ? List(archive, argv[2]) : Usage("too many arguments");
        case 't': return argc == 3 ? Test(archive, argv[2]) : Usage("too many arguments");
        default: return argc <= 4 ? Extract(archive, argv[2], argc == 4 ? argv[3] : nullptr) : Usage("too many arguments");
    }
}
