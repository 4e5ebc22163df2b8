// The questions the compress and decompress sequences ask before they go on, and what
// declining them does: the run ends normally (EndRun). Declining "Query For Compression" in
// update mode with a ZIP archive (PKZIP or the internal engine) on a hard disk first removes
// the archive (archive path + ".ZIP"): update mode leaves it on disk after decompressing, and
// left alone it would be out of date the next time the program is decompressed. It stays while
// the last extraction's skipped members are noted: they exist only in that archive.
#pragma once

#include "processor/core/run_context.h"
#include "processor/textui/textui.h"

namespace core {

// The program facts the questions show, from the program settings of the run.
textui::PromptFacts PromptFactsOf(const RunContext& context);

// Each returns when the answer is Yes and otherwise ends the run.
void ConfirmCompression(RunContext& context);
void ConfirmFirstDiskette(RunContext& context);
void ConfirmLastDiskette(RunContext& context);

}  // namespace core
