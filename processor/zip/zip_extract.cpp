// Extraction: ZipExtract walks the selected members, ZipExtractMember turns one member into a
// disk file, ZipTestMember decodes one into a sink.
//
// Decisions of this engine:
// - A member whose name could lead outside the current directory (a ".." component, a leading
//   '\' or '/', a drive or any ':', a NUL) is refused before OnBeforeExtract is called, so no
//   callback creates its directories: OnMemberStart and then OnMemberExtracted see error 19963,
//   which lets the driver go on with the other members. (So no leading separator is ever
//   dropped to make such a name relative.)
// - Output is never written through an existing symbolic link (or other non-ordinary entry,
//   which the DOS layer reports with the system attribute), neither as the file itself nor as
//   one of its directories: the member is refused with 19963. Directories already checked in
//   one ZipExtract are remembered, so a tree costs one check per directory.
// - Every decoder stops when the output reaches the member's uncompressed size, so a member
//   cannot grow past what its directory entry declares.
// - A directory entry (a name ending in '/') never becomes a file: with paths its directories
//   are made, without paths there is nothing to extract. (The driver's OnBeforeExtract skips
//   such entries before this point; other callers get the same tree.)
// - A member made on Unix whose external attributes mark a regular file gets its host
//   permission bits back (mode & 0777): an executable stays executable, a private file
//   private. Set-user-ID, set-group-ID and sticky bits from an archive are never set.
#include <new>
#include <set>
#include <string>

#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_decoders.h"
#include "processor/zip/zip_engine.h"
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

// The member name (with '\' separators) cannot lead outside the current directory.
bool StaysInside(const std::string& name) {
    if (name.empty() || name[0] == '\\') return false;
    if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('\\', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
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

// Skips the local header; the archive is then at the member's data.
ZipError SeekToData(dos::File& archive, const ZipMember& member) {
    if (dos::Error error = archive.Seek(static_cast<int64_t>(member.localHeaderOffset) + kSignatureSize,
                                        dos::SeekFrom::kStart)) {
        return error;
    }
    uint8_t body[kLocalBodySize];
    if (dos::Error error = archive.ReadExact(body, sizeof body)) return error;
    LocalHeader local = LoadLocalBody(body);
    return archive.Seek(local.nameLength + local.extraLength, dos::SeekFrom::kCurrent);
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

// Decodes the member into `target` (null: a sink). Leaves the archive where it was.
ZipError DecodeMember(ZipEngine& engine, const ZipMember& member, dos::File* target) {
    uint64_t resume = 0;
    if (dos::Error error = engine.archive.Tell(&resume)) return error;
    ZipError error = SeekToData(engine.archive, member);
    if (error == 0) {
        MemberInput input;
        MemberOutput output;
        input.Start(&engine.archive, member.compressedSize);
        output.Start(target, member.uncompressedSize, true, &engine.callbacks.onProgress,
                     member.uncompressedSize);
        RunDecoder(member, input, output);
        if (output.Error() == 0 && input.ReadError() != 0) output.Fail(input.ReadError());
        output.Flush();
        error = output.Error();
        engine.computedCrc = output.Crc();
    }
    engine.archive.Seek(static_cast<int64_t>(resume), dos::SeekFrom::kStart);
    return error;
}

ZipError CompareCrc(ZipEngine& engine, const ZipMember& member) {
    return engine.computedCrc == member.crc ? 0 : kZipErrCrc;
}

ZipError ExtractMember(ZipEngine& engine, const ZipMember& member, const std::string& outputName,
                       CheckedDirectories* checked) {
    engine.lastError = 0;
    engine.computedCrc = 0;
    if (ZipError error = CheckMember(member)) return engine.lastError = error;
    try {
        if (!NoLinkOnTheWay(outputName, checked)) return engine.lastError = kZipErrCannotCreate;
        if (outputName.empty() || outputName.back() == '\\') {
            const bool keepPaths = ZipTestOption(engine, OptExtractPaths);
            return engine.lastError = keepPaths ? MakeDirectories(outputName, checked) : 0;
        }
        dos::File file;
        ZipError error =
            CreateOutput(outputName, ZipTestOption(engine, OptExtractPaths), &file, checked);
        if (error != 0) return engine.lastError = error;
        error = DecodeMember(engine, member, &file);
        uint32_t mode = 0;
        if (error == 0 && UnixFileMode(member, &mode)) file.SetHostMode(mode);
        file.SetTime(dos::DosDateTime{member.date, member.time});
        file.Close();
        if (error != 0) {
            dos::DeleteFile(outputName);
            return engine.lastError = error;
        }
        return engine.lastError = CompareCrc(engine, member);
    } catch (const std::bad_alloc&) {
        dos::DeleteFile(outputName);
        return engine.lastError = kZipErrNotEnoughMemory;
    }
}

}  // namespace

ZipError ZipExtractMember(ZipEngine& engine, const ZipMember& member,
                          const std::string& outputName) {
    return ExtractMember(engine, member, outputName, nullptr);
}

ZipError ZipTestMember(ZipEngine& engine, const ZipMember& member) {
    engine.lastError = 0;
    engine.computedCrc = 0;
    if (ZipError error = CheckMember(member)) return engine.lastError = error;
    try {
        if (ZipError error = DecodeMember(engine, member, nullptr)) return engine.lastError = error;
        return engine.lastError = CompareCrc(engine, member);
    } catch (const std::bad_alloc&) {
        return engine.lastError = kZipErrNotEnoughMemory;
    }
}

ZipError ZipExtract(ZipEngine& engine, const ZipPatternList& patterns) {
    ZipMemberList members;
    uint16_t saved = engine.options;
    ZipClearOption(engine, OptLoadComments);
    ZipReadDirectory(engine, members, patterns);
    engine.options = saved;
    if (engine.lastError != 0) return engine.lastError;

    const ZipCallbacks& callbacks = engine.callbacks;
    const bool keepPaths = ZipTestOption(engine, OptExtractPaths);
    CheckedDirectories checked;
    for (const ZipMember& member : members) {
        std::string outputName = OutputName(member.name, keepPaths);
        ZipError error;
        if (!StaysInside(OutputName(member.name, true))) {
            if (callbacks.onMemberStart) callbacks.onMemberStart(member.method, outputName);
            error = engine.lastError = kZipErrCannotCreate;
        } else {
            if (callbacks.onBeforeExtract && !callbacks.onBeforeExtract(member, outputName)) continue;
            if (callbacks.onMemberStart) callbacks.onMemberStart(member.method, outputName);
            error = ExtractMember(engine, member, outputName, &checked);
        }
        if (callbacks.onMemberExtracted && callbacks.onMemberExtracted(member, outputName, error)) {
            engine.lastError = 0;
        }
        if (engine.lastError != 0) break;
    }
    return engine.lastError;
}

}  // namespace zip
