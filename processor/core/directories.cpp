// Directory tests and changes.
#include "processor/core/directories.h"

#include "platform/dos/dos.h"
#include "processor/core/message_catalogue.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/signal_file.h"

namespace core {
namespace {

// The drive letter a path names, or 0 for the current drive.
char DriveOf(const std::string& path) {
    // "C:\GAMES" gives 'C' and "\GAMES" gives 0. The length is tested first, so an empty or
    // one-character path also gives 0.
    return path.size() >= 2 && path[1] == ':' ? path[0] : 0;
}

void ChangeToSettingsDirectory(RunContext& context, const std::string& drive,
                               const std::string& directory, unsigned message) {
    // Nothing is put between the parts: "C:" and "\GAMES" give "C:\GAMES", so the directory
    // setting has to bring its own leading backslash.
    std::string path = drive + directory;
    if (!DirectoryExists(path)) {
        // Clean-up is asked for only when this run holds the marker; otherwise none is requested.
        FailRun(context, message, 0,
                context.holdsCompressMarker ? kCleanupCompressMarker : kCleanupNone,
                kSignalError, false);
    }
    ChangeToPath(path);
}

}  // namespace

bool DirectoryExists(const std::string& path) {
    std::string saved;
    // DOS keeps a current directory for each drive, so the one saved is that of the path's drive.
    // A drive that cannot report it counts as a missing directory.
    if (dos::GetCurrentDirectory(DriveOf(path), &saved) != dos::kOk) return false;
    if (dos::ChangeDirectory(path) != dos::kOk) return false;
    // A failed return is not answered with false: the drive would be left in the tested directory,
    // and later relative names would point there.
    CheckDos(dos::ChangeDirectory(saved), "change back after directory test");
    return true;
}

void ChangeToPath(const std::string& path) {
    CheckDos(dos::ChangeDirectory(path), "change directory");
    // Changing the directory of another drive does not make that drive current in DOS, hence the
    // second step. A path without a drive skips it.
    if (char drive = DriveOf(path)) CheckDos(dos::SetCurrentDrive(drive), "change drive");
}

void ChangeToAlternateLaunchDirectory(RunContext& context) {
    const settings::ProgramSettings& p = context.programSettings;
    ChangeToSettingsDirectory(context, p.alternateEXELaunchDrive, p.alternateEXELaunchDirectory,
                              kMsgAlternateLaunchDirectoryMissing);
}

void ChangeToCompressedFileDirectory(RunContext& context) {
    const settings::ProgramSettings& p = context.programSettings;
    ChangeToSettingsDirectory(context, p.compressedFileDrive, p.compressedFileDirectory,
                              kMsgCompressedFileDirectoryMissing);
}

void ChangeToProgramDirectory(RunContext& context) {
    const settings::ProgramSettings& p = context.programSettings;
    ChangeToSettingsDirectory(context, p.programDrive, p.programDirectory,
                              kMsgProgramDirectoryMissing);
}

void ChangeToParentDirectory(RunContext& context) {
    const settings::ProgramSettings& p = context.programSettings;
    ChangeToSettingsDirectory(context, p.programParentDrive, p.programParentDirectory,
                              kMsgParentDirectoryMissing);
}

}  // namespace core
