// The processor's reading of a program information file: find it, load it, then run the checks
// and derivations in their fixed order. Each failed check ends the run through the reporter
// with its message; the checks look at the disk only for the program drive's cluster size.
#include <cctype>

#include "common/settings/program_settings.h"
#include "common/settings/settings_display.h"
#include "common/settings/settings_lines.h"
#include "platform/dos/dos.h"

namespace settings {

namespace {

constexpr std::string_view kProgramInfoExtension = ".VPF";

ProgramNames DeriveNames(std::string_view homeDirectory, const ProgramSettings& s) {
    ProgramNames names;
    names.programBase = std::string(homeDirectory) + s.compressedFileName;
    names.compressMarkerPath = names.programBase + ".CSF";
    names.decompressMarkerPath = names.programBase + ".DSF";
    names.directoryListPath = names.programBase + ".DIR";
    names.selectiveLockPath = names.programBase + ".SXT";
    names.runsProgram = s.applicationType == ApplicationType::kDos;
    return names;
}

// With ClusterSizeCalculation "AUTO", the cluster size of the program drive replaces the one
// read, when DOS reports it for that drive.
void DetectClusterSize(const ProgramSettings& s, GlobalSettings& global) {
    if (global.clusterSizeCalculation != "AUTO") return;
    const char letter = s.programDrive[0];
    if (!std::isalpha(static_cast<unsigned char>(letter))) return;
    uint32_t bytesPerCluster = 0;
    if (dos::ClusterSize(letter, &bytesPerCluster) == dos::kOk && bytesPerCluster > 0 &&
        bytesPerCluster <= INT32_MAX) {
        global.clusterSize = static_cast<int32_t>(bytesPerCluster);
    }
}

// A command switch whose key the file did not hold is on when its list has entries.
void DefaultSwitch(bool& field, bool keyPresent, const std::vector<std::string>& list) {
    if (!keyPresent) field = !list.empty();
}

}  // namespace

ProgramInfo ReadProgramSettings(std::string_view homeDirectory, std::string_view programInfoPath,
                                bool testMode, GlobalSettings& global,
                                SettingsReporter& reporter) {
    ProgramInfo info;
    ProgramSettings& s = info.settings;
    std::string path(programInfoPath);
    if (path.find(kProgramInfoExtension) == std::string::npos) path += kProgramInfoExtension;
    if (!IsExistingFile(path)) reporter.FailStartup(kMsgProgramInfoFileMissing, path);
    uint16_t error = LoadProgramSettingsFile(path, &s);
    if (error != dos::kOk) reporter.FailInputOutput(error);

    info.names = DeriveNames(homeDirectory, s);
    info.names.programInfoPath = path;
    if (s.programDrive.empty()) reporter.FailStartup(kMsgNoProgramDrive, "");
    DetectClusterSize(s, global);
    if (s.programDirectory.empty()) reporter.FailStartup(kMsgNoProgramDirectory, "");
    if (s.programName.empty()) reporter.FailStartup(kMsgNoProgramName, "");
    if (s.compressedFileName.empty()) reporter.FailStartup(kMsgNoCompressedFileName, "");
    if (s.selectiveExtraction && s.extractFiles.empty()) reporter.FailStartup(kMsgNoExtractionFiles, "");
    if (s.selectiveExclusion && s.excludeFiles.empty()) reporter.FailStartup(kMsgNoExclusionFiles, "");
    if (s.compressionType == CompressionType::kIntZip) global.accurateFileSizeCalculation = "LEVEL4";

    if (s.programParentDrive.empty() || s.programParentDirectory.empty()) {
        s.programParentDrive = s.programDrive;
        s.programParentDirectory = s.programDirectory;
    }
    if (s.compressedFileDrive.empty() || s.compressedFileDirectory.empty()) {
        s.compressedFileDrive = s.programParentDrive;
        s.compressedFileDirectory = s.programParentDirectory;
    }
    info.names.archivePath = s.compressedFileDrive + s.compressedFileDirectory +
                             (s.compressedFileDirectory == "\\" ? "" : "\\") +
                             s.compressedFileName;

    if (s.programDirectory == "\\DOS" || s.programParentDirectory == "\\DOS") {
        reporter.FailStartup(kMsgCannotCompressDos, "");
    }
    if (s.programDirectory == "\\BIN" || s.programParentDirectory == "\\BIN") {
        reporter.FailStartup(kMsgCannotCompressBin, "");
    }
    s.floppy = s.compressedFileDrive == "A:" || s.compressedFileDrive == "B:";
    if (s.floppy && s.compressionType != CompressionType::kZip) {
        reporter.FailStartup(kMsgFloppyNeedsPkzip, "");
    }

    DefaultSwitch(s.useINCommands, s.useINCommandsKeyPresent, s.inCommands);
    DefaultSwitch(s.useOUTCommands, s.useOUTCommandsKeyPresent, s.outCommands);
    DefaultSwitch(s.useTSRPreCommands, s.useTSRPreCommandsKeyPresent, s.tsrPreProgramCommands);
    DefaultSwitch(s.useTSRPostCommands, s.useTSRPostCommandsKeyPresent, s.tsrPostProgramCommands);

    if (testMode) {
        for (const std::vector<std::string>& box : ProgramSettingsDisplayBoxes(s)) {
            reporter.ShowTestDisplay(kProgramDisplayTitle, box);
        }
    }
    return info;
}

}  // namespace settings
