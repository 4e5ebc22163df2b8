// Directory entries of files: existence, deleting, renaming and replacing.
//
// Decisions:
// - Rename refuses (5) a target that exists in any case, atomically where the host file
//   system supports a no-replace rename; renaming a name to another case of itself is allowed.
// - Delete removes a symbolic link, FIFO, socket or device entry itself, never what it names.
// - ReplaceFile is the host's rename: atomic, whatever the attributes of the file it replaces;
//   an existing target keeps its host name (its case), a new one is created as given.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {
namespace {

// Locates both names of a rename or replace, on one drive.
Error LocatePair(std::string_view from, std::string_view to, detail::Location* source,
                 detail::Location* target) {
    if (Error error = detail::Locate(from, detail::Use::kWriteEntry, source)) return error;
    if (Error error = detail::Locate(to, detail::Use::kWriteEntry, target)) return error;
    if (source->drive != target->drive) return kErrNotSameDevice;
    if (!source->Complete()) return source->MissingError();
    if (source->names.empty() || target->names.empty()) return kErrAccessDenied;
    if (!target->Complete() && target->found + 1 < target->names.size()) return kErrPathNotFound;
    return kOk;
}

}  // namespace

bool FileExists(std::string_view path) {
    detail::Location location;
    if (detail::Locate(path, detail::Use::kRead, &location) != kOk || !location.Complete()) return false;
    struct stat st;
    return stat(location.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Error DeleteFile(std::string_view path) {
    detail::Location location;
    if (Error error = detail::Locate(path, detail::Use::kWriteEntry, &location)) return error;
    if (!location.Complete()) return location.MissingError();
    struct stat st;
    if (lstat(location.host.c_str(), &st) != 0) return detail::FromErrno(errno);
    if (S_ISDIR(st.st_mode) || detail::IsReadOnly(location.host, st)) return kErrAccessDenied;
    if (unlink(location.host.c_str()) != 0) return detail::FromErrno(errno);
    return kOk;
}

Error RenameFile(std::string_view from, std::string_view to) {
    detail::Location source, target;
    if (Error error = LocatePair(from, to, &source, &target)) return error;
    if (target.Complete()) {
        struct stat a, b;
        bool sameEntry = lstat(source.host.c_str(), &a) == 0 && lstat(target.host.c_str(), &b) == 0 &&
                         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        if (!sameEntry) return kErrAccessDenied;
        // A change of case: the target is the name as given, not the existing one.
        detail::DosPath given;
        detail::ParseDosPath(to, &given);
        target.host = target.host.substr(0, target.host.rfind('/') + 1) + given.names.back();
        if (target.host == source.host) return kOk;
    }
    if (renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, target.host.c_str(), RENAME_NOREPLACE) == 0) {
        return kOk;
    }
    if (errno == EEXIST) return kErrAccessDenied;
    if (errno != EINVAL && errno != ENOSYS) return detail::FromErrno(errno);
    // The file system has no no-replace rename: check, then rename.
    struct stat st;
    if (lstat(target.host.c_str(), &st) == 0) return kErrAccessDenied;
    if (rename(source.host.c_str(), target.host.c_str()) != 0) return detail::FromErrno(errno);
    return kOk;
}

Error ReplaceFile(std::string_view replacement, std::string_view existing) {
    detail::Location source, target;
    if (Error error = LocatePair(replacement, existing, &source, &target)) return error;
    if (rename(source.host.c_str(), target.host.c_str()) != 0) return detail::FromErrno(errno);
    return kOk;
}

}  // namespace dos
