// The decompress run's extraction by an outside archiver: ARJ, LHA or PKUNZIP extracts the
// program's tree into the program parent directory, and the archive is then deleted or kept.
//
// ARJ and LHA archives are deleted after a clean extraction; a ZIP archive follows the keep
// rule (archive_files.h). An extraction the user went on with after the archiver's error (a Yes
// to the recovery question after PKUNZIP 1 or 11 or ARJ 2) may have left members unextracted:
// the archive is then kept, read-only, whatever the rule says, a box tells the user so, and for
// a ZIP archive the skipped-members note is made, so that update mode deletes nothing from it.
// (The note is made for ZIP archives only: update mode, its only reader, exists only for them;
// a kept ARJ or LHA archive is added to by the next compress run.)
#pragma once

#include "processor/archivers/command_lines.h"
#include "processor/core/run_context.h"

namespace archivers {

// The selection lists this decompress run hands PKUNZIP (extraction and listing): the list
// files it wrote for SelectiveExtraction and SelectiveExclusion; none when
// CompressDecompressOnly is on or the archive is on a floppy.
Selection DecompressSelection(const core::RunContext& context);

// Each is called with the compressed-file directory current (where the archiver is searched
// for first after its path setting) and ends the run itself when the archiver is missing or
// fails (clean-up kind 2).
void ExtractWithArj(core::RunContext& context);
void ExtractWithLha(core::RunContext& context);
void ExtractWithPkunzip(core::RunContext& context);

}  // namespace archivers
