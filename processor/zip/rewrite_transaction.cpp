// The rewrite transaction (see rewrite_transaction.h).
#include "processor/zip/rewrite_transaction.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/dos/dos.h"
#include "processor/zip/name_encoding.h"
#include "processor/zip/rewrite_naming.h"
#include "processor/zip/rewrite_recovery.h"
#include "processor/zip/scratch_buffers.h"
#include "processor/zip/zip_compress.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// Takes a rewrite from renaming the archive to either a finished new one or the old one put back.
// RunRewrite sets the order: Start, the body that fills the member list, WriteDirectoryAndEnd,
// then Finish, with Abort after an error in any step past Start. The engine's two files are shared
// state: archive is the source, newArchive the target, whose current position gives each offset.
// CarryOver updates the flags and offset in the member record itself, because the directory is
// later written from the same records.
constexpr size_t kCopyBlock = 65536;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr size_t kEndRecordSize = kSignatureSize + kEndBodySize;  // 22

}  // namespace

Rewrite::Rewrite(EngineState& engine)
    : engine_(engine), copyName_(RewriteCopyName(engine.archiveName)), buffer_(kCopyBlock) {}

ZipError Rewrite::Start() {
    startedAt_ = dos::FileClockNow();
    engine_.archive.Close();
    // A copy is only ever deleted here when it holds nothing the archive lacks: a complete
    // copy beside an incomplete archive is an interrupted rewrite, and goes back first.
    bool restored = false;
    if (ZipError error = RecoverInterruptedRewrite(engine_.archiveName, &restored)) return error;
    // While this flag is set, WriteDirectoryAndEnd leaves out the archive comment; a restored
    // archive is an old one, so its comment has to be carried over.
    if (restored) engine_.newArchiveFlag = false;
    RemoveFile(copyName_);
    if (dos::Error error = dos::RenameFile(engine_.archiveName, copyName_)) {
        // The archive still has its own name, so it is reopened as the source; the rename's error
        // is the one reported.
        dos::OpenFile(engine_.archiveName, dos::Access::kRead, &engine_.archive);
        return error;
    }
    if (dos::Error error = dos::OpenFile(copyName_, dos::Access::kRead, &engine_.archive)) {
        // The archive now exists only under the copy's name. RunRewrite doesn't call Abort when
        // Start fails, so Start has to undo the rename itself.
        Abort();
        return error;
    }
    if (dos::Error error = dos::CreateFile(engine_.archiveName, dos::kAttrArchive, &engine_.newArchive)) {
        Abort();
        return error;
    }
    engine_.endRecordPosition.reset();
    return 0;
}

// Copies from the source's current position to the target's; 150000 bytes go as 65536, 65536 and
// 18928. A source that ends early is an error.
ZipError Rewrite::Copy(uint64_t size) {
    while (size > 0) {
        size_t piece = static_cast<size_t>(std::min<uint64_t>(size, buffer_.size()));
        if (dos::Error error = engine_.archive.ReadExact(buffer_.data(), piece)) return error;
        if (dos::Error error = engine_.newArchive.Write(buffer_.data(), piece)) return error;
        size -= piece;
    }
    return 0;
}

ZipError Rewrite::CarryOver(ZipMember& member) {
    uint8_t local[kLocalHeaderSize];
    if (dos::Error error = engine_.archive.Seek(member.localHeaderOffset, dos::SeekFrom::kStart)) return error;
    if (dos::Error error = engine_.archive.ReadExact(local, sizeof local)) return error;
    if (std::memcmp(local, kLocalSignature, kSignatureSize) != 0) return kZipErrCorrupt;
    // The lengths come from the local header because its extra field may differ from the central
    // one; they lead to the start of the data.
    const LocalHeader old = LoadLocalBody(local + kSignatureSize);
    std::vector<uint8_t> localExtra(old.extraLength);
    if (dos::Error error = engine_.archive.Seek(old.nameLength, dos::SeekFrom::kCurrent)) return error;
    if (!localExtra.empty()) {
        if (dos::Error error = engine_.archive.ReadExact(localExtra.data(), localExtra.size())) return error;
    }

    const uint64_t position = NewArchivePosition();
    const uint64_t end = position + kLocalHeaderSize + member.name.size() + localExtra.size() + member.compressedSize;
    // Checked before any byte of this member is written.
    if (end > ZipCurrentWriteLimits().maxArchiveBytes) return kZipErrShortWrite;

    // A name read from the OEM code page is written back as the UTF-8 it was read as.
    member.flags = static_cast<uint16_t>((member.flags & ~kFlagDataDescriptor) | NameFlag(member.name));
    member.localHeaderOffset = static_cast<uint32_t>(position);
    // A separate record takes the local extra length, so the member keeps its central values.
    ZipMember header = member;
    header.nameLength = static_cast<uint16_t>(member.name.size());
    header.extraLength = old.extraLength;
    std::vector<uint8_t> bytes(kLocalHeaderSize);
    std::memcpy(bytes.data(), kLocalSignature, kSignatureSize);
    StoreLocalBody(header, bytes.data() + kSignatureSize);
    bytes.insert(bytes.end(), member.name.begin(), member.name.end());
    bytes.insert(bytes.end(), localExtra.begin(), localExtra.end());
    if (dos::Error error = engine_.newArchive.Write(bytes.data(), bytes.size())) return error;
    return Copy(member.compressedSize);
}

