// Extraction: ZipExtract walks the selected members, ZipExtractMember turns one member into a
// disk file, ZipTestMember decodes one into a sink.
//
// Decisions of this engine:
// - A member whose name could lead outside the current directory (member_name.h) is refused
//   with 19963. ZipExtract refuses it before OnBeforeExtract is called, so no callback creates
//   its directories: OnMemberStart and then OnMemberExtracted see the error, which lets the
//   driver go on with the other members. (So no leading separator is ever dropped to make such
//   a name relative.) Extracting one member checks its output name the same way, whoever calls.
// - Everything that can fail before data flows is done before the output file is created or
//   truncated: the buffers are taken, the local header is read and must carry its signature,
//   and the member's header, name, extra field and data must lie inside the archive. A member
//   that fails there leaves the disk as it was, an existing file of the same name included.
// - Output is never written through an existing symbolic link (or other non-ordinary entry,
//   which the DOS layer reports with the system attribute), neither as the file itself nor as
//   one of its directories: the member is refused with 19963. Directories already checked in
//   one ZipExtract are remembered, so a tree costs one check per directory.
// - The archive is read through a 64 KiB window (archive_window.h), its size taken once per
//   operation: a run of small members costs one read for many local headers and their data,
//   and the archive's file position is left alone.
// - Every decoder stops when the output reaches the member's uncompressed size, so a member
//   cannot grow past what its directory entry declares.
// - A directory entry (a name ending in '/') never becomes a file: with paths its directories
//   are made, without paths there is nothing to extract. (The driver's OnBeforeExtract skips
//   such entries before this point; other callers get the same tree.)
// - A member made on Unix whose external attributes mark a regular file gets its host
//   permission bits back (mode & 0777): an executable stays executable, a private file
//   private. Set-user-ID, set-group-ID and sticky bits from an archive are never set.
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "processor/zip/archive_window.h"
#include "processor/zip/engine_state.h"
#include "processor/zip/member_input.h"
#include "processor/zip/member_name.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_decoders.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// Directories of output names known not to be links, for one ZipExtract.
using CheckedDirectories = std::set<std::string>;

// The member name with '\' separators; without paths only its file-name part.
std::string OutputName(const std::string& memberName, bool keepPaths) {
    std::string name = memberName;
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    if (!keepPaths) {
        size_t cut = name.find_last_of("\\:");
        if (cut != std::string::npos) name.erase(0, cut + 1);
    }
    return name;
}

// False when an existing directory on the way to `name` is a link or other non-ordinary entry
// (or not a directory at all).
bool NoLinkOnTheWay(const std::string& name, CheckedDirectories* checked) {
    size_t end = 0;
    while ((end = name.find('\\', end)) != std::string::npos) {
        std::string directory = name.substr(0, end++);
        if (directory.empty() || (checked && checked->count(directory))) continue;
        uint8_t attributes = 0;
        if (dos::GetAttributes(directory, &attributes) != 0) break;  // missing: made fresh
        if ((attributes & dos::kAttrSystem) || !(attributes & dos::kAttrDirectory)) return false;
        if (checked) checked->insert(directory);
    }
    return true;
}

// Opens the output file for writing. A new name is created exclusively, which never follows
// a link; only a name that exists already is looked at (a link or other non-ordinary entry is
// refused with 5) and then truncated.
dos::Error OpenOutput(const std::string& name, dos::File* file) {
    dos::Error error = dos::CreateNewFile(name, 0, file);
    if (error != dos::kErrFileExists) return error;
    uint8_t attributes = 0;
    if (dos::GetAttributes(name, &attributes) == 0 && (attributes & dos::kAttrSystem)) {
        return dos::kErrAccessDenied;
    }
    return dos::CreateFile(name, 0, file);
}

// Keeps the error numbers that say where the trouble lies; any other is 19963.
ZipError CreationError(dos::Error error) {
    switch (error) {
        case 0:
        case dos::kErrPathNotFound:
        case dos::kErrInvalidDrive:
        case dos::kErrShortWrite:
        case dos::kErrDriveNotReady:
            return error;
        default:
            return kZipErrCannotCreate;
    }
}

