// Case-insensitive name lookup: a DOS path to the host path it names.
//
// When a listing of the last name's directory is remembered, one stat of that directory and
// the listing answer. Otherwise the fast path is one lstat of the whole path in the case asked
// for; when that misses, one stat of the parent directory in the case asked for and a search
// of that directory alone for the last name. Only when the parent is missing too is the path
// walked name by name, a directory scanned only for a name that is absent in the case given.
//
// The search of the parent is answered from a listing of it remembered in this process
// (directory_listings.cpp) while the directory's device, inode, modification and change times
// are those the listing was read (or made) under; the names this process creates there are
// added to it as they are made, with the directory's times taken just after, so a tree being
// extracted is read once per directory however many names it receives. Every change to a
// directory's names sets both times to the time of the change. A listing read from disk is
// kept only when the directory's last change was stamped before the clock read ahead of it, on
// a file system that stamps from this host's clock to the nanosecond (directory_listings.cpp),
// so a later change always shows as new times. What a listing can still miss is a change by
// another process that leaves the times as recorded after one of this process's own
// creations: one made in the same clock tick as that creation (a few milliseconds on ext4),
// or one made between this process's lookup and its own creation there. What such a change
// can do:
// - A name another process created is not found: in another case, a second name of that case
//   is made beside it (find first/next then reports both as a case collision); in the case
//   asked for, an exclusive creation meets it and refuses (80), and a truncating creation
//   truncates it as it would had it been seen. Creation never follows a link and never
//   replaces an entry, so no file is lost this way.
// - A name another process removed is still found in another case: the operation on it then
//   finds nothing (2), or an exclusive creation in another case reports 80.
// Deleting or renaming through this layer, or running a child program, forgets the listings
// concerned.
// Decisions:
// - When several host names match a name case-insensitively and none matches exactly, the
//   first in byte order is taken (such names are reported by find first/next and left alone).
// - Host names compare with their trailing dots and blanks dropped, as DOS names do.
// - Lookup only finds names: it does not vouch for containment, which every operation that
//   changes the drive gets from its descriptors (beneath.cpp). HostPath for writing checks
//   that the deepest existing name resolves inside the drive, for callers that hand the path
//   on; such a check by name holds only until the tree changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

std::string HostPrefix(const std::string& root, const std::vector<std::string>& names, size_t count) {
    std::string path = root;
    for (size_t i = 0; i < count; ++i) {
        if (path.back() != '/') path += '/';
        path += names[i];
    }
    return path;
}

}  // namespace

std::string ParentHostPath(const Location& location) {
    const Drive* drive = FindDrive(location.drive);
    if (!drive || location.names.empty()) return drive ? drive->host : std::string();
    return HostPrefix(drive->host, location.names, location.names.size() - 1);
}

bool SameDosName(std::string_view hostName, std::string_view wanted) {
    while (!hostName.empty() && (hostName.back() == '.' || hostName.back() == ' ')) hostName.remove_suffix(1);
    if (hostName.size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (AsciiUpper(hostName[i]) != AsciiUpper(wanted[i])) return false;
    }
    return true;
}

Error Locate(std::string_view path, Location* location) {
    DosPath parsed;
    if (Error error = ParseDosPath(path, &parsed)) return error;
    const Drive* drive = FindDrive(parsed.drive);
    location->drive = parsed.drive;
    location->names = std::move(parsed.names);
    location->host = HostPrefix(drive->host, location->names, location->names.size());

    struct stat st;
    std::string parent;
    if (!location->names.empty()) {
        parent = HostPrefix(drive->host, location->names, location->names.size() - 1);
        std::string hostName;
        Listed listed = Listed::kUnknown;
        if (HasListing(parent) && stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            listed = ListedOnly(parent, st, location->names.back(), &hostName);
        }
        if (listed != Listed::kUnknown) {
            location->found = location->names.size() - 1;
            location->parentKnown = true;
            location->parent = st;
            if (listed == Listed::kFound) {
                location->names.back() = std::move(hostName);
                location->found = location->names.size();
                location->host = HostPrefix(drive->host, location->names, location->names.size());
            }
            return kOk;
        }
    }
    if (lstat(location->host.c_str(), &st) == 0) {
        location->found = location->names.size();
    } else if (errno == ENOENT && !location->names.empty() && stat(parent.c_str(), &st) == 0 &&
               S_ISDIR(st.st_mode)) {
        // Only the last name is absent in the case given: look for it in another case.
        location->found = location->names.size() - 1;
        location->parentKnown = true;
        location->parent = st;
        std::string hostName;
        if (FindName(parent, st, location->names.back(), &hostName)) {
            location->names.back() = std::move(hostName);
            location->found = location->names.size();
            location->host = HostPrefix(drive->host, location->names, location->names.size());
        }
    } else {
        if (stat(drive->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrDriveNotReady;
        std::string current = drive->host;
        size_t found = 0;
        for (std::string& name : location->names) {
            std::string candidate = HostPrefix(current, {name}, 1);
            if (lstat(candidate.c_str(), &st) != 0) {
                location->blocked = errno == ENOTDIR;
                if (errno != ENOENT) break;
                std::string hostName;
                if (!ScanForName(current, name, &hostName)) break;
                name = hostName;
                candidate = HostPrefix(current, {name}, 1);
            }
            current = std::move(candidate);
            ++found;
        }
        location->found = found;
        location->host = HostPrefix(drive->host, location->names, location->names.size());
    }
    return kOk;
}

}  // namespace detail

Error HostPath(std::string_view path, Purpose purpose, std::string* host) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (purpose == Purpose::kWrite) {
        // The deepest name that exists must resolve inside the drive.
        size_t depth = location.Complete() ? location.names.size() : location.found;
        detail::UniqueFd fd;
        if (detail::OpenBeneath(location.drive, detail::RelativeHostPath(location, depth), O_PATH, 0, &fd) ==
            kErrAccessDenied) {
            return kErrAccessDenied;
        }
    }
    *host = std::move(location.host);
    return kOk;
}

}  // namespace dos
