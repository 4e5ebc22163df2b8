// Directories and disks: making and removing directories, free space and cluster size.
//
// Decisions:
// - Making a directory that exists (in any case) fails with 5, as DOS does; removing one that
//   holds anything fails with 5, the current directory of its drive with 16, a drive's root
//   with 5, a name that is not a directory with 3. Both work on the descriptor of the parent
//   directory, opened (or held, for making) beneath the drive's root; a new name DOS forbids
//   is refused with 3.
// - Free space is what statvfs gives an unprivileged user (f_bavail blocks of f_frsize bytes),
//   of the drive's directory or of a directory in it (which may be a mount of its own); the
//   cluster size is f_frsize. A drive whose directory cannot be read is not ready (152).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {
namespace {

Error DriveStatistics(char drive, struct statvfs* facts) {
    if (drive == 0) drive = GetCurrentDrive();
    const detail::Drive* mapped = detail::FindDrive(drive);
    if (!mapped) return kErrInvalidDrive;
    if (statvfs(mapped->host.c_str(), facts) != 0) return kErrDriveNotReady;
    return kOk;
}

}  // namespace

Error MakeDirectory(std::string_view path) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (location.Complete()) return kErrAccessDenied;
    if (location.found + 1 < location.names.size()) return kErrPathNotFound;
    if (detail::DeviceNamed(location.names.back()) != detail::Device::kNone) return kErrAccessDenied;
    if (!detail::IsValidNewName(location.names.back())) return kErrPathNotFound;
    // The last name alone is missing, so the lookup found its directory (Location::parent).
    int parent = -1;
    if (Error error = detail::HeldParent(location, &parent)) return error;
    const std::string& name = location.names.back();
    if (mkdirat(parent, name.c_str(), 0777) != 0) {
        if (errno == EEXIST) return kErrAccessDenied;
        return detail::FromErrno(errno == ENOENT ? ENOTDIR : errno);
    }
    struct stat made, after;
    if (fstatat(parent, name.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0) detail::NoteMadeDirectory(location.host, made);
    if (fstat(parent, &after) == 0) detail::NoteNewName(detail::ParentHostPath(location), name, location.parent, after);
    return kOk;
}

Error RemoveDirectory(std::string_view path) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (!location.Complete()) return kErrPathNotFound;
    if (location.names.empty()) return kErrAccessDenied;
    const auto& current = detail::State().currentDirectory[detail::DriveIndex(location.drive)];
    if (current.size() == location.names.size()) {
        bool same = true;
        for (size_t i = 0; i < current.size() && same; ++i) {
            same = detail::SameDosName(current[i], location.names[i]);
        }
        if (same) return kErrRemoveCurrentDirectory;
    }
    detail::Entry entry;
    if (Error error = detail::OpenEntry(location, &entry)) return error;
    struct stat st;
    if (fstatat(entry.parent.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
        return kErrPathNotFound;
    }
    detail::ForgetListings(detail::ParentHostPath(location));
    if (unlinkat(entry.parent.Get(), entry.name.c_str(), AT_REMOVEDIR) != 0) {
        return errno == EEXIST ? Error{kErrAccessDenied} : detail::FromErrno(errno);  // EEXIST: not empty
    }
    return kOk;
}

Error DiskFree(char drive, uint64_t* freeBytes) {
    struct statvfs facts;
    if (Error error = DriveStatistics(drive, &facts)) return error;
    *freeBytes = static_cast<uint64_t>(facts.f_bavail) * facts.f_frsize;
    return kOk;
}

Error DirectoryFree(std::string_view directory, uint64_t* freeBytes) {
    std::string host;
    if (Error error = HostPath(directory, Purpose::kRead, &host)) return error;
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
    struct statvfs facts;
    if (statvfs(host.c_str(), &facts) != 0) return kErrDriveNotReady;
    *freeBytes = static_cast<uint64_t>(facts.f_bavail) * facts.f_frsize;
    return kOk;
}

Error ClusterSize(char drive, uint32_t* bytesPerCluster) {
    struct statvfs facts;
    if (Error error = DriveStatistics(drive, &facts)) return error;
    *bytesPerCluster = static_cast<uint32_t>(facts.f_frsize ? facts.f_frsize : facts.f_bsize);
    return kOk;
}

}  // namespace dos