// Makes every directory of `name` up to its last '\'; one that exists already counts as made.
ZipError MakeDirectories(const std::string& name, CheckedDirectories* checked) {
    for (size_t end = 0; (end = name.find('\\', end)) != std::string::npos; ++end) {
        std::string directory = name.substr(0, end);
        if (directory.empty() || directory.back() == ':') continue;
        dos::Error made = dos::MakeDirectory(directory);
        if (made == 0 && checked) checked->insert(directory);
        if (made != 0 && made != dos::kErrAccessDenied) return CreationError(made);
    }
    return 0;
}

// Creates (truncates) the output file; with paths, creates missing directories level by level.
ZipError CreateOutput(const std::string& name, bool makeDirectories, dos::File* file,
                      CheckedDirectories* checked) {
    dos::Error error = OpenOutput(name, file);
    if (error == dos::kErrPathNotFound && makeDirectories) {
        std::string built;
        size_t start = 0;
        while (error == dos::kErrPathNotFound) {
            size_t end = name.find('\\', start);
            if (end == std::string::npos) break;  // no further directory: stays 3
            if (!built.empty()) built += '\\';
            built.append(name, start, end - start);
            start = end + 1;
            if (!built.empty() && built.back() != ':') {
                dos::Error made = dos::MakeDirectory(built);
                if (made == 0 && checked) checked->insert(built);  // made here: no link
                if (made != 0 && made != dos::kErrAccessDenied) {
                    error = made;
                    break;
                }
            }
            error = OpenOutput(name, file);
        }
    }
    return CreationError(error);
}

// The host permission bits a member made on Unix carries for a regular file, if any.
bool UnixFileMode(const ZipMember& member, uint32_t* mode) {
    constexpr uint16_t kMadeOnUnix = 3;
    constexpr uint32_t kTypeMask = 0170000;
    constexpr uint32_t kRegularFile = 0100000;
    uint32_t hostMode = member.externalAttributes >> 16;
    if ((member.versionMadeBy >> 8) != kMadeOnUnix || (hostMode & kTypeMask) != kRegularFile) {
        return false;
    }
    *mode = hostMode & 0777;
    return true;
}

// Checks that the member can be decoded at all.
ZipError CheckMember(const ZipMember& member) {
    if ((member.versionNeeded & 0xFF) > 20 || member.method == 7 || member.method > 8) {
        return kZipErrUnsupported;
    }
    if (member.flags & kFlagEncrypted) return kZipErrEncrypted;
    return 0;
}

// Reads and checks the member's local header through the archive's window and gives where the
// member's data starts: the signature must be there (else 9964), and the header, its name and
// extra field and the compressed data must end inside the archive (else 9964).
ZipError LocateData(ArchiveWindow& window, const ZipMember& member, uint64_t* dataStart) {
    uint64_t archiveSize = 0;
    if (dos::Error error = window.Size(&archiveSize)) return error;
    uint8_t header[kLocalHeaderSize];
    if (uint64_t{member.localHeaderOffset} + sizeof header > archiveSize) return kZipErrCorrupt;
    if (dos::Error error = window.Read(member.localHeaderOffset, header, sizeof header)) return error;
    if (std::memcmp(header, kLocalSignature, kSignatureSize) != 0) return kZipErrCorrupt;
    const LocalHeader local = LoadLocalBody(header + kSignatureSize);
    *dataStart = uint64_t{member.localHeaderOffset} + kLocalHeaderSize + local.nameLength + local.extraLength;
    if (*dataStart + member.compressedSize > archiveSize) return kZipErrCorrupt;
    return 0;
}

void RunDecoder(const ZipMember& member, MemberInput& input, MemberOutput& output) {
    switch (member.method) {
        case kMethodStored: CopyStored(input, output); break;
        case kMethodShrunk: UnShrink(input, output); break;
        case kMethodImploded: Explode(input, output, member.flags); break;
        case kMethodDeflated: Inflate(input, output); break;
        default: Expand(input, output, member.method - 1); break;  // 2..5
    }
}

// Decodes the member's data, from `dataStart` of the archive, into `target` (null: a sink) and
// compares the CRC.
ZipError Decode(EngineState& engine, ArchiveWindow& window, const ZipMember& member, uint64_t dataStart,
                MemberInput& input, MemberOutput& output, dos::File* target) {
    input.StartWindow(&window, dataStart, member.compressedSize);
    output.Start(target, member.uncompressedSize, true, &engine.callbacks.onProgress, member.uncompressedSize);
    RunDecoder(member, input, output);
    if (output.Error() == 0 && input.ReadError() != 0) output.Fail(input.ReadError());
    output.Flush();
    engine.computedCrc = output.Crc();
    if (output.Error() != 0) return output.Error();
    return engine.computedCrc == member.crc ? 0 : kZipErrCrc;
}

