// The driver's sizing, compress, refresh and decompress operations (intzip_driver.h).
//
// Decisions of this driver:
// - The archive is opened and written at the archive path the caller gives, not under its bare
//   name in the current directory: when the compressed-file directory is not the program's
//   parent directory, the archive must still land where the next decompress looks for it. The
//   engine keeps the archive and its ".!!!" copy out of the archive by file identity wherever
//   it lies.
// - When a compress outside update mode finds an archive already there (kept by a selective
//   run or after members were skipped), existing members are carried over and then refreshed
//   from newer loose files, so that the removal pass can take those too; loose files whose
//   content still differs from their member stay on disk.
// - Files the engine declines to archive are recorded instead of printed, and the removal pass
//   leaves them alone; so are the versions of the files it archived, which spare the removal
//   pass reading them again.
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_callbacks.h"
#include "processor/zip/driver/intzip_driver.h"
#include "processor/zip/driver/intzip_failures.h"
#include "processor/zip/driver/intzip_removal.h"
#include "processor/zip/driver/intzip_state.h"
#include "processor/zip/driver/intzip_tree.h"

namespace intzip {

namespace {

void PassCompressionSettings(const settings::ProgramSettings& program) {
    zip::ZipEngine& engine = Driver().engine;
    zip::ZipSetMode(engine, static_cast<uint8_t>(program.intZipCompressionMode));
    zip::ZipSetImplodeLimits(engine, program.intZipMatchLength, program.intZipRepetitions);
    zip::ZipSetDeflateLevel(engine, program.intZipDeflateLevel);
}

void RecordSkippedAndArchivedFiles() {
    zip::ZipSetOnFileSkipped(Driver().engine,
                             [](const std::string& path, const std::string&) { NoteSkippedFile(path); });
    zip::ZipSetOnFileArchived(Driver().engine, NoteArchivedFile);
}

}  // namespace

uint64_t IntZipUnpackedSpace(core::RunContext& context, const std::string& archive, uint32_t clusterSize) {
    DriverState& driver = Driver();
    if (zip::ZipError error = zip::ZipOpen(driver.engine, archive)) {
        FailOperation(context, WithNumber("Error calculating file sizes.  Error Number = ", error),
                      FailureEnd::kRemoveDecompressMarker);
    }
    zip::ZipMemberList members;
    if (zip::ZipError error = zip::ZipReadDirectory(driver.engine, members, {})) {
        FailOperation(context, WithNumber("Error building file list.  Error Number = ", error),
                      FailureEnd::kRemoveDecompressMarker);
    }
    uint64_t clusters = 0;
    for (const zip::ZipMember& member : members) {
        if (clusterSize != 0) {
            clusters += member.uncompressedSize / clusterSize + (member.uncompressedSize % clusterSize ? 1 : 0);
        }
    }
    driver.counters.filesTotal = static_cast<uint32_t>(members.size());
    zip::ZipClose(driver.engine);
    return clusters * clusterSize;
}

void IntZipCompressDirectory(core::RunContext& context, const std::string& archive) {
    DriverState& driver = Driver();
    zip::ZipEngine& engine = driver.engine;
    std::set<std::string>().swap(driver.filesOnDisk);  // the extraction's: of no use from here on
    if (!BuildDirectoryPatterns()) FailOperation(context, "Insufficient Memory!", FailureEnd::kRemoveCompressMarker);

    const bool existing = zip::ZipOpen(engine, archive) == 0;
    if (!existing) {
        if (zip::ZipError error = zip::ZipCreate(engine, archive)) {
            FailOperation(context, WithNumber("Error creating ZIP file.  Error Number = ", error),
                          FailureEnd::kRemoveCompressMarker);
        }
    }
    InstallCompressCallbacks(!existing);
    RecordSkippedAndArchivedFiles();
    PassCompressionSettings(context.programSettings);
    textui::PrepareProgressScreen("Compressing program using Internal ZIP.  Please wait!", !existing);

    driver.counters.filesDone = 0;
    if (zip::ZipError error = zip::ZipAdd(engine, driver.patterns)) {
        FailOperation(context, WithNumber("Error compressing ZIP file.  Error Number = ", error % 10000),
                      FailureEnd::kRemoveCompressMarker);
    }
    if (!context.programSettings.updateOption) {
        if (existing) zip::ZipFreshen(engine);
        RemoveArchivedFiles(archive);
    }
    zip::ZipFreePatterns(driver.patterns);
    zip::ZipClose(engine);
}

void IntZipFreshenArchive(core::RunContext& context, const std::string& archive) {
    zip::ZipEngine& engine = Driver().engine;
    if (zip::ZipError error = zip::ZipOpen(engine, archive)) {
        FailOperation(context, WithNumber("Error opening ZIP File.  Error Number = ", error), FailureEnd::kOpenMessage);
    }
    textui::PrepareProgressScreen("Updating archive using Internal ZIP.  Please wait!", false);
    zip::ZipFreshen(engine);
    RemoveArchivedFiles(archive);
    zip::ZipClose(engine);
}

bool IntZipDecompressArchive(core::RunContext& context, const std::string& archive) {
    DriverState& driver = Driver();
    zip::ZipEngine& engine = driver.engine;
    if (zip::ZipError error = zip::ZipOpen(engine, archive)) {
        FailOperation(context, WithNumber("Error opening ZIP File.  Error Number = ", error),
                      FailureEnd::kRemoveDecompressMarker);
    }
    InstallDecompressCallbacks();
    zip::ZipSetOption(engine, zip::OptStripDrive | zip::OptExtractPaths);
    textui::PrepareProgressScreen("Decompressing program using Internal ZIP.  Do NOT interrupt!", true);
    driver.counters.filesDone = 0;
    driver.skippedMembers = false;
    driver.filesOnDisk.clear();
    WalkTree([&](const TreeDirectory& directory) {
        for (const dos::FindData& found : directory.files) {
            driver.filesOnDisk.insert(ComparableName(RelativeName(directory, found.name)));
        }
    });
    if (zip::ZipError error = zip::ZipExtract(engine, {})) {
        FailOperation(context, WithNumber("Error decompressing ZIP File.  Error Number = ", error),
                      FailureEnd::kRemoveDecompressMarker);
    }
    zip::ZipClose(engine);
    return !driver.skippedMembers;
}

}  // namespace intzip
