// Reading the central directory (ZipReadDirectory).
//
// The end record gives the directory's offset and the archive comment; then each central
// header is read in turn until the end signature. The directory is read through a 4096-byte
// buffer, so an archive of thousands of members costs a few reads rather than several per
// member. Names are kept whole. A record with neither the central nor the end signature is
// 9964; a directory that ends before its end record fails with the read error.
#include <algorithm>
#include <cstring>
#include <new>

#include "processor/zip/engine_state.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// Sequential reads from the archive through a buffer.
class DirectoryReader {
public:
    explicit DirectoryReader(dos::File& file) : file_(file) {}

    dos::Error Read(void* out, size_t size) {
        auto* target = static_cast<uint8_t*>(out);
        while (size > 0) {
            if (position_ == count_) {
                if (dos::Error error = Fill()) return error;
            }
            size_t piece = std::min(size, count_ - position_);
            if (target != nullptr) {
                std::memcpy(target, buffer_ + position_, piece);
                target += piece;
            }
            position_ += piece;
            size -= piece;
        }
        return 0;
    }

    dos::Error Skip(size_t size) { return Read(nullptr, size); }

private:
    dos::Error Fill() {
        size_t got = 0;
        if (dos::Error error = file_.Read(buffer_, sizeof buffer_, &got)) return error;
        if (got == 0) return dos::kErrShortRead;
        count_ = got;
        position_ = 0;
        return 0;
    }

    dos::File& file_;
    uint8_t buffer_[4096];
    size_t count_ = 0;
    size_t position_ = 0;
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
    if (dos::Error error =
            engine.archive.Seek(engine.endRecord.directoryOffset, dos::SeekFrom::kStart)) {
        return error;
    }
    DirectoryReader reader(engine.archive);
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
