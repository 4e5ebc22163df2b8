// The compress runs of the outside archivers (core::CompressWithArj, CompressWithLha and
// CompressWithPkzip): the compress question, the archiver search, the compress marker, the
// move of the program parent directory's tree into the archive, and the optional integrity
// test. Each failure after the marker is taken removes it (clean-up kind 1), and so does the
// normal end; a failure before it (a missing archiver, update mode with ARJ or LHA) has
// nothing to remove, and a "No" to the question ends the run before the marker exists.
//
// Decisions of this module:
// - Each command line starts with the directory its own program was found in. PKZIP and
//   PKUNZIP share one path setting, which every search may move; a line built from the setting
//   after another tool's search could name a program that is not there.
// - A PKZIP compress run that succeeded drops the note of an extraction that let members pass
//   unextracted: the archive it wrote holds them again together with the loose files.
#include "platform/dos/dos.h"
#include "processor/archivers/command_lines.h"
#include "processor/archivers/required_archiver.h"
#include "processor/archivers/run_archiver.h"
#include "processor/archivers/update_mode.h"
#include "processor/coordination/coordination.h"
#include "processor/core/compression_questions.h"
#include "processor/core/directories.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/run_steps.h"
#include "processor/core/signal_file.h"

namespace core {
namespace {

using archivers::ArchiverCommand;
using archivers::ArchiverRun;
using archivers::Operation;
using archivers::ToolKind;

// What the ARJ and LHA runs differ in besides their command lines.
struct MovingArchiver {
    std::string_view tool;
    ToolKind kind;
    unsigned notFoundMessage;
    std::string_view extension;
    std::string_view compressStatus;
    std::string_view testStatus;
};

constexpr MovingArchiver kArj = {"ARJ.EXE", ToolKind::kArj, kMsgArjNotFound, ".ARJ",
                                 "Compressing program using ARJ.  Please wait!",
                                 "Testing archive integrity using ARJ.  Please wait!"};
constexpr MovingArchiver kLha = {"LHA.EXE", ToolKind::kLha, kMsgLhaNotFound, ".LZH",
                                 "Compressing program using LHA.  Please wait!",
                                 "Testing archive integrity using LHA.  Please wait!"};

// The question, the search and the marker of an ARJ or LHA run; returns the directory the
// archiver was found in, with the compress marker held.
std::string PrepareMovingArchiver(RunContext& context, const MovingArchiver& archiver, std::string& pathSetting) {
    const settings::ProgramSettings& program = context.programSettings;
    if (program.queryOption) ConfirmCompression(context);
    std::string directory =
        archivers::RequireArchiver(context, archiver.tool, pathSetting, archiver.notFoundMessage, kCleanupNone);
    if (program.updateOption) FailRun(context, kMsgUpdateNotSupported, 0, kCleanupNone, kSignalError, false);
    coordination::TakeCompressMarker(context);
    return directory;
}

// Runs the compress command in the program parent directory (the archive's attributes cleared
// first), then the test command in the compressed-file directory when the integrity test is
// asked for and the archive is on a hard disk, and removes the compress marker.
void MoveIntoArchive(RunContext& context, const MovingArchiver& archiver, const ArchiverCommand& compress,
                     const ArchiverCommand& test) {
    const settings::ProgramSettings& program = context.programSettings;
    ChangeToParentDirectory(context);
    dos::SetAttributes(context.archivePath + std::string(archiver.extension), 0);
    archivers::RunArchiver(context, compress,
                           {Operation::kCompress, archiver.kind, false, archiver.compressStatus,
                            kCleanupCompressMarker, false});
    if (program.testArchiveIntegrity && !program.floppy) {
        ChangeToCompressedFileDirectory(context);
        archivers::RunArchiver(context, test,
                               {Operation::kDecompress, archiver.kind, false, archiver.testStatus,
                                kCleanupCompressMarker, false});
    }
    CleanUp(context, kCleanupCompressMarker);
}

}  // namespace

void CompressWithArj(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    const std::string directory = PrepareMovingArchiver(context, kArj, context.globalSettings.arjPath);
    const std::string options = archivers::OptionSwitch(program.compressionOptions, "-") +
                                archivers::OptionSwitch(program.arjCompressionOptions, "-");
    MoveIntoArchive(context, kArj,
                    archivers::ArjCompress(directory, program.testTemporaryArchive, options, context.archivePath),
                    archivers::ArjTest(directory, context.archivePath));
}

void CompressWithLha(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    const std::string directory = PrepareMovingArchiver(context, kLha, context.globalSettings.lhaPath);
    const std::string options = archivers::OptionSwitch(program.compressionOptions, "/") +
                                archivers::OptionSwitch(program.lhaCompressionOptions, "/");
    MoveIntoArchive(context, kLha, archivers::LhaCompress(directory, options, context.archivePath),
                    archivers::LhaTest(directory, context.archivePath));
}

void CompressWithPkzip(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    std::string& zipPath = context.globalSettings.zipPath;
    if (program.queryOption && !program.selectiveExtraction && !program.selectiveExclusion) {
        ConfirmCompression(context);
    }
    if (program.floppy) ConfirmFirstDiskette(context);
    const std::string pkzipDirectory =
        archivers::RequireArchiver(context, "PKZIP.EXE", zipPath, kMsgPkzipNotFound, kCleanupNone);
    coordination::TakeCompressMarker(context);

    const std::string archive = context.archivePath + ".ZIP";
    const bool updating = program.updateOption && !program.floppy;
    if (updating && dos::Exists(archive, dos::Existence::kNotDirectory)) archivers::RemoveDeletedMembers(context);

    archivers::PkzipOptionFacts facts;
    facts.zipOptions = archivers::OptionSwitch(program.zipCompressionOptions, "-");
    facts.update = program.updateOption;
    facts.floppy = program.floppy;
    facts.floppyFormat = program.floppyFormat;
    facts.floppyDosVerify = program.floppyDosVerify;
    const std::string options =
        archivers::OptionSwitch(program.compressionOptions, "-") + archivers::PkzipCompressOptions(facts);
    const ArchiverCommand compress = archivers::PkzipCompress(
        pkzipDirectory, context.globalSettings.subdirectoryDeletion, options, context.archivePath);

    ChangeToParentDirectory(context);
    if (!program.floppy) dos::SetAttributes(archive, 0);
    archivers::RunArchiver(context, compress,
                           {Operation::kCompress, ToolKind::kPkzipFamily, false,
                            "Compressing program using PKZIP.  Please wait!", kCleanupCompressMarker, false});
    archivers::DropSkippedMembersNote(context);

    if (program.testArchiveIntegrity && !program.floppy) {
        const std::string pkunzipDirectory = archivers::RequireArchiver(
            context, "PKUNZIP.EXE", zipPath, kMsgPkunzipNotFound, kCleanupCompressMarker);
        ChangeToCompressedFileDirectory(context);
        archivers::RunArchiver(context, archivers::PkunzipTest(pkunzipDirectory, context.archivePath),
                               {Operation::kDecompress, ToolKind::kPkzipFamily, false,
                                "Testing archive integrity using PKUNZIP.  Please wait!", kCleanupCompressMarker,
                                false});
    }
    CleanUp(context, kCleanupCompressMarker);
}

}  // namespace core
