// Reading a program information file: the key table with each key's conversion and range
// rule, and the loader both programs use (lists appended to, switch keys' presence noted).
#include <algorithm>
#include <cstdlib>

#include "common/settings/program_settings.h"
#include "common/settings/settings_lines.h"
#include "common/settings/settings_number.h"
#include "common/settings/settings_values.h"

namespace settings {

namespace {

using P = ProgramSettings;

// An empty value sets the field back to 0 rather than leaving it alone. The sign is dropped, so a
// reading of -300 is stored as 300.
void StoreTripPoint(int32_t& field, const std::string& value) {
    field = value.empty() ? 0 : std::abs(ReadSettingsNumber(value));
}

// Repeated keys add up in file order. Since nothing clears the list first, loading twice into one
// record would hold the entries twice.
void AddListEntry(std::vector<std::string>& list, const std::string& value) {
    if (!value.empty()) list.push_back(value);
}

// The text is kept beside the number because the writer puts back what was typed. "5" gives a
// highest program number of 4, "0" gives -1, and "40000" is held to 32767 and gives 32766. An
// empty value keeps both fields, whose defaults "1" and 0 agree in the same way.
void StoreConcurrentAccess(P& s, const std::string& value) {
    if (value.empty()) return;
    s.programConcurrentAccess = value;
    // The limits are applied at 32 bits, before the narrowing below, so a large number cannot wrap
    // into a small or negative one.
    int32_t users = std::clamp<int32_t>(ReadSettingsNumber(value), 0, INT16_MAX);
    s.highestProgramNumber = static_cast<int16_t>(users - 1);
}

// An empty value keeps the current type, but an unknown word sets it to none, even after an
// earlier line chose a real one.
void StoreCompressionType(P& s, const std::string& v) {
    if (v.empty()) return;
    if (v == "ARJ") s.compressionType = CompressionType::kArj;
    else if (v == "INTZIP") s.compressionType = CompressionType::kIntZip;
    else if (v == "LHA") s.compressionType = CompressionType::kLha;
    else if (v == "ZIP") s.compressionType = CompressionType::kZip;
    else s.compressionType = CompressionType::kNone;
}

// Empty keeps the current mode; a word not listed here selects the best method, which is also the
// record's default.
void StoreIntZipMode(P& s, const std::string& v) {
    if (v.empty()) return;
    if (v == "STORE") s.intZipCompressionMode = IntZipCompressionMode::kStore;
    else if (v == "SHRINK") s.intZipCompressionMode = IntZipCompressionMode::kShrink;
    else if (v == "IMPLODE") s.intZipCompressionMode = IntZipCompressionMode::kImplode;
    else if (v == "DEFLATE") s.intZipCompressionMode = IntZipCompressionMode::kDeflate;
    else s.intZipCompressionMode = IntZipCompressionMode::kBestMethod;
}

// Unlike the two functions above, this has no test for an empty value, so an empty one selects
// erase just as an unknown word does.
void StoreFloppyFormat(P& s, const std::string& v) {
    if (v == "QUICK") s.floppyFormat = FloppyFormat::kQuick;
    else if (v == "FULL") s.floppyFormat = FloppyFormat::kFull;
    else if (v == "LDQUICK") s.floppyFormat = FloppyFormat::kLdQuick;
    else if (v == "LDFULL") s.floppyFormat = FloppyFormat::kLdFull;
    else s.floppyFormat = FloppyFormat::kErase;
}

// The low 8 bits; 0 or above 9 gives 5.
void StoreDeflateLevel(P& s, const std::string& v) {
    // The cut to 8 bits comes before the range test: 10 gives 5 and 256 becomes 0 and gives 5, but
    // 257 becomes 1 and is accepted as level 1.
    auto level = static_cast<uint8_t>(v.empty() ? 5 : ReadSettingsNumber(v));
    s.intZipDeflateLevel = (level == 0 || level > 9) ? 5 : level;
}

// The low 16 bits; outside low ... high gives 4.
void StoreBounded16(uint16_t& field, const std::string& v, uint16_t high) {
    // Here too the cut comes first. With a high limit of 288, 288 is kept and 300 gives 4, while
    // 65546 becomes 10 and is accepted.
    auto number = static_cast<uint16_t>(v.empty() ? 4 : ReadSettingsNumber(v));
    field = (number < 4 || number > high) ? 4 : number;
}

// Presence is noted whatever the value is. That lets a switch the file turns off stay off although
// its list has entries, since DefaultSwitch in ReadProgramSettings changes only switches whose key
// was absent.
void StoreSwitch(bool& field, bool& present, const std::string& v) {
    field = YesOnlyForYes(v);
    present = true;
}

// One row per key: the key with its equals sign, a flag, and the function that stores the value.
// The flag is true for the values the record notes as case kept, and also for numbers and list
// entries. The writer spells the same keys in its own code, so a renamed key must be changed in
// both places. A key the file lacks leaves its field as it was in the record passed in.
const KeyRule<P> kProgramKeys[] = {
    {"ProgramDrive=", false, [](P& s, const std::string& v) { StoreText(s.programDrive, v); }},
    {"ProgramDirectory=", false, [](P& s, const std::string& v) { StoreText(s.programDirectory, v); }},
    {"ProgramName=", false, [](P& s, const std::string& v) { StoreText(s.programName, v); }},
    {"Parameters=", true, [](P& s, const std::string& v) { StoreText(s.parameters, v); }},
    {"ProgramConcurrentAccess=", true, StoreConcurrentAccess},
    {"ApplicationType=", false, [](P& s, const std::string& v) {
         // Every value other than "DOS", an empty one included, means Windows. ReadProgramSettings
         // takes runsProgram from this field.
         s.applicationType = v == "DOS" ? ApplicationType::kDos : ApplicationType::kWindows;
     }},
    {"LaunchProgramAs=", false, [](P& s, const std::string& v) { StoreText(s.launchProgramAs, v); }},
    {"ProgramSwap=", false, [](P& s, const std::string& v) { StoreSwapMode(s.programSwap, v); }},
    {"ProgramTripPoint=", true, [](P& s, const std::string& v) { StoreTripPoint(s.programTripPoint, v); }},
    {"ProgramParentDrive=", false, [](P& s, const std::string& v) { StoreText(s.programParentDrive, v); }},
    {"ProgramParentDirectory=", false, [](P& s, const std::string& v) { StoreText(s.programParentDirectory, v); }},
    {"UseCommandProcessorForProgram=", false, [](P& s, const std::string& v) {
         // This switch and FloppyDosVerify start as true in the record, which is why they share
         // the rule that needs a no to turn them off.
         s.useCommandProcessorForProgram = YesUnlessNo(v);
     }},
    {"UseAlternateEXELaunchDirectory=", false, [](P& s, const std::string& v) {
         // Turning this off does not discard the alternate drive and directory when reading; they
         // are stored in any case, but the writer then leaves them out.
         s.useAlternateEXELaunchDirectory = YesOnlyForYes(v);
     }},
    {"AlternateEXELaunchDrive=", false, [](P& s, const std::string& v) { StoreText(s.alternateEXELaunchDrive, v); }},
    {"AlternateEXELaunchDirectory=", false, [](P& s, const std::string& v) {
         StoreText(s.alternateEXELaunchDirectory, v);
     }},
    {"CompressedFileDrive=", false, [](P& s, const std::string& v) { StoreText(s.compressedFileDrive, v); }},
    {"CompressedFileDirectory=", false, [](P& s, const std::string& v) { StoreText(s.compressedFileDirectory, v); }},
    {"CompressedFileName=", false, [](P& s, const std::string& v) { StoreText(s.compressedFileName, v); }},
    {"CompressionType=", false, StoreCompressionType},
    {"CompressionOptions=", true, [](P& s, const std::string& v) { StoreText(s.compressionOptions, v); }},
    {"ZIPCompressionOptions=", true, [](P& s, const std::string& v) { StoreText(s.zipCompressionOptions, v); }},
    {"ARJCompressionOptions=", true, [](P& s, const std::string& v) { StoreText(s.arjCompressionOptions, v); }},
    {"LHACompressionOptions=", true, [](P& s, const std::string& v) { StoreText(s.lhaCompressionOptions, v); }},
    {"IntZipCompressionMode=", false, StoreIntZipMode},
    {"IntZipDeflateLevel=", true, StoreDeflateLevel},
    {"IntZipMatchLength=", true, [](P& s, const std::string& v) { StoreBounded16(s.intZipMatchLength, v, 288); }},
    {"IntZipRepetitions=", true, [](P& s, const std::string& v) { StoreBounded16(s.intZipRepetitions, v, 960); }},
    {"TestArchiveIntegrity=", false, [](P& s, const std::string& v) { s.testArchiveIntegrity = YesOnlyForYes(v); }},
    {"TestTemporaryArchive=", false, [](P& s, const std::string& v) { s.testTemporaryArchive = YesOnlyForYes(v); }},
    {"CompressDecompressOnly=", false, [](P& s, const std::string& v) { s.compressDecompressOnly = YesOnlyForYes(v); }},
    {"SelectiveExtraction=", false, [](P& s, const std::string& v) { s.selectiveExtraction = YesOnlyForYes(v); }},
    {"ExtractFile=", true, [](P& s, const std::string& v) { AddListEntry(s.extractFiles, v); }},
    {"SelectiveExclusion=", false, [](P& s, const std::string& v) { s.selectiveExclusion = YesOnlyForYes(v); }},
    {"ExcludeFile=", true, [](P& s, const std::string& v) { AddListEntry(s.excludeFiles, v); }},
    {"FloppyFormat=", false, StoreFloppyFormat},
    {"FloppyDosVerify=", false, [](P& s, const std::string& v) { s.floppyDosVerify = YesUnlessNo(v); }},
    {"UpdateOption=", false, [](P& s, const std::string& v) { s.updateOption = YesOnlyForYes(v); }},
    {"QueryOption=", false, [](P& s, const std::string& v) { s.queryOption = YesOnlyForYes(v); }},
    {"INFileSwap=", false, [](P& s, const std::string& v) { StoreSwapMode(s.inFileSwap, v); }},
    {"INFileTripPoint=", true, [](P& s, const std::string& v) { StoreTripPoint(s.inFileTripPoint, v); }},
    {"UseINCommands=", false, [](P& s, const std::string& v) {
         // The switch and its INCommand lines may come in either order, because the two are
         // compared only after the whole file has been read. SelectiveExtraction and
         // SelectiveExclusion note no presence: switched on with an empty list, they end the
         // processor's run with a message instead.
         StoreSwitch(s.useINCommands, s.useINCommandsKeyPresent, v);
     }},
    {"INCommand=", true, [](P& s, const std::string& v) { AddListEntry(s.inCommands, v); }},
    {"OUTFileSwap=", false, [](P& s, const std::string& v) { StoreSwapMode(s.outFileSwap, v); }},
    {"OUTFileTripPoint=", true, [](P& s, const std::string& v) { StoreTripPoint(s.outFileTripPoint, v); }},
    {"UseOUTCommands=", false, [](P& s, const std::string& v) {
         StoreSwitch(s.useOUTCommands, s.useOUTCommandsKeyPresent, v);
     }},
    {"OUTCommand=", true, [](P& s, const std::string& v) { AddListEntry(s.outCommands, v); }},
    {"UseTSRPreCommands=", false, [](P& s, const std::string& v) {
         StoreSwitch(s.useTSRPreCommands, s.useTSRPreCommandsKeyPresent, v);
     }},
    {"TSRPreProgramCommand=", true, [](P& s, const std::string& v) { AddListEntry(s.tsrPreProgramCommands, v); }},
    {"UseTSRPostCommands=", false, [](P& s, const std::string& v) {
         StoreSwitch(s.useTSRPostCommands, s.useTSRPostCommandsKeyPresent, v);
     }},
    {"TSRPostProgramCommand=", true, [](P& s, const std::string& v) { AddListEntry(s.tsrPostProgramCommands, v); }},
    {"UseCrush=", false, [](P& s, const std::string& v) { s.useCrush = YesOnlyForYes(v); }},
    {"VIFVersion=", true, [](P& s, const std::string& v) { StoreText(s.vifVersion, v); }},
};

}  // namespace

// The record is changed in place, line by line, so after an error it may hold part of the file.
// Start from a fresh ProgramSettings to get the defaults and empty lists; the pointer must not be
// null.
uint16_t LoadProgramSettingsFile(std::string_view path, ProgramSettings* settings) {
    return ForEachSettingsLine(path, [settings](std::string_view line) {
        ApplySettingsLine(line, kProgramKeys, *settings);
    });
}

}  // namespace settings
