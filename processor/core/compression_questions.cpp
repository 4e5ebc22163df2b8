// Asking the sequences' questions and acting on the answers.
#include "processor/core/compression_questions.h"

#include "processor/archivers/update_mode.h"
#include "processor/core/run_end.h"
#include "processor/core/run_files.h"

namespace core {

textui::PromptFacts PromptFactsOf(const RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    textui::PromptFacts facts;
    facts.programDrive = program.programDrive;
    facts.programDirectory = program.programDirectory;
    facts.programName = program.programName;
    facts.compressedFileDrive = program.compressedFileDrive;
    facts.archivePath = context.archivePath;
    // The cast carries the number over unchanged, so both enumerations must give each archive kind
    // the same value.
    facts.compressionType = static_cast<textui::ArchiveKind>(program.compressionType);
    return facts;
}

void ConfirmCompression(RunContext& context) {
    // Yes is the only way back to the caller; everything below belongs to a declined question.
    if (textui::QueryForCompression(PromptFactsOf(context))) return;
    const settings::ProgramSettings& program = context.programSettings;
    const bool zipArchive = program.compressionType == settings::CompressionType::kZip ||
                            program.compressionType == settings::CompressionType::kIntZip;
    // All four conditions must hold before the archive goes. The noted members are looked up last,
    // only for a ZIP archive in update mode on a hard disk.
    if (zipArchive && program.updateOption && !program.floppy && !archivers::SkippedMembersNoted(context)) {
        RemoveRunFile(context.archivePath + ".ZIP");
    }
    // Comes after the removal because it ends the run. It is reached whether or not an archive was
    // removed.
    EndRun(context, false);
}

void ConfirmFirstDiskette(RunContext& context) {
    if (!textui::AskFirstDiskette(PromptFactsOf(context))) EndRun(context, false);
}

void ConfirmLastDiskette(RunContext& context) {
    if (!textui::AskLastDiskette(PromptFactsOf(context))) EndRun(context, false);
}

}  // namespace core
