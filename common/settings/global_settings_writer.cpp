// Writing VARNOWIN.INI: every item in the fixed order, each value as one of the words the
// file allows (values outside them are written as the default word), the archiver versions
// and NetworkMultitasker fixed, the password scrambled. CrushPath is never written.
#include <string>

#include "common/settings/global_settings.h"
#include "common/settings/password_scramble.h"
#include "common/settings/settings_file_writer.h"
#include "common/settings/settings_lines.h"
#include "common/settings/settings_values.h"

namespace settings {

namespace {

// Builds the whole file as text in memory and hands it to WriteSettingsText in one call, whose
// result goes back to the caller. OneOf and ClusterSizeWord stand between the record and the text,
// replacing values outside the allowed set with a default. The record itself is not corrected, so
// it can differ from what a later load returns.
std::string_view OneOf(std::string_view value, std::initializer_list<std::string_view> allowed,
                       std::string_view otherwise) {
    for (std::string_view word : allowed) {
        // The comparison is exact, including case. The returned view points at the caller's
        // literal, so it stays valid after the list is gone.
        if (value == word) return word;
    }
    return otherwise;
}

std::string ClusterSizeWord(int32_t size) {
    // Accepts the powers of two from 512 to 65536; 8192 is written as is, while 5000 falls through
    // to "4096".
    for (int32_t allowed = 512; allowed <= 65536; allowed *= 2) {
        if (size == allowed) return std::to_string(size);
    }
    return "4096";
}

}  // namespace

uint16_t WriteGlobalSettings(std::string_view path, const GlobalSettings& s) {
    std::string text;
    auto item = [&text](std::string_view key, std::string_view value) {
        text.append(key).append("=").append(value).append("\r\n");
    };
    auto line = [&text](std::string_view content) { text.append(content).append("\r\n"); };

    item("INIVersion", kSettingsVersion);
    line("[OPTIONS]");
    item("NetworkMultitasker", "YES");
    // The front end's reading is saved, so a word that only the processor took as yes is written
    // back as no.
    item("UseAtomicLockFiles", YesNoWord(s.frontEndUseAtomicLockFiles));
    item("AccurateFileSizeCalculation",
         OneOf(s.accurateFileSizeCalculation, {"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4"}, "LEVEL2"));
    // "AUTO" needs no place in the list because it is also the fallback.
    item("ClusterSizeCalculation", OneOf(s.clusterSizeCalculation, {"MANUAL"}, "AUTO"));
    item("ClusterSize", ClusterSizeWord(s.clusterSize));
    item("SortedExtraction", YesNoWord(s.sortedExtraction));
    item("SubdirectoryDeletion", YesNoWord(s.subdirectoryDeletion));
    item("ARJPath", dos::AsciiUpper(s.arjPath));
    item("ARJVersion", "2.41");
    item("LHAPath", dos::AsciiUpper(s.lhaPath));
    item("LHAVersion", "2.13");
    item("ZIPPath", dos::AsciiUpper(s.zipPath));
    item("ZIPVersion", OneOf(s.zipVersion, {"1.1"}, "2.04G"));
    item("CompressionSwap", SwapModeWord(s.compressionSwap));
    item("CompressionTripPoint", std::to_string(s.compressionTripPoint));
    item("WindowedCompression", YesNoWord(s.windowedCompression));
    item("DecompressionSwap", SwapModeWord(s.decompressionSwap));
    item("DecompressionTripPoint", std::to_string(s.decompressionTripPoint));
    item("WindowedDecompression", YesNoWord(s.windowedDecompression));
    // An empty password is written as an empty value without scrambling, and the reader ignores an
    // empty value.
    item("CleanupPassword",
         s.cleanupPassword.empty() ? "" : ScramblePassword(s.cleanupPassword, ScrambleKey()));
    item("UseEMSForExecSwap", YesNoWord(s.useEMSForExecSwap));
    // Again the front end's field, not the processor's useXMSForExecSwap.
    item("UseXMSForExecSwap", YesNoWord(s.frontEndUseXMSForExecSwap));
    item("SwappingPriorityEMS", YesNoWord(s.swappingPriorityEMS));
    item("ManualSubdirectoryCreationUnderOS2", YesNoWord(s.manualSubdirectoryCreationUnderOS2));
    item("LaunchCompressAs", OneOf(s.launchCompressAs, {"ICON"}, "USEPIFSETTING"));
    item("LaunchDecompressAs", OneOf(s.launchDecompressAs, {"ICON"}, "USEPIFSETTING"));
    item("UserInterface", OneOf(s.userInterface, {"INTERMEDIATE", "ADVANCED"}, "BEGINNER"));
    line("");
    line("[VIDEO]");
    item("ScreenWrites", OneOf(s.screenWrites, {"BIOS", "DIRECT"}, "AUTO"));
    item("ScanActivityIndicator", ScanIndicatorWord(s.scanActivityIndicator));
    return WriteSettingsText(path, text);
}

}  // namespace settings
