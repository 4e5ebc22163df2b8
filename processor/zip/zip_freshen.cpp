// ZipFreshen: every member refreshed from its disk file when that file exists and OnBeforeAdd
// agrees, otherwise carried over (see zip_rewrite.h for the decisions taken).
#include "processor/zip/file_search.h"
#include "processor/zip/member_name.h"
#include "processor/zip/rewrite_naming.h"
#include "processor/zip/rewrite_transaction.h"
#include "processor/zip/zip_compress.h"
#include "processor/zip/zip_rewrite.h"

namespace zip {

namespace {

// Open errors that leave the member carried over: file or path not found, access denied,
// invalid drive. Any other stops the rewrite.
bool LeavesMemberAsItIs(dos::Error openError) {
    return openError == 2 || openError == 3 || openError == 5 || openError == 15;
}

// Refreshes `member` from its disk file when that file can be opened and OnBeforeAdd agrees;
// `*refreshed` says whether it was, `*version` then the file's version as it was opened. A
// member whose refresh failed and was excused is left for carrying over.
ZipError TryRefresh(EngineState& engine, Rewrite& rewrite, ZipMember& member, bool* refreshed,
                    dos::FileVersion* version) {
    *refreshed = false;
    if (!UsableOnHost(member)) return 0;
    const std::string diskName = Backslashed(member.name);
    dos::File file;
    bool passedOver = false;
    if (ZipError openError = OpenFileToArchive(engine, diskName, &file, version, &passedOver)) {
        return LeavesMemberAsItIs(openError) ? 0 : openError;
    }
    if (passedOver) return 0;
    if (!engine.callbacks.onBeforeAdd) return 0;
    // The caller is told the method this refresh is about to use, not the old member's.
    ZipMember candidate = member;
    candidate.method = MethodForMode(engine.compressionMode);
    if (!engine.callbacks.onBeforeAdd(diskName, diskName, candidate)) return 0;

    const uint64_t position = rewrite.NewArchivePosition();
    ZipError error = CompressMember(engine, candidate, file, *version);
    file.Close();
    const bool failed = error != 0;
    if ((error = AfterMemberAdded(engine, candidate, error)) != 0) return error;
    if (failed) return rewrite.CutBackTo(position);
    member = std::move(candidate);
    *refreshed = true;
    return 0;
}

}  // namespace

ZipError FreshenMembers(EngineState& engine) {
    engine.options = static_cast<uint16_t>((engine.options | OptUpdating) & ~OptDeleting);
    return RunRewrite(engine, [&](Rewrite& rewrite, ZipMemberList& members) -> ZipError {
        if (engine.newArchiveFlag) {
            if (engine.callbacks.onArchiveHeader) engine.callbacks.onArchiveHeader(engine.archiveName, nullptr, 0);
            engine.archiveComment.clear();
            return 0;
        }
        if (ZipError error = ReadAllMembers(engine, members)) return error;
        for (size_t index = 0; index < members.size(); ++index) {
            ZipMember& member = members[index];
            bool refreshed = false;
            dos::FileVersion version;
            if (ZipError error = TryRefresh(engine, rewrite, member, &refreshed, &version)) return error;
            if (refreshed) {
                rewrite.NoteArchived(index, version);
            } else if (ZipError error = rewrite.CarryOver(member)) {
                return error;
            }
        }
        return 0;
    });
}

}  // namespace zip
