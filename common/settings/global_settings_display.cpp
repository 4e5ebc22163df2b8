// The /TEST global settings display: the record's fields in their fixed order, texts as
// stored, numbers in decimal, codes as their words, booleans as "True" / "False".
#include <string>

#include "common/settings/global_settings.h"
#include "common/settings/settings_values.h"

namespace settings {

// Turns a settings record into 26 "key=value" lines without changing it; ReadGlobalSettings calls
// it last, after empty directories are filled in, so the lines show the values in effect.
// UseAtomicLockFiles and UseXMSForExecSwap show the processor's reading, not the front end's. The
// cleanup password, the launch keys and the user interface level are left out.
std::vector<std::string> GlobalSettingsDisplayLines(const GlobalSettings& s) {
    // Copies both views into a new string, so the lines stay valid after the record is gone.
    auto line = [](std::string_view key, std::string_view value) {
        return std::string(key) + "=" + std::string(value);
    };
    // Alphabetical by key, ignoring case, unlike the order in the written file. A cluster size of
    // 4096 gives "ClusterSize=4096", and an empty text leaves nothing after the "=".
    return {
        line("AccurateFileSizeCalculation", s.accurateFileSizeCalculation),
        line("ARJPath", s.arjPath),
        line("ARJVersion", s.arjVersion),
        line("ClusterSize", std::to_string(s.clusterSize)),
        line("ClusterSizeCalculation", s.clusterSizeCalculation),
        line("CompressionSwap", SwapModeWord(s.compressionSwap)),
        line("CompressionTripPoint", std::to_string(s.compressionTripPoint)),
        line("CrushPath", s.crushPath),
        line("DecompressionSwap", SwapModeWord(s.decompressionSwap)),
        line("DecompressionTripPoint", std::to_string(s.decompressionTripPoint)),
        line("LHAPath", s.lhaPath),
        line("LHAVersion", s.lhaVersion),
        line("ManualSubdirectoryCreationUnderOS2", TrueFalseWord(s.manualSubdirectoryCreationUnderOS2)),
        line("NetworkMultitasker", s.networkMultitasker),
        line("ScanActivityIndicator", ScanIndicatorWord(s.scanActivityIndicator)),
        line("ScreenWrites", s.screenWrites),
        line("SortedExtraction", TrueFalseWord(s.sortedExtraction)),
        line("SubdirectoryDeletion", TrueFalseWord(s.subdirectoryDeletion)),
        line("SwappingPriorityEMS", TrueFalseWord(s.swappingPriorityEMS)),
        line("UseAtomicLockFiles", TrueFalseWord(s.useAtomicLockFiles)),
        line("UseEMSForExecSwap", TrueFalseWord(s.useEMSForExecSwap)),
        line("UseXMSForExecSwap", TrueFalseWord(s.useXMSForExecSwap)),
        line("WindowedCompression", TrueFalseWord(s.windowedCompression)),
        line("WindowedDecompression", TrueFalseWord(s.windowedDecompression)),
        line("ZIPPath", s.zipPath),
        line("ZIPVersion", s.zipVersion),
    };
}

}  // namespace settings
