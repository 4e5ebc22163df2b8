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
// - The tree is walked through held directories (dos::HeldDirectory) twice: once to count the
//   files to consider for the percentage, once to decide and delete, so nothing is kept per
//   file. A file is examined, opened and deleted by its name in its directory. A file whose
//   version the engine recorded is not examined to be counted (it was archived, so it is no
//   hidden or system file); it is examined once, right before it is deleted.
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

// What the removal knows of the archive and of this run's engine.
struct ArchiveFacts {
    std::unordered_map<std::string, MemberContent> members;  // by comparable name
    dos::FileIdentity archive;
};

// A file entry of the walk the archive may hold: `*archived` then the version the engine
// recorded for it (or nullptr), `*key` its comparable name.
bool IsCandidate(const HeldTreeDirectory& directory, const dos::HeldDirectory::Entry& entry, const ArchiveFacts& facts,
                 std::string* key, const dos::FileVersion** archived) {
    // Case twins and names no DOS path can name are system entries: never archived.
    if (entry.directory || entry.caseCollision || entry.name.find('\\') != std::string::npos) return false;
    *key = ComparableName(RelativeName(directory, entry.name));
    const auto& versions = Driver().archivedVersions;
    const auto recorded = versions.find(*key);
    *archived = nullptr;
    if (recorded != versions.end() && facts.members.count(*key)) {
        *archived = &recorded->second;
        return true;
    }
    uint8_t attributes = 0;
    dos::FileVersion version;
    if (directory.held.Examine(entry.name, &attributes, &version) != 0) return false;
    return !(attributes & (dos::kAttrHidden | dos::kAttrSystem)) && version.identity != facts.archive;
}

// Whether the archive holds the candidate's current content: its version unchanged since the
// engine archived it, or (read now) the member's size and CRC-32.
bool ArchiveHolds(const dos::HeldDirectory& directory, const std::string& name, const std::string& key,
                  const dos::FileVersion* archived, const ArchiveFacts& facts) {
    if (Driver().skippedFiles.count(key)) return false;
    const auto member = facts.members.find(key);
    if (member == facts.members.end()) return false;
    if (archived) {
        dos::FileVersion now;
        if (directory.Version(name, &now) != 0) return false;
        if (now == *archived) return true;
        // Changed since: a file to compare like any other, if it still is one to consider.
        uint8_t attributes = 0;
        if (directory.Examine(name, &attributes, &now) != 0) return false;
        if (attributes & (dos::kAttrHidden | dos::kAttrSystem)) return false;
    }
    dos::File opened;
    dos::FileVersion version;
    if (directory.OpenFile(name, &opened, &version) != 0 || version.identity == facts.archive) return false;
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

    ArchiveFacts facts;
    {
        zip::ZipMemberList list;
        if (ReadMembersQuietly(list) != 0) return;  // nothing provably held
        facts.members.reserve(list.size());
        for (const zip::ZipMember& member : list) {
            facts.members.emplace(ComparableName(member.name), MemberContent{member.uncompressedSize, member.crc});
        }
    }
    {
        dos::File file;
        if (dos::OpenFile(archiveName, dos::Access::kRead, &file) != 0 || file.Identity(&facts.archive) != 0) return;
    }

    // A first walk counts the candidates for the percentage; the second decides and deletes.
    std::string key;
    const dos::FileVersion* archived = nullptr;
    uint32_t total = 0;
    WalkHeldTree([&](const HeldTreeDirectory& directory) {
        for (const dos::HeldDirectory::Entry& entry : directory.entries) {
            if (IsCandidate(directory, entry, facts, &key, &archived)) ++total;
        }
    });
    driver.counters.removeTotal = total;
    driver.counters.filesDone = 0;
    textui::PrepareProgressScreen("Moving files.  Please wait.", true);
    WalkHeldTree([&](const HeldTreeDirectory& directory) {
        for (const dos::HeldDirectory::Entry& entry : directory.entries) {
            if (!IsCandidate(directory, entry, facts, &key, &archived)) continue;
            if (ArchiveHolds(directory.held, entry.name, key, archived, facts)) {
                textui::WriteText("Moving : " + directory.path + "\\" + entry.name + "\r\n");
                directory.held.DeleteEntry(entry.name);
            }
            ++driver.counters.filesDone;
            textui::ShowPercentComplete(3, driver.counters);
        }
    });
}

}  // namespace intzip