ZipError ExtractInto(EngineState& engine, ArchiveWindow& window, const ZipMember& member,
                     const std::string& outputName, CheckedDirectories* checked) {
    engine.computedCrc = 0;
    if (ZipError error = CheckMember(member)) return error;
    if (outputName.empty()) return 0;  // a directory entry extracted without paths
    if (!StaysInsideTarget(outputName)) return kZipErrCannotCreate;
    try {
        if (!NoLinkOnTheWay(outputName, checked)) return kZipErrCannotCreate;
        if (outputName.back() == '\\') {
            return HasOption(engine, OptExtractPaths) ? MakeDirectories(outputName, checked) : 0;
        }
        MemberInput input;
        MemberOutput output;
        uint64_t dataStart = 0;
        if (ZipError error = LocateData(window, member, &dataStart)) return error;

        dos::File file;
        if (ZipError error = CreateOutput(outputName, HasOption(engine, OptExtractPaths), &file, checked)) {
            return error;
        }
        ZipError error = 0;
        try {
            error = Decode(engine, window, member, dataStart, input, output, &file);
        } catch (const std::bad_alloc&) {
            error = kZipErrNotEnoughMemory;
        }
        // A CRC error leaves the file for the user to look at; any other error removes it.
        const bool keepFile = error == 0 || error == kZipErrCrc;
        uint32_t mode = 0;
        if (keepFile && UnixFileMode(member, &mode)) file.SetHostMode(mode);
        file.SetTime(dos::DosDateTime{member.date, member.time});
        file.Close();
        if (!keepFile) dos::DeleteFile(outputName);
        return error;
    } catch (const std::bad_alloc&) {
        return kZipErrNotEnoughMemory;
    }
}

}  // namespace

// Reading goes through the window, so the archive stays where the caller had it.
ZipError ExtractOne(EngineState& engine, const ZipMember& member, const std::string& outputName) {
    try {
        ArchiveWindow window(engine.archive);
        return ExtractInto(engine, window, member, outputName, nullptr);
    } catch (const std::bad_alloc&) {
        return kZipErrNotEnoughMemory;
    }
}

ZipError TestOne(EngineState& engine, const ZipMember& member) {
    engine.computedCrc = 0;
    if (ZipError error = CheckMember(member)) return error;
    try {
        ArchiveWindow window(engine.archive);
        MemberInput input;
        MemberOutput output;
        uint64_t dataStart = 0;
        if (ZipError error = LocateData(window, member, &dataStart)) return error;
        return Decode(engine, window, member, dataStart, input, output, nullptr);
    } catch (const std::bad_alloc&) {
        return kZipErrNotEnoughMemory;
    }
}

ZipError ExtractMatching(EngineState& engine, const ZipPatternList& patterns) {
    ZipMemberList members;
    const uint16_t saved = engine.options;
    engine.options = static_cast<uint16_t>(engine.options & ~OptLoadComments);
    const ZipError readError = ReadDirectory(engine, members, patterns);
    engine.options = saved;
    if (readError != 0) return readError;

    const ZipCallbacks& callbacks = engine.callbacks;
    const bool keepPaths = HasOption(engine, OptExtractPaths);
    CheckedDirectories checked;
    std::unique_ptr<ArchiveWindow> window;
    try {
        window = std::make_unique<ArchiveWindow>(engine.archive);
    } catch (const std::bad_alloc&) {
        return kZipErrNotEnoughMemory;
    }
    for (const ZipMember& member : members) {
        std::string outputName = OutputName(member.name, keepPaths);
        ZipError error;
        if (!UsableOnHost(member)) {
            if (callbacks.onMemberStart) callbacks.onMemberStart(member.method, outputName);
            error = kZipErrCannotCreate;
        } else {
            if (callbacks.onBeforeExtract && !callbacks.onBeforeExtract(member, outputName)) continue;
            if (callbacks.onMemberStart) callbacks.onMemberStart(member.method, outputName);
            error = ExtractInto(engine, *window, member, outputName, &checked);
        }
        const bool goOn = callbacks.onMemberExtracted && callbacks.onMemberExtracted(member, outputName, error);
        if (error != 0 && !goOn) return error;
    }
    return 0;
}

}  // namespace zip
