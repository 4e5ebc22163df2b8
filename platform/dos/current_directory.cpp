// The current drive and the current directory of each drive.
//
// Changing the directory of the current drive also changes the host working directory, and
// so does changing the drive, so a child starts where DOS would start it.
// Decisions:
// - The current directory is kept in the host names' own case (the names found when it was
//   entered), so relative paths resolve without a directory scan; it is given back in upper
//   case, as DOS gives it and as FullPath writes paths, so the two compare.
// - Making another drive current whose directory has vanished falls back to its root; when
//   the drive's own directory is gone the change fails (152) and the current drive stays.
// - Both the DOS and the host current directory only ever move to a directory opened
//   beneath the drive's root (fchdir to that descriptor): a link out of the drive is not
//   entered (3), also when it is swapped in while the change runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

Error detail::OpenCurrentDirectory(char drive, UniqueFd* fd) {
    const auto& names = State().currentDirectory[DriveIndex(drive)];
    std::string relative;
    for (const std::string& name : names) relative += (relative.empty() ? "" : "/") + name;
    return OpenBeneath(drive, relative, O_PATH | O_DIRECTORY, 0, fd);
}

Error ChangeDirectory(std::string_view path) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (!location.Complete()) return kErrPathNotFound;
    detail::UniqueFd directory;
    if (detail::OpenBeneath(location.drive, detail::RelativeHostPath(location, location.names.size()),
                            O_PATH | O_DIRECTORY, 0, &directory) != kOk) {
        return kErrPathNotFound;
    }
    detail::NamespaceState& state = detail::State();
    if (location.drive == state.currentDrive && fchdir(directory.Get()) != 0) {
        return detail::FromErrno(errno, kErrPathNotFound);
    }
    state.currentDirectory[detail::DriveIndex(location.drive)] = std::move(location.names);
    return kOk;
}

Error GetCurrentDirectory(char drive, std::string* directory) {
    detail::NamespaceState& state = detail::State();
    if (drive == 0) drive = state.currentDrive;
    if (!detail::FindDrive(drive)) return kErrInvalidDrive;
    *directory = AsciiUpper(detail::JoinDosPath(drive, state.currentDirectory[detail::DriveIndex(drive)]));
    return kOk;
}

char GetCurrentDrive() { return detail::State().currentDrive; }

Error SetCurrentDrive(char drive) {
    if (!detail::FindDrive(drive)) return kErrInvalidDrive;
    detail::NamespaceState& state = detail::State();
    detail::UniqueFd directory;
    bool atRoot = false;
    if (detail::OpenCurrentDirectory(drive, &directory) != kOk) {
        if (detail::OpenBeneath(drive, "", O_PATH | O_DIRECTORY, 0, &directory) != kOk) return kErrDriveNotReady;
        atRoot = true;
    }
    if (fchdir(directory.Get()) != 0) return kErrDriveNotReady;
    if (atRoot) state.currentDirectory[detail::DriveIndex(drive)].clear();
    state.currentDrive = AsciiUpper(drive);
    return kOk;
}

}  // namespace dos
