// The current drive and the current directory of each drive.
//
// Changing the directory of the current drive also changes the host working directory, and
// so does changing the drive, so a child starts where DOS would start it.
// Decisions:
// - The current directory is kept in the host names' own case (the names found when it was
//   entered), so relative paths resolve without a directory scan; it is given back in upper
//   case, as DOS gives it and as FullPath writes paths, so the two compare.
// - Making another drive current whose directory has vanished falls back to its root.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

std::string detail::CurrentHostDirectory(char drive) {
    const auto& names = State().currentDirectory[DriveIndex(drive)];
    std::string host;
    if (HostPath(JoinDosPath(drive, names), Purpose::kRead, &host) != kOk) return "";
    return host;
}

Error ChangeDirectory(std::string_view path) {
    detail::Location location;
    if (Error error = detail::Locate(path, detail::Use::kRead, &location)) return error;
    if (!location.Complete()) return kErrPathNotFound;
    struct stat st;
    if (stat(location.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
    detail::NamespaceState& state = detail::State();
    if (location.drive == state.currentDrive && chdir(location.host.c_str()) != 0) {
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
    const detail::Drive* mapped = detail::FindDrive(drive);
    if (!mapped) return kErrInvalidDrive;
    detail::NamespaceState& state = detail::State();
    state.currentDrive = AsciiUpper(drive);
    std::string host = detail::CurrentHostDirectory(drive);
    if (host.empty() || chdir(host.c_str()) != 0) {
        state.currentDirectory[detail::DriveIndex(drive)].clear();
        if (chdir(mapped->host.c_str()) != 0) return kErrDriveNotReady;
    }
    return kOk;
}

}  // namespace dos
