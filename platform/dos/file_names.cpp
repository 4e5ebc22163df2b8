// Directory entries of files: deleting, renaming and replacing.
//
// Decisions:
// - Rename refuses (5) a target that exists in any case, atomically where the host file
//   system supports a no-replace rename; renaming a name to another case of itself is allowed.
// - Delete removes a symbolic link, FIFO, socket or device entry itself, never what it names.
// - Both names are reached through descriptors of their directories opened beneath the
//   drive's root; the last names are never followed.
// - A device name can be neither deleted nor renamed (5); a new name holding a character DOS
//   forbids is refused (3).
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

// Locates both names of a rename or replace, on one drive, and opens their directories.
Error LocatePair(std::string_view from, std::string_view to, detail::Location* source,
                 detail::Location* target, detail::Entry* sourceEntry, detail::Entry* targetEntry) {
    if (Error error = detail::Locate(from, source)) return error;
    if (Error error = detail::Locate(to, target)) return error;
    if (source->drive != target->drive) return kErrNotSameDevice;
    if (detail::NamesDevice(*source) || detail::NamesDevice(*target)) return kErrAccessDenied;
    if (!source->Complete()) return source->MissingError();
    if (source->names.empty() || target->names.empty()) return kErrAccessDenied;
    if (!target->Complete()) {
        if (target->found + 1 < target->names.size()) return kErrPathNotFound;
        if (!detail::IsValidNewName(target->names.back())) return kErrPathNotFound;
    }
    if (Error error = detail::OpenEntry(*source, sourceEntry)) return error;
    if (Error error = detail::OpenEntry(*target, targetEntry)) return error;
    // Both directories change names: what was remembered of them no longer holds.
    detail::ForgetListings(detail::ParentHostPath(*source));
    detail::ForgetListings(detail::ParentHostPath(*target));
    return kOk;
}

}  // namespace

Error DeleteFile(std::string_view path) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (detail::NamesDevice(location)) return kErrAccessDenied;
    if (!location.Complete()) return location.MissingError();
    detail::Entry entry;
    if (Error error = detail::OpenEntry(location, &entry)) return error;
    detail::UniqueFd itself;
    struct stat st;
    if (Error error = detail::OpenEntryItself(entry, &itself, &st)) return error;
    if (S_ISDIR(st.st_mode) || detail::IsReadOnly(itself.Get(), st)) return kErrAccessDenied;
    detail::ForgetListings(detail::ParentHostPath(location));
    if (unlinkat(entry.parent.Get(), entry.name.c_str(), 0) != 0) return detail::FromErrno(errno);
    return kOk;
}

Error RenameFile(std::string_view from, std::string_view to) {
    detail::Location source, target;
    detail::Entry sourceEntry, targetEntry;
    if (Error error = LocatePair(from, to, &source, &target, &sourceEntry, &targetEntry)) return error;
    if (target.Complete()) {
        struct stat a, b;
        bool sameEntry =
            fstatat(sourceEntry.parent.Get(), sourceEntry.name.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
            fstatat(targetEntry.parent.Get(), targetEntry.name.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
            a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        if (!sameEntry) return kErrAccessDenied;
        // A change of case: the target is the name as given, not the existing one.
        detail::DosPath given;
        detail::ParseDosPath(to, &given);
        targetEntry.name = given.names.back();
        if (!detail::IsValidNewName(targetEntry.name)) return kErrPathNotFound;
        if (targetEntry.name == sourceEntry.name) return kOk;
    }
    if (renameat2(sourceEntry.parent.Get(), sourceEntry.name.c_str(), targetEntry.parent.Get(),
                  targetEntry.name.c_str(), RENAME_NOREPLACE) == 0) {
        return kOk;
    }
    if (errno == EEXIST) return kErrAccessDenied;
    if (errno != EINVAL && errno != ENOSYS) return detail::FromErrno(errno);
    // The file system has no no-replace rename: check, then rename.
    struct stat st;
    if (fstatat(targetEntry.parent.Get(), targetEntry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return kErrAccessDenied;
    }
    if (renameat(sourceEntry.parent.Get(), sourceEntry.name.c_str(), targetEntry.parent.Get(),
                 targetEntry.name.c_str()) != 0) {
        return detail::FromErrno(errno);
    }
    return kOk;
}

Error ReplaceFile(std::string_view replacement, std::string_view existing) {
    detail::Location source, target;
    detail::Entry sourceEntry, targetEntry;
    if (Error error = LocatePair(replacement, existing, &source, &target, &sourceEntry, &targetEntry)) {
        return error;
    }
    if (renameat(sourceEntry.parent.Get(), sourceEntry.name.c_str(), targetEntry.parent.Get(),
                 targetEntry.name.c_str()) != 0) {
        return detail::FromErrno(errno);
    }
    return kOk;
}

}  // namespace dos
