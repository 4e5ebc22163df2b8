// The /TEST program settings display: the record's fields in their fixed order, ten lines to a
// box, then one box for each non-empty list with its first ten entries.
#include <algorithm>
#include <string>

#include "common/settings/program_settings.h"
#include "common/settings/settings_values.h"

namespace settings {

// All setting lines are made first and then cut into boxes; the list boxes follow.
// ReadProgramSettings calls this last, so the /TEST display shows the parent and archive locations
// it filled in and the command switches it defaulted, not just what the file held.
std::vector<std::vector<std::string>> ProgramSettingsDisplayBoxes(const ProgramSettings& s) {
    // The result is a string of its own, so temporary values such as those from std::to_string
    // need to last only for the call.
    auto line = [](std::string_view key, std::string_view value) {
        return std::string(key) + "=" + std::string(value);
    };
    // The order written here is the order shown; nothing sorts it later. The 40 lines fill four
    // boxes of ten, and adding one more would open a fifth box holding that line alone. Switches
    // appear as true/false words here, whereas WriteProgramSettings uses yes/no words.
    const std::vector<std::string> lines = {
        line("CompressDecompressOnly", TrueFalseWord(s.compressDecompressOnly)),
        line("CompressedFileDirectory", s.compressedFileDirectory),
        line("CompressedFileDrive", s.compressedFileDrive),
        line("CompressedFileName", s.compressedFileName),
        line("CompressionOptions", s.compressionOptions),
        line("CompressionType", CompressionTypeDisplayWord(s.compressionType)),
        line("FloppyDosVerify", TrueFalseWord(s.floppyDosVerify)),
        line("FloppyFormat", FloppyFormatWord(s.floppyFormat)),
        line("INFileSwap", SwapModeWord(s.inFileSwap)),
        line("INFileTripPoint", std::to_string(s.inFileTripPoint)),
        line("IntZipCompressionMode", IntZipModeDisplayWord(s.intZipCompressionMode)),
        line("IntZipDeflateLevel", std::to_string(s.intZipDeflateLevel)),
        line("IntZipMatchLength", std::to_string(s.intZipMatchLength)),
        line("IntZipRepetitions", std::to_string(s.intZipRepetitions)),
        line("OUTFileSwap", SwapModeWord(s.outFileSwap)),
        line("OUTFileTripPoint", std::to_string(s.outFileTripPoint)),
        line("Parameters", s.parameters),
        line("ProgramConcurrentAccess", s.programConcurrentAccess),
        line("ProgramDirectory", s.programDirectory),
        line("ProgramDrive", s.programDrive),
        line("ProgramName", s.programName),
        line("ProgramParentDirectory", s.programParentDirectory),
        line("ProgramParentDrive", s.programParentDrive),
        line("ProgramSwap", SwapModeWord(s.programSwap)),
        line("ProgramTripPoint", std::to_string(s.programTripPoint)),
        line("QueryOption", TrueFalseWord(s.queryOption)),
        line("SelectiveExtraction", TrueFalseWord(s.selectiveExtraction)),
        line("SelectiveExclusion", TrueFalseWord(s.selectiveExclusion)),
        line("TestArchiveIntegrity", TrueFalseWord(s.testArchiveIntegrity)),
        line("TestTemporaryArchive", TrueFalseWord(s.testTemporaryArchive)),
        line("UpdateOption", TrueFalseWord(s.updateOption)),
        line("UseAlternateEXELaunchDirectory", TrueFalseWord(s.useAlternateEXELaunchDirectory)),
        line("UseCommandProcessorForProgram", TrueFalseWord(s.useCommandProcessorForProgram)),
        line("UseCrush", TrueFalseWord(s.useCrush)),
        line("UseINCommands", TrueFalseWord(s.useINCommands)),
        line("UseOUTCommands", TrueFalseWord(s.useOUTCommands)),
        line("UseTSRPreCommands", TrueFalseWord(s.useTSRPreCommands)),
        line("UseTSRPostCommands", TrueFalseWord(s.useTSRPostCommands)),
        line("VIFVersion", s.vifVersion),
        line("ZIPCompressionOptions", s.zipCompressionOptions),
    };

    std::vector<std::vector<std::string>> boxes;
    for (size_t first = 0; first < lines.size(); first += kDisplayLinesPerBox) {
        // The limit matters when the number of lines is not a multiple of the box size: with 43
        // lines the last box would take 40 up to 43 instead of running past the end.
        size_t last = std::min(lines.size(), first + kDisplayLinesPerBox);
        boxes.emplace_back(lines.begin() + first, lines.begin() + last);
    }

    // Pointers avoid copying the lists; they stay valid because the record outlives this call. The
    // order here is the order of the boxes.
    const std::pair<std::string_view, const std::vector<std::string>*> lists[] = {
        {"ExcludeFile", &s.excludeFiles},
        {"ExtractFile", &s.extractFiles},
        {"INCommand", &s.inCommands},
        {"OUTCommand", &s.outCommands},
        {"TSRPostProgramCommand", &s.tsrPostProgramCommands},
        {"TSRPreProgramCommand", &s.tsrPreProgramCommands},
    };
    for (const auto& [key, entries] : lists) {
        if (entries->empty()) continue;
        // Adding a box may move the earlier ones in memory, so this reference is good only until
        // the next list adds its own.
        std::vector<std::string>& box = boxes.emplace_back();
        // Each entry repeats the key, as in the file. A list of 12 entries shows its first ten,
        // and the remaining two are left out of the display only, not out of the record.
        for (size_t i = 0; i < entries->size() && i < kDisplayLinesPerBox; ++i) {
            box.push_back(line(key, (*entries)[i]));
        }
    }
    return boxes;
}

}  // namespace settings
