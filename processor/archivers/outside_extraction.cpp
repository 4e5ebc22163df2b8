// The outside archivers' extraction (outside_extraction.h).
#include "processor/archivers/outside_extraction.h"

#include "platform/dos/dos.h"
#include "processor/archivers/archive_files.h"
#include "processor/archivers/find_archiver.h"
#include "processor/archivers/run_archiver.h"
#include "processor/archivers/subdirectory_creation.h"
#include "processor/archivers/update_mode.h"
#include "processor/core/directories.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/run_files.h"
#include "processor/core/signal_file.h"
#include "processor/textui/textui.h"

namespace archivers {
namespace {

// Finds `tool` through its path setting or ends the run with its not-found message.
void RequireArchiver(core::RunContext& context, const char* tool, std::string& pathSetting, unsigned message) {
    // FindArchiver may rewrite `pathSetting` with the directory it found, so callers must read the
    // setting only after this call. FailRun ends the run, and the callers go on without checking a
    // result.
    if (!FindArchiver(tool, pathSetting, context.homeDirectory)) {
        core::FailRun(context, message, 0, core::kCleanupDecompressMarker, core::kSignalError, false);
    }
}

// After a recovered extraction: the archive stays, read-only, and the user is told why.
void KeepAfterRecovery(core::RunContext& context, const std::string& archive, bool zip) {
    // Both ARJ and LHA archives and a ZIP archive on a hard disk already carry this attribute.
    // Setting it again covers a floppy ZIP archive, whose attributes ExtractWithPkunzip left
    // alone.
    dos::SetAttributes(archive, dos::kAttrReadOnly);
    if (zip) NoteSkippedMembers(context);
    textui::ShowTitleScreen();
    textui::ShowMessageBox(" Warning! ",
                           "Some files may not have been extracted from the compressed file.\r\r"
                           "The compressed file " + archive + " has been kept, read-only, so that "
                           "no file in it is lost.",
                           textui::Alignment::kLeft, textui::kButtonsOk);
    textui::RestoreScreen();
}

// ARJ and LHA: extract everything, then delete the archive unless the run was recovered.
void ExtractWhole(core::RunContext& context, ToolKind tool) {
    const bool arj = tool == ToolKind::kArj;
    settings::GlobalSettings& global = context.globalSettings;
    // A reference, not a copy: the directory the search finds must reach both the settings and the
    // command line built from `path` below.
    std::string& path = arj ? global.arjPath : global.lhaPath;
    RequireArchiver(context, arj ? "ARJ.EXE" : "LHA.EXE", path, arj ? core::kMsgArjNotFound : core::kMsgLhaNotFound);
    const ArchiverCommand command = arj ? ArjExtract(path, context.archivePath) : LhaExtract(path, context.archivePath);
    // The order matters. The archiver is searched for while the compressed-file directory is
    // current, but it extracts into the directory current when it runs, so the change comes after
    // the search and before RunArchiver.
    core::ChangeToParentDirectory(context);
    const std::string archive = ArchiveFileOf(context);
    // Set before the run, so an extraction that fails and ends the run leaves the archive behind
    // read-only.
    dos::SetAttributes(archive, dos::kAttrReadOnly);
    ArchiverRun run;
    run.operation = Operation::kDecompress;
    run.tool = tool;
    // LHA has no exit code with a recovery question, so a non-zero exit word of LHA ends the run
    // inside RunArchiver and KeepAfterRecovery is reached for ARJ alone.
    run.recoveryAllowed = arj;
    run.status = arj ? "Decompressing program using ARJ.  Please wait!" : "Decompressing program using LHA.  Please wait!";
    run.cleanupKind = core::kCleanupDecompressMarker;
    // RunArchiver returns only for an accepted run, so the other branch means a clean extraction.
    // That is what allows the archive to be deleted there.
    if (RunArchiver(context, command, run) == RunOutcome::kRecovered) {
        KeepAfterRecovery(context, archive, false);
    } else {
        core::RemoveRunFile(archive);
    }
}

}  // namespace

Selection DecompressSelection(const core::RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    Selection selection;
    // Both paths stay empty here even when the selective settings are on, and empty paths mean an
    // unlimited extraction to ExtractWithPkunzip.
    if (program.compressDecompressOnly || program.floppy) return selection;
    if (program.selectiveExtraction) selection.extractionList = context.extractionListPath;
    if (program.selectiveExclusion) selection.exclusionList = context.exclusionListPath;
    return selection;
}

void ExtractWithArj(core::RunContext& context) { ExtractWhole(context, ToolKind::kArj); }

void ExtractWithLha(core::RunContext& context) { ExtractWhole(context, ToolKind::kLha); }

void ExtractWithPkunzip(core::RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    settings::GlobalSettings& global = context.globalSettings;
    RequireArchiver(context, "PKUNZIP.EXE", global.zipPath, core::kMsgPkunzipNotFound);
    // A DOS session under OS/2 reports a major version of 10 or more, for example 20 under OS/2
    // 2.0, while plain DOS stays below 10. The directories must exist before the extraction
    // command further down runs.
    if (global.manualSubdirectoryCreationUnderOS2 && dos::GetDosVersion().major >= 10) {
        CreateSubdirectoriesFirst(context);
    }
    if (program.selectiveExtraction || program.selectiveExclusion) {
        // The compress run of a selective program needs PKZIP: better to find out now.
        std::string pkzipPath = global.zipPath;
        // The search gets a copy because it may rewrite its setting. PKZIP may lie in another
        // directory, and `global.zipPath` must go on naming the one where PKUNZIP was found, since
        // the command below is built from it.
        RequireArchiver(context, "PKZIP.EXE", pkzipPath, core::kMsgPkzipNotFound);
    }
    const Selection selection = DecompressSelection(context);
    const bool sorted = global.sortedExtraction && !program.floppy;
    const ArchiverCommand command = PkunzipExtract(global.zipPath, sorted, context.archivePath, selection);
    core::ChangeToParentDirectory(context);
    const std::string archive = context.archivePath + ".ZIP";
    if (!program.floppy) dos::SetAttributes(archive, dos::kAttrReadOnly);
    ArchiverRun run;
    run.operation = Operation::kDecompress;
    run.tool = ToolKind::kPkzipFamily;
    run.recoveryAllowed = true;
    run.status = "Decompressing program using PKUNZIP.  Please wait!";
    run.cleanupKind = core::kCleanupDecompressMarker;
    // The early return passes over the keep rule, which might delete the archive, and leaves
    // `zipArchiveExtractedWhole` unset by this extraction, since members may be missing from disk.
    if (RunArchiver(context, command, run) == RunOutcome::kRecovered) {
        KeepAfterRecovery(context, archive, true);
        return;
    }
    // Judged by the lists really handed over, not by the settings: with SelectiveExtraction on and
    // the archive on a floppy, DecompressSelection gives no lists and the extraction counts as
    // whole.
    context.zipArchiveExtractedWhole = selection.extractionList.empty() && selection.exclusionList.empty();
    if (!ZipArchiveKeptAfterExtraction(program)) core::RemoveRunFile(archive);
}

}  // namespace archivers
