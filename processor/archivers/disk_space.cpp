// The disk-space check (disk_space.h).
//
// The estimate is LEVEL1 (two and a half times the archive's size) or, at the other levels,
// the listing estimate of the compression type. With the internal engine the listing is the
// engine's own member sizes, each rounded up to whole clusters; ARJ, LHA and PKUNZIP list the
// archive (listing_estimate.h reads their listings): LEVEL2 from the screen rows the listing
// left (7 to 25), LEVEL3 from the last 240 bytes of the capture file their output went to,
// LEVEL4 (and any other value) from every entry in the capture file.
//
// Decisions of this module:
// - Figures are 64-bit: a drive with more than 2 GiB free is not taken for a full one.
// - Free space is that of the file system the program directory is on (statvfs of the
//   directory, or of its nearest existing parent before its first extraction), which need not
//   be the file system of the drive's root.
// - A listing the estimate cannot read ends the run with message 11, as free space that cannot
//   be read does: taking it for "nothing needed" would let a decompression fill the disk.
// - Message 37 shows both figures clamped to its "###,###,###" picture (999,999,999 at most);
//   the comparison uses the full figures.
// - An internal-ZIP estimate of 0 bytes (an archive of empty files) needs no space and passes;
//   the engine's own failures to size the archive end the run inside the driver with their
//   own message.
#include "processor/archivers/disk_space.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/text_lines.h"
#include "processor/archivers/archive_files.h"
#include "processor/archivers/command_lines.h"
#include "processor/archivers/find_archiver.h"
#include "processor/archivers/listing_estimate.h"
#include "processor/archivers/outside_extraction.h"
#include "processor/archivers/run_archiver.h"
#include "processor/archivers/update_mode.h"
#include "processor/core/child_judging.h"
#include "processor/core/child_runner.h"
#include "processor/core/directories.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/run_files.h"
#include "processor/core/signal_file.h"
#include "processor/core/temporary_names.h"
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_driver.h"

