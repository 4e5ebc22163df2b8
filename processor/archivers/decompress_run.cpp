// The decompress run of the DECOMPRESS sequence (core::DecompressProgram): find the archive of
// the compression type, check the disk space (writing the selection lists), extract with the
// internal engine or the outside archiver, apply the keep rule, and end a decompress-only run.
//
// Decision of this module: an internal-ZIP extraction that let members pass unextracted
// (unknown method, encrypted, CRC error, output refused) keeps the archive, read-only, whatever
// the keep rule says, and notes it so that update mode deletes nothing from it: those members
// exist nowhere else. The outside archivers' recovered extractions are kept the same way
// (outside_extraction.h).
#include "platform/dos/dos.h"
#include "processor/archivers/archive_files.h"
#include "processor/archivers/disk_space.h"
#include "processor/archivers/outside_extraction.h"
#include "processor/archivers/update_mode.h"
#include "processor/coordination/coordination.h"
#include "processor/core/compression_questions.h"
#include "processor/core/directories.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/run_files.h"
#include "processor/core/run_steps.h"
#include "processor/core/signal_file.h"
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_driver.h"

namespace core {

namespace {

void ExtractWithInternalZip(RunContext& context) {
    ChangeToParentDirectory(context);
    const std::string archive = context.archivePath + ".ZIP";
    dos::SetAttributes(archive, 0);
    const bool complete = intzip::IntZipDecompressArchive(context, archive);
    dos::SetAttributes(archive, dos::kAttrReadOnly);
    if (!complete) {
        archivers::NoteSkippedMembers(context);
        return;
    }
    context.zipArchiveExtractedWhole = true;  // the engine always extracts every member
    if (!archivers::ZipArchiveKeptAfterExtraction(context.programSettings)) {
        dos::SetAttributes(archive, 0);
        dos::DeleteFile(archive);
    }
}

}  // namespace

void DecompressProgram(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    textui::RestoreScreen();
    if (program.floppy) ConfirmLastDiskette(context);
    // The selective lock, other users, the archive's presence and the decompress marker.
    if (!coordination::EnterDecompression(context)) return;
    archivers::CheckDiskSpace(context);
    ChangeToCompressedFileDirectory(context);
    switch (program.compressionType) {
        case settings::CompressionType::kArj: archivers::ExtractWithArj(context); break;
        case settings::CompressionType::kLha: archivers::ExtractWithLha(context); break;
        case settings::CompressionType::kZip: archivers::ExtractWithPkunzip(context); break;
        case settings::CompressionType::kIntZip: ExtractWithInternalZip(context); break;
        case settings::CompressionType::kNone: break;
    }
    if (program.compressDecompressOnly) {
        FailRun(context, kMsgNone, 0, kCleanupDecompressMarker, kSignalDecompressed, false);
    }
    CleanUp(context, kCleanupDecompressMarker);
    textui::RestoreScreen();
}

}  // namespace core
