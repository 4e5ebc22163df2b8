// RemoveArchivedFiles: deleting the loose files the archive provably holds.
//
// A file is deleted only when the archive's member of the same name holds its current
// content: either the file still has the version (identity, size, nanosecond modification and
// change times) it had when this run's engine compressed it into that member, or its size and
// CRC-32, read now, are the member's (intzip_content.h). So a file changed while or after it
// was archived, a file an older archive holds in another version, and a file the engine skipped
// (too large, a case twin, a link) all stay on disk; so does a name that became a link, FIFO,
// socket or device since the walk (it is never opened or followed). Hidden and system files are
// never archived and never considered.
//
// Decisions:
// - The tree is walked through held directories (dos::HeldDirectory): each directory is listed
//   once, and a file is examined, opened and deleted by its name in it. A file whose version
//   the engine recorded is neither read nor examined by the walk (it was archived, so it is no
//   hidden or system file); it is examined once more, right before it is deleted.
// - A file is deleted whatever its attributes, without clearing them first: the removal
//   decided to delete that very file, and clearing them would also change them for the file's
//   other hard links.
#include "processor/zip/driver/intzip_removal.h"

#include <unordered_map>
#include <vector>

#include "platform/dos/held_directory.h"
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_callbacks.h"
#include "processor/zip/driver/intzip_content.h"
#include "processor/zip/driver/intzip_state.h"
#include "processor/zip/driver/intzip_tree.h"

namespace intzip {

namespace {

// What the archive holds under a member name.
struct MemberContent {
    uint32_t size = 0;
    uint32_t crc = 0;
};

struct LooseFile {
    size_t directory = 0;  // index of its directory in the walk
    std::string name;      // host name in that directory
    std::string key;       // comparable name relative to the tree's root
    const dos::FileVersion* archived = nullptr;  // the version the engine recorded, if any
};

struct Walk {
    std::vector<std::string> directories;  // full DOS paths, in walk order
    std::vector<LooseFile> files;
};

// The files of one directory of the walk that the archive may hold.
void CollectFiles(const HeldTreeDirectory& directory, const std::unordered_map<std::string, MemberContent>& members,
                  const dos::FileIdentity& archive, Walk& walk) {
    DriverState& driver = Driver();
    const size_t index = walk.directories.size();
    walk.directories.push_back(directory.path);
    for (const dos::HeldDirectory::Entry& entry : directory.entries) {
        // Case twins and names no DOS path can name are system entries: never archived.
        if (entry.directory || entry.caseCollision || entry.name.find('\\') != std::string::npos) continue;
        LooseFile file{index, entry.name, ComparableName(RelativeName(directory, entry.name))};
        const auto archived = driver.archivedVersions.find(file.key);
        if (archived != driver.archivedVersions.end() && members.count(file.key)) {
            file.archived = &archived->second;
        } else {
            uint8_t attributes = 0;
            dos::FileVersion version;
            if (directory.held.Examine(entry.name, &attributes, &version) != 0) continue;
            if (attributes & (dos::kAttrHidden | dos::kAttrSystem)) continue;
            if (version.identity == archive) continue;
        }
        walk.files.push_back(std::move(file));
    }
}

// Whether the archive holds the file's current content: its version unchanged since the engine
// archived it, or (read now) the member's size and CRC-32.
bool ArchiveHolds(const dos::HeldDirectory& held, const LooseFile& file,
                  const std::unordered_map<std::string, MemberContent>& members, const dos::FileIdentity& archive) {
    if (Driver().skippedFiles.count(file.key)) return false;
    const auto member = members.find(file.key);
    if (member == members.end()) return false;
    if (file.archived) {
        dos::FileVersion now;
        if (held.Version(file.name, &now) != 0) return false;
        if (now == *file.archived) return true;
        // Changed since: a file to compare like any other, if it still is one to consider.
        uint8_t attributes = 0;
        if (held.Examine(file.name, &attributes, &now) != 0) return false;
        if (attributes & (dos::kAttrHidden | dos::kAttrSystem)) return false;
    }
    dos::File opened;
    dos::FileVersion version;
    if (held.OpenFile(file.name, &opened, &version) != 0 || version.identity == archive) return false;
    return OpenFileHolds(opened, version.size, member->second.size, member->second.crc);
}

}  // namespace

void RemoveArchivedFiles(const std::string& archiveName) {
    const std::string current = CurrentDirectory();
    if (current.size() <= 3) {
        textui::ShowErrorBox(" Error! ", "Attempt made to delete all files.  Request ignored.");
        textui::ExitWithCode(1);
    }
    DriverState& driver = Driver();

    std::unordered_map<std::string, MemberContent> members;
    {
        zip::ZipMemberList list;
        if (ReadMembersQuietly(list) != 0) return;  // nothing provably held
        members.reserve(list.size());
        for (const zip::ZipMember& member : list) {
            members.emplace(ComparableName(member.name), MemberContent{member.uncompressedSize, member.crc});
        }
    }

    dos::FileIdentity archive;
    {
        dos::File file;
        if (dos::OpenFile(archiveName, dos::Access::kRead, &file) != 0 || file.Identity(&archive) != 0) return;
    }

    Walk walk;
    WalkHeldTree([&](const HeldTreeDirectory& directory) { CollectFiles(directory, members, archive, walk); });

    driver.counters.removeTotal = static_cast<uint32_t>(walk.files.size());
    driver.counters.filesDone = 0;
    textui::PrepareProgressScreen("Moving files.  Please wait.", true);
    dos::HeldDirectory held;
    size_t heldIndex = walk.directories.size();
    for (const LooseFile& file : walk.files) {
        if (file.directory != heldIndex) {
            heldIndex = file.directory;
            held.Open(walk.directories[heldIndex]);
        }
        if (held.IsOpen() && ArchiveHolds(held, file, members, archive)) {
            textui::WriteText("Moving : " + walk.directories[file.directory] + "\\" + file.name + "\r\n");
            held.DeleteEntry(file.name);
        }
        ++driver.counters.filesDone;
        textui::ShowPercentComplete(3, driver.counters);
    }
}

}  // namespace intzip
