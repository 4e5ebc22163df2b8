// Reading VARNOWIN.INI: the key table with each key's conversion, the loader both programs
// use, and the processor's reader with its missing-file message and archiver directory
// defaults.
#include <cstdlib>

#include "common/settings/global_settings.h"
#include "common/settings/password_scramble.h"
#include "common/settings/settings_lines.h"
#include "common/settings/settings_display.h"
#include "common/settings/settings_number.h"
#include "common/settings/settings_values.h"
#include "platform/dos/dos.h"

namespace settings {

namespace {

using G = GlobalSettings;

// An archiver directory: upper-cased already; a "\" is added unless it ends in "\" or ":".
void StoreDirectory(std::string& field, const std::string& value) {
    // An empty value keeps what the field held, and back() below needs at least one character.
    // "C:\UTIL" becomes "C:\UTIL\", while "D:" stays as it is, because "D:\" would mean the root
    // instead of the drive's current directory.
    if (value.empty()) return;
    field = value;
    if (field.back() != '\\' && field.back() != ':') field.push_back('\\');
}

// An empty value resets the trip point to 0, whereas an empty ClusterSize keeps the old number.
// The sign is dropped, so a reading of -400000 is stored as 400000.
void StoreTripPoint(int32_t& field, const std::string& value) {
    field = value.empty() ? 0 : std::abs(ReadSettingsNumber(value));
}

// Each rule pairs a key with the conversion that stores its value; the flag is true for the three
// numeric keys. Because the "=" is part of the key, no key is the beginning of another, as
// "ClusterSize" would be of "ClusterSizeCalculation".
const KeyRule<G> kGlobalKeys[] = {
    {"NetworkMultitasker=", false, [](G& s, const std::string& v) { StoreText(s.networkMultitasker, v); }},
    {"UseAtomicLockFiles=", false, [](G& s, const std::string& v) {
         // One line feeds two fields, since the programs read odd words differently: "MAYBE" gives
         // true for the processor and false for the front end. Keep both assignments together.
         s.useAtomicLockFiles = YesUnlessNo(v);
         s.frontEndUseAtomicLockFiles = YesOnlyForYes(v);
     }},
    {"AccurateFileSizeCalculation=", false, [](G& s, const std::string& v) { StoreText(s.accurateFileSizeCalculation, v); }},
    {"ClusterSizeCalculation=", false, [](G& s, const std::string& v) { StoreText(s.clusterSizeCalculation, v); }},
    {"ClusterSize=", true, [](G& s, const std::string& v) {
         if (!v.empty()) s.clusterSize = std::abs(ReadSettingsNumber(v));
     }},
    {"SortedExtraction=", false, [](G& s, const std::string& v) { s.sortedExtraction = YesOnlyForYes(v); }},
    {"SubdirectoryDeletion=", false, [](G& s, const std::string& v) {
         // The guard makes an empty value keep the current setting instead of passing through the
         // yes/no conversion.
         if (!v.empty()) s.subdirectoryDeletion = YesUnlessNo(v);
     }},
    {"ARJPath=", false, [](G& s, const std::string& v) { StoreDirectory(s.arjPath, v); }},
    {"ARJVersion=", false, [](G& s, const std::string& v) { StoreText(s.arjVersion, v); }},
    {"LHAPath=", false, [](G& s, const std::string& v) { StoreDirectory(s.lhaPath, v); }},
    {"LHAVersion=", false, [](G& s, const std::string& v) { StoreText(s.lhaVersion, v); }},
    {"ZIPPath=", false, [](G& s, const std::string& v) { StoreDirectory(s.zipPath, v); }},
    {"ZIPVersion=", false, [](G& s, const std::string& v) { StoreText(s.zipVersion, v); }},
    {"CompressionSwap=", false, [](G& s, const std::string& v) { StoreSwapMode(s.compressionSwap, v); }},
    {"CompressionTripPoint=", true, [](G& s, const std::string& v) { StoreTripPoint(s.compressionTripPoint, v); }},
    {"WindowedCompression=", false, [](G& s, const std::string& v) { s.windowedCompression = YesUnlessNo(v); }},
    {"DecompressionSwap=", false, [](G& s, const std::string& v) { StoreSwapMode(s.decompressionSwap, v); }},
    {"DecompressionTripPoint=", true, [](G& s, const std::string& v) { StoreTripPoint(s.decompressionTripPoint, v); }},
    {"WindowedDecompression=", false, [](G& s, const std::string& v) { s.windowedDecompression = YesUnlessNo(v); }},
    {"CleanupPassword=", false, [](G& s, const std::string& v) {
         // Uses the same ScrambleKey() as the writer, which must stay so for a saved password to
         // read back. An empty value leaves the password alone.
         if (!v.empty()) s.cleanupPassword = UnscramblePassword(v, ScrambleKey());
     }},
    {"UseEMSForExecSwap=", false, [](G& s, const std::string& v) { s.useEMSForExecSwap = YesUnlessNo(v); }},
    {"UseXMSForExecSwap=", false, [](G& s, const std::string& v) {
         // Both fields default to false, so the processor's turns true only when the key is
         // present with something other than "NO".
         s.useXMSForExecSwap = YesUnlessNo(v);
         s.frontEndUseXMSForExecSwap = YesOnlyForYes(v);
     }},
    {"SwappingPriorityEMS=", false, [](G& s, const std::string& v) { s.swappingPriorityEMS = YesUnlessNo(v); }},
    {"ManualSubdirectoryCreationUnderOS2=", false, [](G& s, const std::string& v) {
         s.manualSubdirectoryCreationUnderOS2 = YesOnlyForYes(v);
     }},
    {"LaunchCompressAs=", false, [](G& s, const std::string& v) { StoreText(s.launchCompressAs, v); }},
    {"LaunchDecompressAs=", false, [](G& s, const std::string& v) { StoreText(s.launchDecompressAs, v); }},
    {"UserInterface=", false, [](G& s, const std::string& v) { StoreText(s.userInterface, v); }},
    {"ScreenWrites=", false, [](G& s, const std::string& v) { StoreText(s.screenWrites, v); }},
    {"ScanActivityIndicator=", false, [](G& s, const std::string& v) {
         if (v.empty()) return;
         // A word that is not recognised selects the file count; only an empty value keeps the
         // previous indicator.
         if (v == "NONE") s.scanActivityIndicator = ScanIndicator::kNone;
         else if (v == "TWIRLINGBARS") s.scanActivityIndicator = ScanIndicator::kTwirlingBars;
         else s.scanActivityIndicator = ScanIndicator::kFileCount;
     }},
    {"CrushPath=", false, [](G& s, const std::string& v) { StoreDirectory(s.crushPath, v); }},
};

}  // namespace

// Differs from a default record only in the two trip points, 400000 instead of 0. A file that
// lacks those keys therefore loads as 0, not 400000.
GlobalSettings NewFileGlobalSettings() {
    GlobalSettings settings;
    settings.compressionTripPoint = 400000;
    settings.decompressionTripPoint = 400000;
    return settings;
}

// Plain joining with no separator added: "C:\APP\" gives "C:\APP\VARNOWIN.INI".
std::string GlobalSettingsPath(std::string_view homeDirectory) {
    return std::string(homeDirectory) + std::string(kGlobalSettingsFileName);
}

// Lines go straight into the caller's record and nothing is rolled back, so after an error it may
// hold some values from the file.
uint16_t LoadGlobalSettingsFile(std::string_view path, GlobalSettings* settings) {
    return ForEachSettingsLine(path, [settings](std::string_view line) {
        ApplySettingsLine(line, kGlobalKeys, *settings);
    });
}

GlobalSettings ReadGlobalSettings(std::string_view homeDirectory, bool testMode,
                                  SettingsReporter& reporter) {
    GlobalSettings settings;
    const std::string path = GlobalSettingsPath(homeDirectory);
    // Tested before loading so that a missing file gets its own message instead of a general
    // input/output error.
    if (!IsExistingFile(path)) reporter.FailStartup(kMsgGlobalSettingsMissing, "");
    uint16_t error = LoadGlobalSettingsFile(path, &settings);
    if (error != dos::kOk) reporter.FailInputOutput(error);

    // Runs after the load so that a path from the file wins, and before the display so that the
    // boxes show the filled-in directories.
    for (std::string* directory : {&settings.arjPath, &settings.crushPath, &settings.lhaPath,
                                   &settings.zipPath}) {
        if (directory->empty()) *directory = homeDirectory;
    }
    if (testMode) ShowDisplayBoxes(reporter, kGlobalDisplayTitle, GlobalSettingsDisplayLines(settings));
    return settings;
}

}  // namespace settings
