// Case-insensitive name lookup: a DOS path to the host path it names.
//
// The fast path is one lstat of the whole path in the case asked for; only when that misses
// is the path walked name by name, and a directory scanned only for a name that is absent in
// the case given. Nothing is cached, so other processes changing the tree are always seen.
// Decisions:
// - When several host names match a name case-insensitively and none matches exactly, the
//   first in byte order is taken (such names are reported by find first/next and left alone).
// - Host names compare with their trailing dots dropped, as DOS names do.
// - Writing refuses (5) a path that leads out of its drive: the deepest existing directory
//   (and, for writing through, an existing last name) must resolve inside the drive's own
//   resolved directory; a dangling symbolic link is never written through.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

// The host name in `directory` matching `wanted` case-insensitively, if any.
bool ScanForName(const std::string& directory, const std::string& wanted, std::string* found) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return false;
    bool any = false;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!SameDosName(name, wanted)) continue;
        if (!any || name < *found) *found = std::string(name);
        any = true;
    }
    closedir(dir);
    return any;
}

bool Inside(const std::string& resolved, const std::string& root) {
    if (root == "/") return true;
    return resolved == root ||
           (resolved.compare(0, root.size(), root) == 0 && resolved.size() > root.size() &&
            resolved[root.size()] == '/');
}

bool ResolvesInside(const std::string& path, const std::string& root) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) && Inside(resolved, root);
}

std::string HostPrefix(const std::string& root, const std::vector<std::string>& names, size_t count) {
    std::string path = root;
    for (size_t i = 0; i < count; ++i) {
        if (path.back() != '/') path += '/';
        path += names[i];
    }
    return path;
}

Error CheckContained(const Location& location, Use use) {
    const std::string& root = DriveRealRoot(location.drive);
    if (root == "/") return kOk;
    const std::string& hostRoot = FindDrive(location.drive)->host;
    if (location.Complete() && use == Use::kWriteThrough) {
        // The last name itself is written through, whatever it is.
        if (!ResolvesInside(location.host, root)) return kErrAccessDenied;
        return kOk;
    }
    // The directory that holds (or will hold) the entry.
    size_t depth = location.Complete() ? location.names.size() - (location.names.empty() ? 0 : 1)
                                       : location.found;
    if (!ResolvesInside(HostPrefix(hostRoot, location.names, depth), root)) return kErrAccessDenied;
    return kOk;
}

}  // namespace

bool SameDosName(std::string_view hostName, std::string_view wanted) {
    while (!hostName.empty() && hostName.back() == '.') hostName.remove_suffix(1);
    if (hostName.size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (AsciiUpper(hostName[i]) != AsciiUpper(wanted[i])) return false;
    }
    return true;
}

Error Locate(std::string_view path, Use use, Location* location) {
    DosPath parsed;
    if (Error error = ParseDosPath(path, &parsed)) return error;
    const Drive* drive = FindDrive(parsed.drive);
    location->drive = parsed.drive;
    location->names = std::move(parsed.names);
    location->host = HostPrefix(drive->host, location->names, location->names.size());

    struct stat st;
    if (lstat(location->host.c_str(), &st) == 0) {
        location->found = location->names.size();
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
    if (use != Use::kRead) return CheckContained(*location, use);
    return kOk;
}

}  // namespace detail

Error HostPath(std::string_view path, Purpose purpose, std::string* host) {
    detail::Location location;
    detail::Use use = purpose == Purpose::kWrite ? detail::Use::kWriteThrough : detail::Use::kRead;
    if (Error error = detail::Locate(path, use, &location)) return error;
    *host = std::move(location.host);
    return kOk;
}

}  // namespace dos
