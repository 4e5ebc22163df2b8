// RemoveArchivedFiles: deleting the loose files the archive provably holds.
//
// A file is deleted only when the archive's member of the same name holds its current
// content: its size and CRC-32, read now, are the member's (intzip_content.h). So a file
// changed while or after it was archived, a file an older archive holds in another version,
// and a file the engine skipped (too large, a case twin, a link) all stay on disk; so does a
// name that became a link, FIFO, socket or device since the walk (it is never opened). Hidden
// and system files are never archived and never considered.
#include "processor/zip/driver/intzip_removal.h"

#include <unordered_map>

#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_callbacks.h"
#include "processor/zip/driver/intzip_content.h"
#include "processor/zip/driver/intzip_state.h"
#include "processor/zip/driver/intzip_tree.h"

namespace intzip {

namespace {

struct LooseFile {
    std::string relative;   // for opening and deleting
    std::string shown;      // directory + "\" + name, as the progress line shows it
    uint8_t attributes = 0;
};

bool ArchiveHolds(const LooseFile& file, const std::unordered_map<std::string, zip::ZipMember>& members) {
    DriverState& driver = Driver();
    const std::string key = ComparableName(file.relative);
    if (driver.skippedFiles.count(key)) return false;
    const auto member = members.find(key);
    if (member == members.end()) return false;
    return SameContentAsMember(file.relative, member->second);
}

}  // namespace

void RemoveArchivedFiles(const std::string& archiveName) {
    const std::string current = CurrentDirectory();
    if (current.size() <= 3) {
        textui::ShowErrorBox(" Error! ", "Attempt made to delete all files.  Request ignored.");
        textui::ExitWithCode(1);
    }
    DriverState& driver = Driver();

    std::unordered_map<std::string, zip::ZipMember> members;
    zip::ZipMemberList list;
    if (ReadMembersQuietly(list) != 0) return;  // nothing provably held
    for (zip::ZipMember& member : list) members.emplace(ComparableName(member.name), std::move(member));
    zip::ZipFreeMembers(list);

    dos::FileIdentity archive;
    {
        dos::File file;
        if (dos::OpenFile(archiveName, dos::Access::kRead, &file) != 0 || file.Identity(&archive) != 0) return;
    }

    std::vector<LooseFile> files;
    WalkTree([&](const TreeDirectory& directory) {
        for (const dos::FindData& found : directory.files) {
            if (found.attributes & (dos::kAttrHidden | dos::kAttrSystem)) continue;
            if (found.identity == archive) continue;
            files.push_back({RelativeName(directory, found.name), directory.path + "\\" + found.name,
                             found.attributes});
        }
    });

    driver.counters.removeTotal = static_cast<uint32_t>(files.size());
    driver.counters.filesDone = 0;
    textui::PrepareProgressScreen("Moving files.  Please wait.", true);
    for (const LooseFile& file : files) {
        if (ArchiveHolds(file, members)) {
            textui::WriteText("Moving : " + file.shown + "\r\n");
            if (file.attributes != 0) dos::SetAttributes(file.relative, 0);
            dos::DeleteFile(file.relative);
        }
        ++driver.counters.filesDone;
        textui::ShowPercentComplete(3, driver.counters);
    }
}

}  // namespace intzip
