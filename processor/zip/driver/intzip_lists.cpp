// The driver's update-mode lists: the old-file list (the archive's members), the new-file list
// (the files of the tree) and the deletion of the members the deleted-file list names.
//
// Decisions of this driver:
// - List lines are DOS paths of at most 255 characters. A member name longer than that is left
//   out of the old-file list (a list reader would cut it, and the cut name could name another
//   member), so such a member is never taken for deleted.
// - New-file lines keep the case the files have on disk, which is the case the engine gives
//   their member names, so that an unchanged tree lists the same lines twice.
// - A line of the deleted-file list is a member name taken literally, not a pattern: the
//   pattern made from it must not catch any member but the one it names (a name without
//   extension must not take "NAME.*", a name holding '?' not its look-alikes). A line whose
//   pattern would catch another member is left out, so that member stays.
#include <string>
#include <vector>

#include "platform/dos/text_lines.h"
#include "processor/archivers/list_files.h"
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_driver.h"
#include "processor/zip/driver/intzip_failures.h"
#include "processor/zip/driver/intzip_state.h"
#include "processor/zip/driver/intzip_tree.h"

namespace intzip {

namespace {

constexpr size_t kMaxLine = 255;

std::string ArchiveFile(const core::RunContext& context) { return context.archivePath + ".ZIP"; }

// The lines of the deleted-file list, each without its line end.
std::vector<std::string> ReadDeletedFileList(const core::RunContext& context) {
    std::vector<std::string> lines;
    dos::File file;
    if (dos::OpenFile(context.programBase + ".DFL", dos::Access::kRead, &file) != 0) return lines;
    dos::TextLineReader reader(file);
    std::string line;
    bool got = false;
    while (reader.ReadLine(&line, &got) == 0 && got) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// True when the literal pattern of `line` catches no member but the one named `line`.
bool CatchesOnlyItself(const std::string& line, const zip::ZipMemberList& members) {
    zip::ZipPatternList single;
    if (!zip::ZipAddPattern(line, single, false)) return false;
    for (const zip::ZipMember& member : members) {
        if (member.name != line && zip::ZipMatchPatterns(member.name, single)) return false;
    }
    return true;
}

}  // namespace

void IntZipListArchive(core::RunContext& context) {
    zip::ZipEngine& engine = Driver().engine;
    if (zip::ZipError error = zip::ZipOpen(engine, ArchiveFile(context))) {
        FailOperation(context, WithNumber("Error opening ZIP file.  Error Number = ", error), FailureEnd::kListMessage);
    }
    textui::PrepareProgressScreen("Creating file lists.  Please wait!", false);
    zip::ZipMemberList members;
    if (zip::ZipError error = zip::ZipReadDirectory(engine, members, {})) {
        FailOperation(context, WithNumber("Error building file list.  Error Number = ", error), FailureEnd::kListMessage);
    }
    std::vector<std::string> lines;
    for (const zip::ZipMember& member : members) {
        if (member.name.size() <= kMaxLine) lines.push_back(member.name);
    }
    archivers::WriteListFile(context, context.programBase + ".OFL", lines);
    zip::ZipClose(engine);
}

void IntZipListDirectory(core::RunContext& context) {
    const std::string archiveName = ComparableName(FileNamePart(context.archivePath) + ".ZIP");
    std::vector<std::string> lines;
    WalkTree([&](const TreeDirectory& directory) {
        for (const dos::FindData& found : directory.files) {
            if (ComparableName(found.name) == archiveName) continue;
            std::string line = RelativeName(directory, found.name);
            for (char& c : line) {
                if (c == '\\') c = '/';
            }
            lines.push_back(line);
        }
    });
    archivers::WriteListFile(context, context.programBase + ".NFL", lines);
}

void IntZipDeleteListed(core::RunContext& context, const std::string& archive) {
    zip::ZipEngine& engine = Driver().engine;
    if (zip::ZipError error = zip::ZipOpen(engine, archive)) {
        FailOperation(context, WithNumber("Error opening ZIP File.  Error Number = ", error), FailureEnd::kOpenMessage);
    }
    const std::vector<std::string> lines = ReadDeletedFileList(context);
    zip::ZipMemberList members;
    zip::ZipReadDirectory(engine, members, {});
    zip::ZipPatternList patterns;
    for (const std::string& line : lines) {
        if (!CatchesOnlyItself(line, members)) continue;
        if (!zip::ZipAddPattern(line, patterns, false)) {
            FailOperation(context, "Insufficient Memory!", FailureEnd::kNoMessage);
        }
    }
    if (!lines.empty()) {
        textui::PrepareProgressScreen("Updating archive using Internal ZIP.  Please wait!", false);
        if (!patterns.empty()) zip::ZipDelete(engine, patterns);
    }
    zip::ZipClose(engine);
}

}  // namespace intzip
