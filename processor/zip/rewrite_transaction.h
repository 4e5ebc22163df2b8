// One archive rewrite as a transaction: the archive is renamed to its ".!!!" copy, read from
// there as the source, and written anew under its own name; members are carried over, the
// verbs (zip_add.cpp, zip_freshen.cpp, zip_delete.cpp) write or drop others, and the central
// directory and end record follow. Finish makes the new archive durable before the copy goes;
// Abort puts the copy back in one atomic step, so a failed rewrite leaves the archive byte for
// byte as it was and no ".!!!" behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "processor/zip/engine_state.h"

namespace zip {

// One rewrite: the source (the ".!!!" copy, open as the engine's archive) and the new archive.
class Rewrite {
public:
    explicit Rewrite(EngineState& engine);

    // Puts an interrupted rewrite right, renames the archive to its copy, opens the copy as
    // the source and creates the new archive.
    ZipError Start();
    // Copies one member from the source as it is (its local extra field kept, a data
    // descriptor dropped) and sets its new local-header offset.
    ZipError CarryOver(ZipMember& member);
    // The central directory and the end record (with the old archive's comment).
    ZipError WriteDirectoryAndEnd(const ZipMemberList& members);
    // Flushes and closes the new archive, deletes the copy, reopens the archive for reading and
    // tells OnFileArchived what was noted of `members` (the new central directory's).
    ZipError Finish(const ZipMemberList& members);
    // Puts the copy back under the archive's name and reopens it.
    void Abort();

    // Member `index` of the body's list was compressed from a disk file of this version; told
    // to OnFileArchived once the rewrite has reached the disk, when the version had settled
    // before the rewrite began.
    void NoteArchived(size_t index, const dos::FileVersion& version) {
        if (dos::VersionSettledBefore(version, startedAt_)) archived_.emplace_back(index, version);
    }

    // Cuts the new archive back to `position` (a member that failed and was excused).
    ZipError CutBackTo(uint64_t position) {
        if (dos::Error error = engine_.newArchive.Seek(static_cast<int64_t>(position), dos::SeekFrom::kStart)) {
            return error;
        }
        return engine_.newArchive.Truncate();
    }
    uint64_t NewArchivePosition() {
        uint64_t position = 0;
        engine_.newArchive.Tell(&position);
        return position;
    }

private:
    ZipError Copy(uint64_t size);

    EngineState& engine_;
    std::string copyName_;
    std::vector<uint8_t> buffer_;
    int64_t startedAt_ = 0;  // the file clock before anything was searched or read
    std::vector<std::pair<size_t, dos::FileVersion>> archived_;  // by index in the body's list
};

// The body of a rewrite: writes the members (carried over, refreshed, added) and returns their
// records in the order of the new central directory.
using RewriteBody = std::function<ZipError(Rewrite& rewrite, ZipMemberList& members)>;

// Runs one rewrite: start, the body, the central directory and the finish; any error, a lack
// of memory included, aborts.
ZipError RunRewrite(EngineState& engine, const RewriteBody& body);

// Reads every member of the source, extra fields and comments included.
ZipError ReadAllMembers(EngineState& engine, ZipMemberList& members);

// Calls OnMemberAdded, which may excuse an error below 100 or above 163; the error left.
ZipError AfterMemberAdded(EngineState& engine, const ZipMember& member, ZipError error);

}  // namespace zip
