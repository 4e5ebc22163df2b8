// Update mode: the selection lists, the list step and the compare-and-delete step.
//
// Decisions of this module:
// - A miss always sends the new-file list back to its start for the next old line: a search
//   that ended at the list's end must not leave the next line unsearched, which would take a
//   file that exists for a deleted one.
// - With the internal engine, the new-file list is made in the program parent directory (the
//   tree that is compressed), also when the compressed-file directory lies elsewhere: listing
//   another tree would take every member for deleted.
// - An extraction that skipped members, or one the user went on with after an archiver
//   error, leaves a note; while it stands nothing is deleted, since members missing from disk
//   may exist nowhere else.
// - PKUNZIP's old-file list takes the selection lists this launch's extraction used, as the
//   signal file names them: settings changed since would take members never extracted for
//   deleted ones.
#include "processor/archivers/update_mode.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/text_lines.h"
#include "processor/archivers/command_lines.h"
#include "processor/archivers/list_files.h"
#include "processor/archivers/required_archiver.h"
#include "processor/archivers/run_archiver.h"
#include "processor/core/directories.h"
#include "processor/core/message_catalogue.h"
#include "processor/core/run_files.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/signal_file.h"
#include "processor/core/temporary_names.h"
#include "processor/textui/textui.h"
#include "processor/zip/crc32.h"
#include "processor/zip/driver/intzip_driver.h"

namespace archivers {

namespace {

// One line of a list file and the byte position just after it.
struct ListLine {
    std::string text;
    size_t end = 0;
};

// A list's lines: each ends at LF (a CR before it is dropped) and is taken to at most 255
// characters.
std::vector<ListLine> ParseList(std::string_view text) {
    std::vector<ListLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        std::string line(text.substr(start, end - start));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.size() > dos::kMaxTextLine) line.resize(dos::kMaxTextLine);
        lines.push_back({std::move(line), end});
        start = end;
    }
    return lines;
}

// The whole text of a list file (its attributes cleared first).
std::string ReadListText(const std::string& path) {
    dos::File file;
    core::CheckDos(dos::SetAttributes(path, 0), "clear list attributes");
    core::CheckDos(dos::OpenFile(path, dos::Access::kRead, &file), "open list");
    std::string text;
    std::vector<char> buffer(65536);
    for (;;) {
        size_t got = 0;
        core::CheckDos(file.Read(buffer.data(), buffer.size(), &got), "read list");
        if (got == 0) break;
        text.append(buffer.data(), got);
    }
    return text;
}

void RemoveList(const std::string& path) { core::RemoveRunFile(path); }

constexpr std::string_view kCheckingStatus = "Checking for deleted files.  Do NOT interrupt!";

// PKUNZIP lists the archive's members in the compressed-file directory, limited by the
// selection lists the extraction used (as this launch's signal file names them, not as the
// settings read now would draw them); PKZIP lists the tree it would add in the program parent
// directory.
void ListWithPkzip(core::RunContext& context, const std::string& oldPath, const std::string& newPath) {
    std::string& zipPath = context.globalSettings.zipPath;
    const int cleanup = CompressCleanupKind(context);
    const Selection extracted{context.extractionListPath, context.exclusionListPath};
    const std::string pkunzip = RequireArchiver(context, "PKUNZIP.EXE", zipPath, core::kMsgPkunzipNotFound, cleanup);
    RunArchiver(context, PkunzipNameList(pkunzip, context.archivePath, oldPath, extracted),
                {Operation::kDecompress, ToolKind::kPkzipFamily, false, kCheckingStatus, cleanup, false});
    const std::string pkzip = RequireArchiver(context, "PKZIP.EXE", zipPath, core::kMsgPkzipNotFound, cleanup);
    dos::SetAttributes(context.archivePath + ".ZIP", 0);
    core::ChangeToParentDirectory(context);
    RunArchiver(context, PkzipNameList(pkzip, context.archivePath, newPath),
                {Operation::kCompress, ToolKind::kPkzipFamily, false, kCheckingStatus, cleanup, false});
}

// The old-file and new-file lists of the compression type. Lists a run before this one left
// behind (it failed half way) are removed first, so that only this run's lists are compared.
void MakeLists(core::RunContext& context, const std::string& oldPath, const std::string& newPath,
               const std::string& deletedPath) {
    for (const std::string* path : {&oldPath, &newPath, &deletedPath}) RemoveList(*path);
    core::ChangeToCompressedFileDirectory(context);
    switch (context.programSettings.compressionType) {
        case settings::CompressionType::kIntZip:
            textui::PrepareChildScreen(kCheckingStatus);
            dos::SetAttributes(context.archivePath + ".ZIP", 0);
            intzip::IntZipListArchive(context);
            core::ChangeToParentDirectory(context);
            intzip::IntZipListDirectory(context);
            break;
        default:
            ListWithPkzip(context, oldPath, newPath);
            break;
    }
    core::ChangeToParentDirectory(context);
}

// PKZIP deletes the members the deleted-file list names; an empty list deletes nothing.
void DeleteWithPkzip(core::RunContext& context, const std::string& deletedPath, bool anyDeleted) {
    if (!anyDeleted) return;
    const int cleanup = CompressCleanupKind(context);
    const std::string pkzip = RequireArchiver(context, "PKZIP.EXE", context.globalSettings.zipPath,
                                              core::kMsgPkzipNotFound, cleanup);
    RunArchiver(context, PkzipDelete(pkzip, context.archivePath, deletedPath),
                {Operation::kCompress, ToolKind::kPkzipFamily, false,
                 "Deleting files from original .ZIP file.  Do NOT interrupt!", cleanup, false});
}

