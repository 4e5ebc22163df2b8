// The compress run of the internal engine (core::CompressWithInternalZip): the compress
// question, update mode's removal of deleted members, the compress marker, the compress itself
// with the refresh of changed members in update mode, and the integrity test the engine does
// not offer.
#include "platform/dos/dos.h"
#include "processor/archivers/archive_files.h"
#include "processor/archivers/update_mode.h"
#include "processor/coordination/coordination.h"
#include "processor/core/compression_questions.h"
#include "processor/core/directories.h"
#include "processor/core/run_end.h"
#include "processor/core/run_steps.h"
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_driver.h"

namespace core {

void CompressWithInternalZip(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    if (program.queryOption) ConfirmCompression(context);
    const std::string archive = context.archivePath + ".ZIP";
    const bool updating = program.updateOption && !program.floppy;
    if (updating && dos::Exists(archive, dos::Existence::kNotDirectory)) archivers::RemoveDeletedMembers(context);

    coordination::TakeCompressMarker(context);
    ChangeToParentDirectory(context);
    dos::SetAttributes(archive, 0);
    intzip::IntZipCompressDirectory(context, archive);
    if (updating) {
        dos::SetAttributes(archive, 0);
        intzip::IntZipFreshenArchive(context, archive);
    }
    archivers::DropSkippedMembersNote(context);

    if (program.testArchiveIntegrity && !program.floppy) {
        textui::PrepareChildScreen("Testing archive integrity using Internal ZIP.  Please wait!");
        ChangeToCompressedFileDirectory(context);
        textui::ShowErrorBox(" Error! ",
                             "Internal ZIP does not currently support the \"Test Archive Integrity\" feature.");
    }
    CleanUp(context, kCleanupCompressMarker);
}

}  // namespace core
