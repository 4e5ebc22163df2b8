// Subdirectory creation before a PKUNZIP extraction (subdirectory_creation.h).
#include "processor/archivers/subdirectory_creation.h"

#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/text_lines.h"
#include "processor/archivers/outside_extraction.h"
#include "processor/archivers/run_archiver.h"
#include "processor/core/directories.h"
#include "processor/core/run_end.h"
#include "processor/core/run_files.h"
#include "processor/textui/textui.h"

namespace archivers {
namespace {

// A list file that cannot be opened gives no lines, so no directories are created and the run goes
// on. A read error ends the list early and keeps the lines read before it.
std::vector<std::string> ListLines(const std::string& path) {
    std::vector<std::string> lines;
    dos::File file;
    if (dos::OpenFile(path, dos::Access::kRead, &file) != dos::kOk) return lines;
    dos::TextLineReader reader(file);
    std::string line;
    bool got = false;
    while (reader.ReadLine(&line, &got) == dos::kOk && got) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The program parent directory, ending in "\".
std::string ExtractionDirectory(const settings::ProgramSettings& program) {
    std::string directory = program.programParentDrive + program.programParentDirectory;
    // A root directory already ends in "\" and gets no second one: "\" stays as it is, while
    // "\PROG" becomes "\PROG\". MakeDirectoryPath relies on this, since it joins base and name
    // directly.
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    return directory;
}

// Makes `relative` and each of its parents under `base` where they are missing.
void MakeDirectoryPath(const std::string& base, const std::string& relative) {
    // For "A\B\C" the passes make "A", "A\B" and "A\B\C", parents first because DOS creates one
    // level at a time. The end test stands at the bottom so that the last pass, with `end` at npos
    // and the whole name, still creates its directory.
    for (size_t end = relative.find('\\');; end = relative.find('\\', end + 1)) {
        const std::string path = base + relative.substr(0, end);
        if (!dos::Exists(path, dos::Existence::kAnyEntry)) dos::MakeDirectory(path);
        if (end == std::string::npos) break;
    }
}

}  // namespace

// "DOCS/OLD/" gives "DOCS\OLD", and "README.TXT" gives "" because only names ending in "/" are
// directories.
std::string DirectoryToCreate(const std::string& line) {
    if (line.empty() || line.back() != '/') return "";
    std::string name = line.substr(0, line.size() - 1);
    for (char& c : name) {
        // Converted before the checks below, so that a leading "/" is refused just like a leading
        // "\" and both separators split components.
        if (c == '/') c = '\\';
    }
    if (name.empty() || name.front() == '\\' || name.find(':') != std::string::npos) return "";
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('\\', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Whole components are compared: "A/../B/" is refused, but a name such as "A..B/" passes.
        // An empty component, as in "A//B/", is refused too.
        if (part.empty() || part == "..") return "";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return name;
}

void CreateSubdirectoriesFirst(core::RunContext& context) {
    core::ChangeToCompressedFileDirectory(context);
    core::RemoveRunFile(context.directoryListPath);  // only what PKUNZIP writes now counts
    // Takes the same selection as the extraction that follows, so members left out by the lists do
    // not get their directories created.
    const ArchiverCommand command = PkunzipNameList(context.globalSettings.zipPath, context.archivePath,
                                                    context.directoryListPath, DecompressSelection(context));
    ArchiverRun run;
    run.operation = Operation::kDecompress;
    run.tool = ToolKind::kPkzipFamily;
    run.status = "Creating subdirectories.  Do NOT interrupt!";
    run.cleanupKind = core::kCleanupDecompressMarker;
    // Recovery is not allowed for this run, so an error exit ends the program here and the outcome
    // needs no check. The loop below then reads a list from a run that ended cleanly.
    RunArchiver(context, command, run);
    const std::string base = ExtractionDirectory(context.programSettings);
    for (const std::string& line : ListLines(context.directoryListPath)) {
        const std::string directory = DirectoryToCreate(line);
        if (!directory.empty()) MakeDirectoryPath(base, directory);
    }
    // Must follow the loop, which still reads the list file that this clean-up removes.
    core::CleanUp(context, core::kCleanupDirectoryList);
    textui::RestoreScreen();
}

}  // namespace archivers