ZipError Rewrite::WriteDirectoryAndEnd(const ZipMemberList& members) {
    if (members.size() > ZipCurrentWriteLimits().maxMembers) return kZipErrShortWrite;
    const uint64_t directoryOffset = NewArchivePosition();
    std::vector<uint8_t> out;
    out.reserve(kCopyBlock + 4096);
    // Counted apart from the buffer, which is emptied at each flush.
    uint64_t directorySize = 0;
    // Writes the buffer once it holds 64 KB, or whatever is left when forced.
    auto flushIfFull = [&](bool force) -> dos::Error {
        if (out.empty() || (!force && out.size() < kCopyBlock)) return 0;
        dos::Error error = engine_.newArchive.Write(out.data(), out.size());
        out.clear();
        return error;
    };
    for (const ZipMember& member : members) {
        ZipMember entry = member;
        entry.nameLength = static_cast<uint16_t>(member.name.size());
        entry.extraLength = static_cast<uint16_t>(member.extra.size());
        entry.commentLength = static_cast<uint16_t>(member.comment.size());
        size_t at = out.size();
        out.resize(at + kCentralHeaderSize);
        std::memcpy(out.data() + at, kCentralSignature, kSignatureSize);
        StoreCentralBody(entry, out.data() + at + kSignatureSize);
        // Replaced one for one, so the name length stored above still holds.
        for (char c : member.name) out.push_back(static_cast<uint8_t>(c == '\\' ? '/' : c));
        out.insert(out.end(), member.extra.begin(), member.extra.end());
        out.insert(out.end(), member.comment.begin(), member.comment.end());
        directorySize += kCentralHeaderSize + member.name.size() + member.extra.size() + member.comment.size();
        if (dos::Error error = flushIfFull(false)) return error;
    }
    const std::vector<uint8_t> noComment;
    const std::vector<uint8_t>& comment = engine_.newArchiveFlag ? noComment : engine_.archiveComment;
    if (directoryOffset + directorySize + kEndRecordSize + comment.size() > ZipCurrentWriteLimits().maxArchiveBytes) {
        return kZipErrShortWrite;
    }
    ZipEndRecord end;
    end.entriesOnDisk = end.entriesTotal = static_cast<uint16_t>(members.size());
    end.directorySize = static_cast<uint32_t>(directorySize);
    end.directoryOffset = static_cast<uint32_t>(directoryOffset);
    end.commentLength = static_cast<uint16_t>(comment.size());
    size_t at = out.size();
    out.resize(at + kEndRecordSize);
    std::memcpy(out.data() + at, kEndSignature, kSignatureSize);
    StoreEndBody(end, out.data() + at + kSignatureSize);
    out.insert(out.end(), comment.begin(), comment.end());
    return flushIfFull(true);
}

// The indexes in archived_ refer to this list, so it must keep the order it had when NoteArchived
// was called.
ZipError Rewrite::Finish(const ZipMemberList& members) {
    // The new archive reaches the disk before the only other copy goes.
    if (dos::Error error = engine_.newArchive.Flush()) return error;
    if (dos::Error error = engine_.newArchive.Close()) return error;
    engine_.archive.Close();
    RemoveFile(copyName_);
    engine_.endRecordPosition.reset();
    engine_.newArchiveFlag = false;
    if (engine_.callbacks.onFileArchived) {
        for (const auto& [index, version] : archived_) engine_.callbacks.onFileArchived(members[index].name, version);
    }
    // If this fails, RunRewrite still calls Abort, which finds no copy and just tries to open the
    // new archive again.
    return dos::OpenFile(engine_.archiveName, dos::Access::kRead, &engine_.archive);
}

void Rewrite::Abort() {
    // Both files are closed first, since one is about to be replaced and the other renamed.
    engine_.newArchive.Close();
    engine_.archive.Close();
    // Without the copy there is nothing to put back (the rewrite had already finished).
    if (dos::Exists(copyName_, dos::Existence::kAnyEntry) && dos::ReplaceFile(copyName_, engine_.archiveName) != 0) {
        // When the one-step replacement fails, the partial new archive is deleted to free the name
        // for a plain rename.
        RemoveFile(engine_.archiveName);
        dos::RenameFile(copyName_, engine_.archiveName);
    }
    engine_.endRecordPosition.reset();
    dos::OpenFile(engine_.archiveName, dos::Access::kRead, &engine_.archive);
}

ZipError ReadAllMembers(EngineState& engine, ZipMemberList& members) {
    const uint16_t saved = engine.options;
    // Extra fields and comments are asked for whatever the caller's options, because
    // WriteDirectoryAndEnd writes back what the records hold; anything not loaded would be lost
    // from the new directory.
    engine.options |= OptKeepExtra | OptLoadComments;
    const ZipError error = ReadDirectory(engine, members, {});
    engine.options = saved;
    return error;
}

// The callback is also told of success (error 0). Its true result clears 99 or 164, but 100 and
// 163 and those between them stand; without a callback the error passes through unchanged.
ZipError AfterMemberAdded(EngineState& engine, const ZipMember& member, ZipError error) {
    if (engine.callbacks.onMemberAdded &&
        engine.callbacks.onMemberAdded(member, Backslashed(member.name), error) && (error < 100 || error > 163)) {
        return 0;
    }
    return error;
}

ZipError RunRewrite(EngineState& engine, const RewriteBody& body) {
    ScratchScope reuseBuffers;  // the encoders' buffers serve every member of this rewrite
    Rewrite rewrite(engine);
    if (ZipError error = rewrite.Start()) return error;
    ZipError error = 0;
    try {
        ZipMemberList members;
        error = body(rewrite, members);
        if (error == 0) error = rewrite.WriteDirectoryAndEnd(members);
        if (error == 0) error = rewrite.Finish(members);
    } catch (const std::bad_alloc&) {
        // Turned into an ordinary error so that the Abort below still puts the old archive back.
        error = kZipErrNotEnoughMemory;
    }
    if (error != 0) rewrite.Abort();
    return error;
}

}  // namespace zip
