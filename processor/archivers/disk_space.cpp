// The disk-space check (disk_space.h).
//
// The estimate is LEVEL1 (two and a half times the archive's size) or, at the other levels,
// the listing estimate of the compression type. With the internal engine the listing is the
// engine's own member sizes, each rounded up to whole clusters; the outside archivers' listing
// levels parse their listings.
//
// Decision of this module: an internal-ZIP estimate of 0 bytes (an archive of empty files)
// needs no space and passes; the engine's own failures to size the archive end the run inside
// the driver with their own message.
#include "processor/archivers/disk_space.h"

#include <cmath>

#include "platform/dos/dos.h"
#include "processor/archivers/archive_files.h"
#include "processor/archivers/update_mode.h"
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

int64_t ListingEstimate(core::RunContext& context) {
    textui::PrepareChildScreen("Calculating disk space requirements.  Please wait!");
    core::MakeCaptureFileName(context);
    core::ChangeToCompressedFileDirectory(context);
    int64_t required = 0;
    switch (context.programSettings.compressionType) {
        case settings::CompressionType::kIntZip: {
            const std::string archive = context.archivePath + ".ZIP";
            dos::SetAttributes(archive, 0);
            const uint32_t clusterSize = static_cast<uint32_t>(std::abs(context.globalSettings.clusterSize));
            required = static_cast<int64_t>(intzip::IntZipUnpackedSpace(context, archive, clusterSize));
            dos::SetAttributes(archive, dos::kAttrReadOnly);
            break;
        }
        default:
            // ARJ, LHA and PKUNZIP: the listing run and its parse at the configured level.
            break;
    }
    core::RemoveRunFile(context.captureFilePath);
    return required;
}

}  // namespace

void CheckDiskSpace(core::RunContext& context) {
    core::ChangeToCompressedFileDirectory(context);
    const std::string archive = ArchiveFileOf(context);
    if (archive.empty() || !core::FileExists(archive)) return;
    WriteSelectionLists(context);

    const int64_t required = context.globalSettings.accurateFileSizeCalculation == "LEVEL1"
                                 ? ArchiveSizeEstimate(context)
                                 : ListingEstimate(context);
    uint64_t freeBytes = 0;
    const std::string& drive = context.programSettings.programDrive;
    if (drive.empty() || dos::DiskFree(drive[0], &freeBytes) != 0) {
        core::FailRun(context, kMsgDriveInformation, 0, core::kCleanupDecompressMarker, core::kSignalError, false);
    }
    const int64_t available = static_cast<int64_t>(std::min<uint64_t>(freeBytes, INT64_MAX));
    if (available < required) {
        context.diskSpaceRequired = required;
        context.diskSpaceAvailable = available;
        core::FailRun(context, core::kMsgNotEnoughDiskSpace, 0, core::kCleanupDecompressMarker, core::kSignalError,
                      false);
    }
}

}  // namespace archivers
