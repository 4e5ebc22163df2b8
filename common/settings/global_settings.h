// The global settings file VARNOWIN.INI: the record both programs hold, the processor's
// reader with its /TEST display, the line-rule loader the front end uses, and the writer.
//
// Decisions where the file's description is silent:
// - The three archiver version texts default to the versions a new file is written with
//   ("2.41", "2.13", "2.04G"); they have no effect besides the /TEST display.
// - The front-end-only keys (`LaunchCompressAs`, `LaunchDecompressAs`, `UserInterface`) are
//   loaded like any upper-cased text key; the launch keys default to "USEPIFSETTING".
// - The writer writes `ZIPVersion` as "1.1" when the record holds "1.1", else "2.04G", and
//   the front-end-only keys as their known words ("ICON" / "USEPIFSETTING", "BEGINNER" /
//   "INTERMEDIATE" / "ADVANCED"), anything else as the first word's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/settings_codes.h"
#include "common/settings/settings_reporter.h"

namespace settings {

inline constexpr std::string_view kGlobalSettingsFileName = "VARNOWIN.INI";
inline constexpr std::string_view kSettingsVersion = "2.02";

struct GlobalSettings {
    // Multi-user behaviour. "YES", "NO" or "AUTO" (resolved at start by the coordination);
    // any other text acts as not "YES".
    std::string networkMultitasker = "YES";
    bool useAtomicLockFiles = true;           // the processor's reading: yes unless "NO"
    bool frontEndUseAtomicLockFiles = true;   // the front end's reading: yes only for "YES"

    // Disk-space estimation.
    std::string accurateFileSizeCalculation = "LEVEL2";
    std::string clusterSizeCalculation = "AUTO";
    int32_t clusterSize = 4096;

    bool sortedExtraction = false;
    bool subdirectoryDeletion = true;

    // Archiver directories ("" until read; the processor's reader fills empty ones with the
    // home directory). Each non-empty one read from the file ends in "\" or ":".
    std::string arjPath;
    std::string arjVersion = "2.41";
    std::string lhaPath;
    std::string lhaVersion = "2.13";
    std::string zipPath;
    std::string zipVersion = "2.04G";
    std::string crushPath;  // read and shown only, never written

    SwapMode compressionSwap = SwapMode::kDefault;
    int32_t compressionTripPoint = 0;
    bool windowedCompression = true;
    SwapMode decompressionSwap = SwapMode::kDefault;
    int32_t decompressionTripPoint = 0;
    bool windowedDecompression = true;

    // The cleanup password in the clear (the file holds it scrambled).
    std::string cleanupPassword;

    bool useEMSForExecSwap = true;
    bool useXMSForExecSwap = false;          // the processor's reading: yes unless "NO"
    bool frontEndUseXMSForExecSwap = false;  // the front end's reading: yes only for "YES"
    bool swappingPriorityEMS = true;
    bool manualSubdirectoryCreationUnderOS2 = false;

    // Keys only the front end uses.
    std::string launchCompressAs = "USEPIFSETTING";
    std::string launchDecompressAs = "USEPIFSETTING";
    std::string userInterface = "BEGINNER";

    // [VIDEO]
    std::string screenWrites = "AUTO";
    ScanIndicator scanActivityIndicator = ScanIndicator::kFileCount;

    bool operator==(const GlobalSettings&) const = default;
};

// The values a newly created file is written with.
GlobalSettings NewFileGlobalSettings();

// homeDirectory (ending in "\") + "VARNOWIN.INI".
std::string GlobalSettingsPath(std::string_view homeDirectory);

// Reads the items of the file at `path` into `settings` with the line rules; keys the file
// does not hold keep their values, and nothing is filled in afterwards. 0, or the DOS error of
// opening (2, 3, 15 when the file or its directory is missing) or reading it.
uint16_t LoadGlobalSettingsFile(std::string_view path, GlobalSettings* settings);

// The processor's reader: the defaults, then homeDirectory + "VARNOWIN.INI" (missing:
// message 58 through `reporter`, which ends the run), then every archiver directory still
// empty becomes `homeDirectory`; in test mode the global settings display follows.
GlobalSettings ReadGlobalSettings(std::string_view homeDirectory, bool testMode,
                                  SettingsReporter& reporter);

// The lines of the /TEST global settings display, in order (shown ten to a box).
std::vector<std::string> GlobalSettingsDisplayLines(const GlobalSettings& settings);

// Writes the whole file at `path` (normally GlobalSettingsPath) in the writer's order, under a
// temporary name in the same directory that then replaces the old file. 0 or the DOS error;
// on failure the old file is left as it was.
uint16_t WriteGlobalSettings(std::string_view path, const GlobalSettings& settings);

}  // namespace settings
