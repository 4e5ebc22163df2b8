// Reading the central directory (ZipReadDirectory).
//
// The end record gives the directory's offset and the archive comment; then each central
// header is read in turn until the end signature. The directory is read through the
// archive's 64 KiB window, so an archive of thousands of members costs a few reads rather than
// several per member. Names are kept whole. A record with neither the central nor the end signature is
// 9964; a directory that ends before its end record fails with the read error.
#include <cstring>
#include <new>

#include "processor/zip/archive_window.h"
#include "processor/zip/engine_state.h"
#include "processor/zip/name_encoding.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// Sequential reads from the archive through its read window, from a given offset.
class DirectoryReader {
public:
    DirectoryReader(ArchiveWindow& window, uint64_t offset) : window_(window), offset_(offset) {}

    dos::Error Read(void* out, size_t size) {
        if (dos::Error error = window_.Read(offset_, out, size)) return error;
        offset_ += size;
        return 0;
    }

    dos::Error Skip(size_t size) {
        offset_ += size;
        return 0;
    }

private:
    ArchiveWindow& window_;
    uint64_t offset_;
};

ZipError ReadEndRecord(EngineState& engine, std::vector<uint8_t>& comment) {
    if (ZipError error = LocateEndRecord(engine)) return error;
    uint8_t body[kEndBodySize];
    if (dos::Error error = engine.archive.ReadExact(body, sizeof body)) return error;
    engine.endRecord = LoadEndBody(body);
    comment.resize(engine.endRecord.commentLength);
    if (!comment.empty()) {
        // A comment cut short by the end of the file keeps what is there.
        size_t got = 0;
        if (dos::Error error = engine.archive.Read(comment.data(), comment.size(), &got))
            return error;
        comment.resize(got);
    }
    return 0;
}

ZipError ReadEntries(EngineState& engine, ZipMemberList& members, const ZipPatternList& patterns) {
    ArchiveWindow window(engine.archive);
    DirectoryReader reader(window, engine.endRecord.directoryOffset);
    const bool keepExtra = HasOption(engine, OptKeepExtra);
    const bool keepComment = HasOption(engine, OptLoadComments);
    for (;;) {
        uint8_t signature[kSignatureSize];
        if (dos::Error error = reader.Read(signature, sizeof signature)) return error;
        if (std::memcmp(signature, kEndSignature, kSignatureSize) == 0) return 0;
        if (std::memcmp(signature, kCentralSignature, kSignatureSize) != 0) return kZipErrCorrupt;

        uint8_t body[kCentralBodySize];
        if (dos::Error error = reader.Read(body, sizeof body)) return error;
        ZipMember member;
        LoadCentralBody(body, &member);
        member.name.resize(member.nameLength);
        if (dos::Error error = reader.Read(member.name.data(), member.name.size())) return error;
        if (keepExtra) {
            member.extra.resize(member.extraLength);
            if (dos::Error error = reader.Read(member.extra.data(), member.extra.size()))
                return error;
        } else if (dos::Error error = reader.Skip(member.extraLength)) {
            return error;
        }
        if (keepComment) {
            member.comment.resize(member.commentLength);
            if (dos::Error error = reader.Read(member.comment.data(), member.comment.size()))
                return error;
        } else if (dos::Error error = reader.Skip(member.commentLength)) {
            return error;
        }
        DecodeStoredName(member);
        if (ZipMatchPatterns(member.name, patterns)) members.push_back(std::move(member));
    }
}

}  // namespace

ZipError ReadDirectory(EngineState& engine, ZipMemberList& members, const ZipPatternList& patterns) {
    if (!engine.archive.IsOpen()) return dos::kErrInvalidHandle;
    try {
        std::vector<uint8_t> comment;
        if (ZipError error = ReadEndRecord(engine, comment)) return error;
        if (engine.callbacks.onArchiveHeader) {
            bool pass = HasOption(engine, OptPassComment);
            engine.callbacks.onArchiveHeader(engine.archiveName, pass ? comment.data() : nullptr,
                                             pass ? comment.size() : 0);
        }
        if (HasOption(engine, OptKeepExtra)) engine.archiveComment = std::move(comment);
        else engine.archiveComment.clear();

        if (ZipError error = ReadEntries(engine, members, patterns)) return error;
        return members.empty() ? kZipErrNothingSelected : 0;
    } catch (const std::bad_alloc&) {
        return kZipErrNotEnoughMemory;
    }
}

}  // namespace zip