// The compare-and-delete step over the lists the list step left.
void CompareAndDelete(core::RunContext& context, const std::string& oldPath, const std::string& newPath,
                      const std::string& deletedPath) {
    const bool haveOld = dos::Exists(oldPath, dos::Existence::kNotDirectory);
    const bool haveNew = dos::Exists(newPath, dos::Existence::kNotDirectory);
    if (!haveOld || !haveNew) {
        RemoveList(oldPath);
        RemoveList(newPath);
        return;
    }
    const std::string oldText = ReadListText(oldPath);
    const std::string newText = ReadListText(newPath);
    if (zip::Crc32(oldText.data(), oldText.size()) == zip::Crc32(newText.data(), newText.size())) {
        RemoveList(oldPath);
        RemoveList(newPath);
        return;
    }
    textui::ScanIndicatorStart(static_cast<textui::ScanMode>(context.globalSettings.scanActivityIndicator));
    std::vector<std::string> deleted = DeletedListLines(oldText, newText, textui::ScanIndicatorStep);
    // The internal engine takes each line as a literal member name; PKZIP as a pattern.
    if (context.programSettings.compressionType != settings::CompressionType::kIntZip) {
        deleted = LinesNamingOneMember(std::move(deleted));
    }
    WriteListFile(context, deletedPath, deleted);
    for (const std::string* path : {&oldPath, &newPath, &deletedPath}) {
        core::CheckDos(dos::SetAttributes(*path, dos::kAttrReadOnly), "protect list");
    }
    switch (context.programSettings.compressionType) {
        case settings::CompressionType::kIntZip: {
            const std::string archive = context.archivePath + ".ZIP";
            dos::SetAttributes(archive, 0);
            intzip::IntZipDeleteListed(context, archive);
            dos::SetAttributes(archive, dos::kAttrReadOnly);
            break;
        }
        default:
            DeleteWithPkzip(context, deletedPath, !deleted.empty());
            break;
    }
    for (const std::string* path : {&oldPath, &newPath, &deletedPath}) RemoveList(*path);
}

std::string SkippedMembersNote(const core::RunContext& context) { return context.programBase + ".SKM"; }

}  // namespace

std::vector<std::string> DeletedListLines(std::string_view oldList, std::string_view newList,
                                          const std::function<void()>& step) {
    const std::vector<ListLine> oldLines = ParseList(oldList);
    const std::vector<ListLine> newLines = ParseList(newList);
    std::vector<std::string> deleted;
    bool inStep = true;
    size_t next = 0;  // the new line to read next
    for (const ListLine& old : oldLines) {
        step();
        if (!inStep) next = 0;
        bool found = false;
        while (next < newLines.size()) {
            const ListLine& candidate = newLines[next++];
            if (candidate.end != old.end) inStep = false;
            if (candidate.text == old.text) {
                found = true;
                break;
            }
        }
        if (!found) {
            deleted.push_back(old.text);
            inStep = false;
        }
    }
    return deleted;
}

std::vector<std::string> LinesNamingOneMember(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& line) { return line.find_first_of("*?") != std::string::npos; });
    return lines;
}

void WriteSelectionLists(core::RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    if (program.compressDecompressOnly) return;
    // One selection list: its name drawn, its entries written, read-only and hidden, named in
    // the signal file.
    auto write = [&context](const std::vector<std::string>& entries, void (*makeName)(core::RunContext&),
                            const std::string& path, int signalKind) {
        makeName(context);
        WriteListFile(context, path, entries);
        core::CheckDos(dos::SetAttributes(path, dos::kAttrReadOnly | dos::kAttrHidden), "protect selection list");
        core::AppendSignalLine(context, signalKind);
    };
    if (program.selectiveExtraction && !program.extractFiles.empty()) {
        write(program.extractFiles, core::MakeExtractionListName, context.extractionListPath, core::kSignalExtractionList);
    }
    if (program.selectiveExclusion && !program.excludeFiles.empty()) {
        write(program.excludeFiles, core::MakeExclusionListName, context.exclusionListPath, core::kSignalExclusionList);
    }
}

void RemoveDeletedMembers(core::RunContext& context) {
    if (SkippedMembersNoted(context)) return;
    const std::string oldPath = context.programBase + ".OFL";
    const std::string newPath = context.programBase + ".NFL";
    const std::string deletedPath = context.programBase + ".DFL";
    MakeLists(context, oldPath, newPath, deletedPath);
    CompareAndDelete(context, oldPath, newPath, deletedPath);
}

void NoteSkippedMembers(const core::RunContext& context) {
    if (SkippedMembersNoted(context)) return;
    dos::File file;
    core::CheckDos(dos::CreateFile(SkippedMembersNote(context), dos::kAttrReadOnly, &file), "note skipped members");
}

bool SkippedMembersNoted(const core::RunContext& context) {
    return dos::Exists(SkippedMembersNote(context), dos::Existence::kNotDirectory);
}

void DropSkippedMembersNote(const core::RunContext& context) { core::RemoveRunFile(SkippedMembersNote(context)); }

}  // namespace archivers
