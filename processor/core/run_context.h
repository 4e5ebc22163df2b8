// The run context: the one record of a processor run, created at start-up, filled in as the
// run goes on and read by every step. Texts are at most 255 characters; paths are upper case.
#pragma once

#include <cstdint>
#include <string>

#include "common/settings/global_settings.h"
#include "common/settings/program_settings.h"

namespace core {

struct RunContext {
    // From the command line.
    std::string mode;             // the mode word
    std::string homeDirectory;    // parameter 2, ending in "\"
    std::string programInfoPath;  // home directory + parameter 3 (".VPF" added by the reader)
    std::string signalFilePath;   // home directory + parameter 4; empty in /TEST
    std::string instancePath;     // home directory + parameter 5; empty in /TEST
    bool testMode = false;

    // From the command-processor check.
    char startDriveLetter = 'C';
    std::string startDrive;        // "C:"
    std::string commandProcessor;  // the COMSPEC value, or "COMMAND /C "

    settings::GlobalSettings globalSettings;
    settings::ProgramSettings programSettings;

    // Derived by the program information file reader.
    bool runsProgram = false;
    std::string programBase;
    std::string archivePath;
    std::string compressMarkerPath;
    std::string decompressMarkerPath;
    std::string directoryListPath;
    std::string selectiveLockPath;

    // Files of this run or of the launch it belongs to.
    std::string userNumberPath;
    std::string programNumberPath;
    std::string exclusionListPath;
    std::string extractionListPath;
    std::string captureFilePath;
    std::string swapFilePath;
    std::string batchFilePath;

    // True while this run holds the compress marker (a compressor took it): a failed directory
    // change then removes it.
    bool holdsCompressMarker = false;

    // True once this run has extracted every member of the archive at archivePath + ".ZIP"
    // (set by the decompression). Only then do the loose files hold all of it.
    bool zipArchiveExtractedWhole = false;

    // The last child program: its start error (0 = started) and its exit word.
    int16_t childErrorCode = 0;
    uint16_t childExitCode = 0;

    // The figures of the last disk-space estimate (shown by the not-enough-space message).
    int64_t diskSpaceRequired = 0;
    int64_t diskSpaceAvailable = 0;

    // True when the effective NetworkMultitasker setting is "YES".
    bool NetworkMultitaskerOn() const { return globalSettings.networkMultitasker == "YES"; }
};

}  // namespace core
