// ZipAdd: the archive's members carried over, then the files the patterns find that it does
// not hold yet (see zip_rewrite.h for the decisions taken).
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "processor/zip/file_search.h"
#include "processor/zip/rewrite_naming.h"
#include "processor/zip/rewrite_transaction.h"
#include "processor/zip/zip_compress.h"
#include "processor/zip/zip_rewrite.h"

namespace zip {

namespace {

constexpr uint16_t kMadeByUnix20 = (3 << 8) | 20;
constexpr uint32_t kHostRegularFile = 0100000;

// The identities of the archive files the rewrite has open: the new archive and its source.
std::vector<dos::FileIdentity> ArchiveIdentities(EngineState& engine) {
    std::vector<dos::FileIdentity> identities;
    for (dos::File* open : {&engine.newArchive, &engine.archive}) {
        dos::FileIdentity identity;
        if (open->IsOpen() && open->Identity(&identity) == 0) identities.push_back(identity);
    }
    return identities;
}

// The files the patterns find that are not in the archive yet, compressed and appended.
ZipError AddNewFiles(EngineState& engine, Rewrite& rewrite, const ZipPatternList& patterns, ZipMemberList& members) {
    std::vector<FoundFile> files;
    if (ZipError error = FindFiles(engine, patterns, files)) return error;
    // The new archive and its ".!!!" source are never added, under whatever name (a hard link,
    // another drive mapping the same directory) the search meets them.
    const std::vector<dos::FileIdentity> archiveFiles = ArchiveIdentities(engine);
    std::unordered_set<std::string> present;
    for (const ZipMember& member : members) present.insert(ComparableName(member.name));
    members.reserve(members.size() + files.size());
    FoundFileOpener opener(engine, patterns);
    for (const FoundFile& found : files) {
        if (std::find(archiveFiles.begin(), archiveFiles.end(), found.identity) != archiveFiles.end()) continue;
        ZipMember member;
        member.name = StrippedName(engine, found.path);
        if (present.count(ComparableName(member.name))) continue;

        dos::File file;
        dos::FileVersion version;
        bool passedOver = false;
        if (ZipError error = opener.Open(found, &file, &version, &passedOver)) return error;
        if (passedOver) continue;
        member.uncompressedSize = static_cast<uint32_t>(std::min<uint64_t>(version.size, 0xFFFFFFFFu));
        member.method = MethodForMode(engine.compressionMode);
        if (engine.callbacks.onBeforeAdd && !engine.callbacks.onBeforeAdd(found.path, "", member)) continue;
        if (members.size() >= ZipCurrentWriteLimits().maxMembers) return kZipErrShortWrite;

        const uint64_t position = rewrite.NewArchivePosition();
        ZipError error = CompressMember(engine, member, file, version);
        member.versionMadeBy = kMadeByUnix20;
        member.commentLength = 0;
        member.comment.clear();
        member.diskNumberStart = 0;
        member.internalAttributes = engine.lastTextFlag;
        member.externalAttributes = ((kHostRegularFile | found.hostMode) << 16) | found.attributes;
        file.Close();
        const bool failed = error != 0;
        if ((error = AfterMemberAdded(engine, member, error)) != 0) return error;
        if (failed) {
            if ((error = rewrite.CutBackTo(position)) != 0) return error;
            continue;
        }
        present.insert(ComparableName(member.name));
        rewrite.NoteArchived(members.size(), version);
        members.push_back(std::move(member));
    }
    return 0;
}

}  // namespace

ZipError AddFiles(EngineState& engine, const ZipPatternList& patterns) {
    engine.options = static_cast<uint16_t>((engine.options | OptUpdating) & ~OptDeleting);
    return RunRewrite(engine, [&](Rewrite& rewrite, ZipMemberList& members) -> ZipError {
        if (engine.newArchiveFlag) {
            if (engine.callbacks.onArchiveHeader) engine.callbacks.onArchiveHeader(engine.archiveName, nullptr, 0);
            engine.archiveComment.clear();
        } else {
            if (ZipError error = ReadAllMembers(engine, members)) return error;
            for (ZipMember& member : members) {
                if (ZipError error = rewrite.CarryOver(member)) return error;
            }
        }
        return AddNewFiles(engine, rewrite, patterns, members);
    });
}

}  // namespace zip
