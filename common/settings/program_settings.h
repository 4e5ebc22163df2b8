// The program information file (.VPF): the record both programs hold, the processor's reader
// with its checks, derived names and /TEST display, the line-rule loader the front end uses,
// and the writer.
//
// Decisions where the file's description is silent:
// - `ProgramConcurrentAccess` is read with the number rule (a text that is not a number gives
//   the position of its first bad character), then held within 0 ... 32767; the highest
//   program number is that number minus 1 (so "0" and negative values admit nobody).
// - `LaunchProgramAs` (front end only) defaults to "WINDOW" and is written as "ICON",
//   "FULLSCREEN" or else "WINDOW"; `VIFVersion` is always written as "2.02".
// - Lists hold their entries in file order; the reader adds only non-empty values, the writer
//   writes every entry it is given, empty ones included (SplitListText makes the entries from
//   an editor's multi-line text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/global_settings.h"
#include "common/settings/settings_codes.h"
#include "common/settings/settings_reporter.h"

namespace settings {

inline constexpr std::string_view kProgramInfoTitleLine =
    "Varno Professional For Windows - Varno Information File";

struct ProgramSettings {
    std::string programDrive;       // "C:"
    std::string programDirectory;   // "\APPS\WORD"
    std::string programName;        // "WORD.EXE"
    std::string parameters;         // case kept
    std::string programConcurrentAccess = "1";  // as typed
    int16_t highestProgramNumber = 0;           // programConcurrentAccess - 1
    ApplicationType applicationType = ApplicationType::kWindows;
    std::string launchProgramAs = "WINDOW";     // front end only
    SwapMode programSwap = SwapMode::kYes;
    int32_t programTripPoint = 0;
    std::string programParentDrive;
    std::string programParentDirectory;
    bool useCommandProcessorForProgram = true;
    bool useAlternateEXELaunchDirectory = false;
    std::string alternateEXELaunchDrive;
    std::string alternateEXELaunchDirectory;
    std::string compressedFileDrive;
    std::string compressedFileDirectory;
    std::string compressedFileName;
    CompressionType compressionType = CompressionType::kNone;
    std::string compressionOptions;     // case kept
    std::string zipCompressionOptions;  // case kept
    std::string arjCompressionOptions;  // case kept; read, never written
    std::string lhaCompressionOptions;  // case kept; read, never written
    IntZipCompressionMode intZipCompressionMode = IntZipCompressionMode::kBestMethod;
    uint8_t intZipDeflateLevel = 5;
    uint16_t intZipMatchLength = 4;
    uint16_t intZipRepetitions = 4;
    bool testArchiveIntegrity = false;
    bool testTemporaryArchive = false;
    bool compressDecompressOnly = false;
    bool selectiveExtraction = false;
    std::vector<std::string> extractFiles;
    bool selectiveExclusion = false;
    std::vector<std::string> excludeFiles;
    FloppyFormat floppyFormat = FloppyFormat::kErase;
    bool floppyDosVerify = true;
    bool updateOption = false;
    bool queryOption = false;
    SwapMode inFileSwap = SwapMode::kDefault;
    int32_t inFileTripPoint = 0;
    bool useINCommands = false;
    std::vector<std::string> inCommands;
    SwapMode outFileSwap = SwapMode::kDefault;
    int32_t outFileTripPoint = 0;
    bool useOUTCommands = false;
    std::vector<std::string> outCommands;
    bool useTSRPreCommands = false;
    std::vector<std::string> tsrPreProgramCommands;
    bool useTSRPostCommands = false;
    std::vector<std::string> tsrPostProgramCommands;
    bool useCrush = false;  // read, never written
    std::string vifVersion; // case kept, no effect

    // Whether the file held the four command switches' keys (the processor turns a switch
    // whose key is absent on when its list has entries; the editor turns it on).
    bool useINCommandsKeyPresent = false;
    bool useOUTCommandsKeyPresent = false;
    bool useTSRPreCommandsKeyPresent = false;
    bool useTSRPostCommandsKeyPresent = false;

    // Derived by the processor's reader: the archive lies on drive A: or B:.
    bool floppy = false;

    bool operator==(const ProgramSettings&) const = default;
};

// The names the processor's reader derives from the file.
struct ProgramNames {
    std::string programInfoPath;       // as read, ".VPF" appended when it held none
    std::string programBase;           // homeDirectory + CompressedFileName
    std::string compressMarkerPath;    // programBase + ".CSF"
    std::string decompressMarkerPath;  // programBase + ".DSF"
    std::string directoryListPath;     // programBase + ".DIR"
    std::string selectiveLockPath;     // programBase + ".SXT"
    std::string archivePath;           // drive + directory + "\" + name, no extension
    bool runsProgram = false;          // ApplicationType DOS
};

struct ProgramInfo {
    ProgramSettings settings;
    ProgramNames names;
};

// Reads the items of the file at `path` into `settings` with the line rules (lists appended
// to, key presence remembered); nothing is checked or derived. 0, or the DOS error of opening
// (2, 3, 15 when the file or its directory is missing) or reading it.
uint16_t LoadProgramSettingsFile(std::string_view path, ProgramSettings* settings);

// The processor's reader: ".VPF" is appended to `programInfoPath` (home directory + the name
// on the command line) when it holds none; a missing file is message 54; then the file is
// read and checked in order (messages 32, 31, 33, 39, 36, 35, 16, 15, 10 through `reporter`,
// which ends the run). On the way it may change `global`: the cluster size of the program
// drive when ClusterSizeCalculation is "AUTO", and AccurateFileSizeCalculation "LEVEL4" for
// the internal ZIP engine. In test mode the program settings display follows.
ProgramInfo ReadProgramSettings(std::string_view homeDirectory, std::string_view programInfoPath,
                                bool testMode, GlobalSettings& global,
                                SettingsReporter& reporter);

// The boxes of the /TEST program settings display: the settings lines (ten to a box), then
// one box for each non-empty list holding its first ten entries.
std::vector<std::vector<std::string>> ProgramSettingsDisplayBoxes(const ProgramSettings& settings);

// Splits an editor's multi-line list text into entries: line feeds are dropped, a carriage
// return, a NUL or an end-of-file character (26) ends an entry, and the last entry is kept
// even when empty ("A\r\nB\r\n" gives "A", "B", "").
std::vector<std::string> SplitListText(std::string_view text);

// Writes the whole file at `path` in the writer's order, under a temporary name in the same
// directory that then replaces the old file. 0 or the DOS error; on failure the old file is
// left as it was.
uint16_t WriteProgramSettings(std::string_view path, const ProgramSettings& settings);

}  // namespace settings
