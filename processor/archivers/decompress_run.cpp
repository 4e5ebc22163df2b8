// The decompress run of the DECOMPRESS sequence (core::DecompressProgram): find the archive of
// the compression type, check the disk space (writing the selection lists), extract, apply the
// keep rule, and end a decompress-only run.
//
// Each compression type has its extraction branch; the internal engine's is built here. The
// outside archivers' branches (ARJ, LHA, PKUNZIP) join the same sequence; until they do, a run
// of those types passes the multi-user steps and leaves an archive it finds as it is.
//
// Decision of this module: an internal-ZIP extraction that let members pass unextracted
// (unknown method, encrypted, CRC error, output refused) keeps the archive, read-only, whatever
// the keep rule says, and notes it so that update mode deletes nothing from it: those members
// exist nowhere else.
#include "platform/dos/dos.h"
#include "processor/archivers/archive_files.h"
#include "processor/archivers/disk_space.h"
#include "processor/archivers/update_mode.h"
#include "processor/coordination/coordination.h"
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
    } else if (!archivers::ZipArchiveKeptAfterExtraction(context.programSettings)) {
        dos::SetAttributes(archive, 0);
        dos::DeleteFile(archive);
    }
}

bool ExtractionBuilt(settings::CompressionType type) { return type == settings::CompressionType::kIntZip; }

}  // namespace

void DecompressProgram(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    textui::RestoreScreen();
    // The selective lock, other users, the archive's presence and the decompress marker.
    if (!coordination::EnterDecompression(context)) return;
    if (!ExtractionBuilt(program.compressionType)) {
        CleanUp(context, kCleanupDecompressMarker);
        return;
    }
    archivers::CheckDiskSpace(context);
    ChangeToCompressedFileDirectory(context);
    ExtractWithInternalZip(context);
    if (program.compressDecompressOnly) {
        FailRun(context, kMsgNone, 0, kCleanupDecompressMarker, kSignalDecompressed, false);
    }
    CleanUp(context, kCleanupDecompressMarker);
    textui::RestoreScreen();
}

}  // namespace core