namespace archivers {

namespace {

constexpr unsigned kMsgDriveInformation = 11;
constexpr int64_t kLargestShownFigure = 999999999;  // "###,###,###"
constexpr uint64_t kCaptureTail = 240;               // LEVEL3 reads the listing's last bytes

enum class Level { kArchiveSize, kScreenTotals, kCaptureTotals, kEveryEntry };

Level LevelOf(const std::string& setting) {
    if (setting == "LEVEL1") return Level::kArchiveSize;
    if (setting == "LEVEL2") return Level::kScreenTotals;
    if (setting == "LEVEL3") return Level::kCaptureTotals;
    return Level::kEveryEntry;
}

[[noreturn]] void FailSpaceCheck(core::RunContext& context, unsigned message) {
    core::FailRun(context, message, 0, core::kCleanupDecompressMarker, core::kSignalError, false);
}

// LEVEL1: the first archive of ".ARJ", ".LZH", ".ZIP" that exists, x 2.5, halves up.
int64_t ArchiveSizeEstimate(const core::RunContext& context) {
    for (const char* extension : {".ARJ", ".LZH", ".ZIP"}) {
        dos::File file;
        uint64_t size = 0;
        if (dos::OpenFile(context.archivePath + extension, dos::Access::kRead, &file) != 0) continue;
        if (file.Size(&size) != 0) continue;
        return static_cast<int64_t>(2 * size + (size + 1) / 2);
    }
    return 0;
}

// The listing run of an outside archiver: never windowed; its output on the screen (LEVEL2) or
// in the capture file; judged without recovery, clean-up kind 2.
void RunListing(core::RunContext& context, const ArchiverCommand& command, ToolKind tool, bool onScreen) {
    const settings::GlobalSettings& global = context.globalSettings;
    const bool swapped = core::decideSwap(global.decompressionSwap, global.decompressionTripPoint,
                                          BuiltInSwapThreshold(tool, Operation::kDecompress), dos::LargestFreeBlock());
    dos::ChildOptions output;
    if (onScreen) {
        output.output = dos::ChildOptions::Output::kTerminal;
        textui::ShowChildOutput(output);
    } else {
        output.output = dos::ChildOptions::Output::kFile;
        output.outputFile = context.captureFilePath;
    }
    core::RunChild(context, command.Command(), false, swapped, output);
    core::JudgeChildResult(context, JudgingToolIndex(tool, Operation::kDecompress), core::kCleanupDecompressMarker,
                           false);
}

// The capture file's lines, or only those of its last 240 bytes (the first may then be a
// partial one); nullopt when it cannot be read.
std::optional<std::vector<std::string>> CaptureLines(const std::string& path, bool tailOnly) {
    dos::File file;
    uint64_t size = 0;
    if (dos::OpenFileNoFollow(path, &file) != dos::kOk || file.Size(&size) != dos::kOk) return std::nullopt;
    if (tailOnly && size > kCaptureTail &&
        file.Seek(static_cast<int64_t>(size - kCaptureTail), dos::SeekFrom::kStart) != dos::kOk) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    dos::TextLineReader reader(file);
    std::string line;
    bool got = false;
    for (;;) {
        if (reader.ReadLine(&line, &got) != dos::kOk) return std::nullopt;
        if (!got) break;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ScreenRows() {
    std::vector<std::string> rows;
    for (int row = 7; row <= 25; ++row) rows.push_back(textui::ReadScreenRow(row));
    return rows;
}

// ARJ, LHA and PKUNZIP: the listing of the archive and its reading at `level`. nullopt when the
// listing cannot be read.
std::optional<int64_t> OutsideListingEstimate(core::RunContext& context, Level level, uint32_t clusterSize) {
    settings::GlobalSettings& global = context.globalSettings;
    const std::string& archive = context.archivePath;
    std::optional<ArchiverCommand> command;
    ToolKind tool = ToolKind::kPkzipFamily;
    auto find = [&context](const char* name, std::string& pathSetting, unsigned message) {
        if (!FindArchiver(name, pathSetting, context.homeDirectory)) FailSpaceCheck(context, message);
    };
    switch (context.programSettings.compressionType) {
        case settings::CompressionType::kArj:
            find("ARJ.EXE", global.arjPath, core::kMsgArjNotFound);
            command = ArjListing(global.arjPath, archive);
            tool = ToolKind::kArj;
            break;
        case settings::CompressionType::kLha:
            find("LHA.EXE", global.lhaPath, core::kMsgLhaNotFound);
            command = LhaListing(global.lhaPath, archive);
            tool = ToolKind::kLha;
            break;
        case settings::CompressionType::kZip:
            find("PKUNZIP.EXE", global.zipPath, core::kMsgPkunzipNotFound);
            command = PkunzipListing(global.zipPath, archive, DecompressSelection(context));
            break;
        default:
            return 0;
    }
    RunListing(context, *command, tool, level == Level::kScreenTotals);
    if (level == Level::kScreenTotals) return TotalsEstimate(ScreenRows(), clusterSize);
    const std::optional<std::vector<std::string>> lines =
        CaptureLines(context.captureFilePath, level == Level::kCaptureTotals);
    if (!lines) return std::nullopt;
    return level == Level::kCaptureTotals ? TotalsEstimate(*lines, clusterSize) : EntriesEstimate(*lines, clusterSize);
}

std::optional<int64_t> ListingEstimate(core::RunContext& context, Level level) {
    textui::PrepareChildScreen("Calculating disk space requirements.  Please wait!");
    core::MakeCaptureFileName(context);
    core::ChangeToCompressedFileDirectory(context);
    const uint32_t clusterSize = static_cast<uint32_t>(std::abs(static_cast<int64_t>(context.globalSettings.clusterSize)));
    std::optional<int64_t> required;
    if (context.programSettings.compressionType == settings::CompressionType::kIntZip) {
        const std::string archive = context.archivePath + ".ZIP";
        dos::SetAttributes(archive, 0);
        required = static_cast<int64_t>(intzip::IntZipUnpackedSpace(context, archive, clusterSize));
        dos::SetAttributes(archive, dos::kAttrReadOnly);
    } else {
        required = OutsideListingEstimate(context, level, clusterSize);
    }
    core::RemoveRunFile(context.captureFilePath);
    return required;
}

// Free bytes where the program directory is (or will be): the directory itself or its nearest
// existing parent.
std::optional<uint64_t> ProgramDirectoryFree(const settings::ProgramSettings& program) {
    std::string directory = program.programDrive + program.programDirectory;
    for (;;) {
        uint64_t freeBytes = 0;
        if (dos::DirectoryFree(directory.size() == 2 ? directory + "\\" : directory, &freeBytes) == dos::kOk) {
            return freeBytes;
        }
        const size_t cut = directory.find_last_of('\\');
        if (directory.size() <= 2 || cut == std::string::npos) return std::nullopt;
        directory.resize(cut);
    }
}

}  // namespace

void CheckDiskSpace(core::RunContext& context) {
    core::ChangeToCompressedFileDirectory(context);
    const std::string archive = ArchiveFileOf(context);
    if (archive.empty() || !dos::Exists(archive, dos::Existence::kNotDirectory)) return;
    WriteSelectionLists(context);

    const Level level = LevelOf(context.globalSettings.accurateFileSizeCalculation);
    const std::optional<int64_t> required =
        level == Level::kArchiveSize ? ArchiveSizeEstimate(context) : ListingEstimate(context, level);
    const std::optional<uint64_t> freeBytes = ProgramDirectoryFree(context.programSettings);
    if (!required || !freeBytes) FailSpaceCheck(context, kMsgDriveInformation);
    const int64_t available = static_cast<int64_t>(std::min<uint64_t>(*freeBytes, INT64_MAX));
    if (available < *required) {
        context.diskSpaceRequired = std::min(*required, kLargestShownFigure);
        context.diskSpaceAvailable = std::min(available, kLargestShownFigure);
        FailSpaceCheck(context, core::kMsgNotEnoughDiskSpace);
    }
}

}  // namespace archivers
