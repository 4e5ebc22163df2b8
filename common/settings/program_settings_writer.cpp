// Writing a program information file: the title line, the version, then every item in the
// fixed order; drives as their first two characters and drive, directory and name values in
// upper case; each list written once per entry directly after its switch; the alternate
// launch directory only when its switch is on. UseCrush and the ARJ and LHA option keys are
// never written.
#include <string>

#include "common/settings/program_settings.h"
#include "common/settings/settings_file_writer.h"
#include "common/settings/settings_lines.h"
#include "common/settings/settings_values.h"

namespace settings {

namespace {

// "c:\apps" gives "C:". An empty drive gives an empty value, as taking a part from position 0 is
// allowed on empty text.
std::string DriveWord(std::string_view drive) { return dos::AsciiUpper(drive.substr(0, 2)); }

// The comparison is exact, so "icon" in lower case gives "WINDOW". The result may point into the
// argument and must be used while that text still exists.
std::string_view LaunchWord(std::string_view launchAs) {
    if (launchAs == "ICON" || launchAs == "FULLSCREEN") return launchAs;
    return "WINDOW";
}

}  // namespace

std::vector<std::string> SplitListText(std::string_view text) {
    std::vector<std::string> entries;
    // Without this, empty text would reach the final push and give one empty entry instead of
    // none.
    if (text.empty()) return entries;
    std::string entry;
    for (char c : text) {
        // Dropping line feeds makes a CR LF pair count as one ending. A line feed alone separates
        // nothing: "A\nB" gives the single entry "AB".
        if (c == '\n') continue;
        if (c == '\r' || c == '\0' || c == '\x1A') {
            entries.push_back(std::move(entry));
            // A moved-from string has no promised content, so it is emptied before the next entry
            // is collected.
            entry.clear();
            continue;
        }
        entry.push_back(c);
    }
    // The empty entry that a final line break leaves here is written as a key with no value, and
    // AddListEntry skips it when the file is read again.
    entries.push_back(std::move(entry));
    return entries;
}

uint16_t WriteProgramSettings(std::string_view path, const ProgramSettings& s) {
    std::string text;
    // Items gather in memory, and the file is touched only once the text is complete.
    auto item = [&text](std::string_view key, std::string_view value) {
        text.append(key).append("=").append(value).append("\r\n");
    };
    // An empty list writes nothing, not even its key.
    auto list = [&item](std::string_view key, const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) item(key, entry);
    };

    text.append(kProgramInfoTitleLine).append("\r\n");
    // The version comes from the constant; the one read into the record is not carried over.
    item("VIFVersion", kSettingsVersion);
    item("ProgramDrive", DriveWord(s.programDrive));
    item("ProgramDirectory", dos::AsciiUpper(s.programDirectory));
    item("ProgramName", dos::AsciiUpper(s.programName));
    item("Parameters", s.parameters);
    // The typed text goes out, not the limited number, so "40000" stays "40000" in the file.
    item("ProgramConcurrentAccess", s.programConcurrentAccess);
    item("ApplicationType", s.applicationType == ApplicationType::kDos ? "DOS" : "WINDOWS");
    item("LaunchProgramAs", LaunchWord(s.launchProgramAs));
    item("ProgramSwap", SwapModeWord(s.programSwap));
    item("ProgramTripPoint", std::to_string(s.programTripPoint));
    item("ProgramParentDrive", DriveWord(s.programParentDrive));
    item("ProgramParentDirectory", dos::AsciiUpper(s.programParentDirectory));
    item("UseCommandProcessorForProgram", YesNoWord(s.useCommandProcessorForProgram));
    item("UseAlternateEXELaunchDirectory", YesNoWord(s.useAlternateEXELaunchDirectory));
    // With the switch off, neither value reaches the file, so loading it into a fresh record
    // leaves both empty.
    if (s.useAlternateEXELaunchDirectory) {
        item("AlternateEXELaunchDrive", DriveWord(s.alternateEXELaunchDrive));
        item("AlternateEXELaunchDirectory", dos::AsciiUpper(s.alternateEXELaunchDirectory));
    }
    item("CompressedFileDrive", DriveWord(s.compressedFileDrive));
    item("CompressedFileDirectory", dos::AsciiUpper(s.compressedFileDirectory));
    item("CompressedFileName", dos::AsciiUpper(s.compressedFileName));
    item("CompressionType", CompressionTypeWord(s.compressionType));
    item("CompressionOptions", s.compressionOptions);
    item("ZIPCompressionOptions", s.zipCompressionOptions);
    // The file and the /TEST display take their words for this mode from different functions; only
    // the file's words have to match StoreIntZipMode.
    item("IntZipCompressionMode", IntZipModeFileWord(s.intZipCompressionMode));
    item("IntZipDeflateLevel", std::to_string(s.intZipDeflateLevel));
    item("IntZipMatchLength", std::to_string(s.intZipMatchLength));
    item("IntZipRepetitions", std::to_string(s.intZipRepetitions));
    item("TestArchiveIntegrity", YesNoWord(s.testArchiveIntegrity));
    item("TestTemporaryArchive", YesNoWord(s.testTemporaryArchive));
    item("CompressDecompressOnly", YesNoWord(s.compressDecompressOnly));
    item("SelectiveExtraction", YesNoWord(s.selectiveExtraction));
    list("ExtractFile", s.extractFiles);
    item("SelectiveExclusion", YesNoWord(s.selectiveExclusion));
    list("ExcludeFile", s.excludeFiles);
    item("FloppyFormat", FloppyFormatWord(s.floppyFormat));
    item("FloppyDosVerify", YesNoWord(s.floppyDosVerify));
    item("UpdateOption", YesNoWord(s.updateOption));
    item("QueryOption", YesNoWord(s.queryOption));
    item("INFileSwap", SwapModeWord(s.inFileSwap));
    item("INFileTripPoint", std::to_string(s.inFileTripPoint));
    // The four command switches are written even when off. Their keys are therefore present at the
    // next reading, and the processor no longer turns a switch on merely because its list has
    // entries.
    item("UseINCommands", YesNoWord(s.useINCommands));
    list("INCommand", s.inCommands);
    item("OUTFileSwap", SwapModeWord(s.outFileSwap));
    item("OUTFileTripPoint", std::to_string(s.outFileTripPoint));
    item("UseOUTCommands", YesNoWord(s.useOUTCommands));
    list("OUTCommand", s.outCommands);
    item("UseTSRPreCommands", YesNoWord(s.useTSRPreCommands));
    list("TSRPreProgramCommand", s.tsrPreProgramCommands);
    item("UseTSRPostCommands", YesNoWord(s.useTSRPostCommands));
    list("TSRPostProgramCommand", s.tsrPostProgramCommands);
    // The writing result goes back to the caller unchanged, 0 meaning success.
    return WriteSettingsText(path, text);
}

}  // namespace settings
