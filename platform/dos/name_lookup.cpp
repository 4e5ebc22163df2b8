// Case-insensitive name lookup: a DOS path to the host path it names.
//
// The fast path is one lstat of the whole path in the case asked for; when that misses, one
// stat of the parent directory in the case asked for and a scan of that directory alone for
// the last name. Only when the parent is missing too is the path walked name by name, a
// directory scanned only for a name that is absent in the case given. Nothing is cached, so
// other processes changing the tree are always seen.
// Decisions:
// - When several host names match a name case-insensitively and none matches exactly, the
//   first in byte order is taken (such names are reported by find first/next and left alone).
// - Host names compare with their trailing dots dropped, as DOS names do.
// - Writing refuses (5) a path that leads out of its drive: the deepest existing directory
//   (and, for writing through, an existing last name) must resolve inside the drive's own
//   resolved directory; a dangling symbolic link is never written through. The check is one
//   openat2 with RESOLVE_BENEATH from the drive's directory; only when that cannot vouch for
//   the path (an absolute link, a kernel without openat2) is the path resolved in full.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

// ASCII upper case without a call: DOS names fold only 'a'..'z'.
inline char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// The host name in `directory` matching `wanted` case-insensitively, if any. Reads the
// directory with getdents64 into a stack buffer; a name of another length is passed over
// before any character is compared.
bool ScanForName(const std::string& directory, const std::string& wanted, std::string* found) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    alignas(dirent64) char buffer[32768];
    bool any = false;
    for (;;) {
        long size = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (size <= 0) break;
        for (long offset = 0; offset < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            std::string_view name = entry->d_name;
            if (name.size() < wanted.size() || FoldCase(name[0]) != FoldCase(wanted[0])) continue;
            if (!SameDosName(name, wanted)) continue;
            if (!any || name < *found) *found = std::string(name);
            any = true;
        }
    }
    close(fd);
    return any;
}

bool Inside(const std::string& resolved, const std::string& root) {
    if (root == "/") return true;
    return resolved == root ||
           (resolved.compare(0, root.size(), root) == 0 && resolved.size() > root.size() &&
            resolved[root.size()] == '/');
}

// Whether `relative` (names below the drive's directory `hostRoot`) resolves without ever
// leaving that directory. False when the kernel cannot say so.
bool ResolvesBeneath(const std::string& hostRoot, const std::string& relative) {
    int root = open(hostRoot.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return false;
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, root, relative.empty() ? "." : relative.c_str(), &how, sizeof how);
    close(root);
    if (fd < 0) return false;
    close(static_cast<int>(fd));
    return true;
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
    // The last name itself when it is written through, whatever it is; else the directory
    // that holds (or will hold) the entry.
    size_t depth = location.Complete() && use == Use::kWriteThrough ? location.names.size()
                   : location.Complete() ? location.names.size() - (location.names.empty() ? 0 : 1)
                                         : location.found;
    std::string relative;
    for (size_t i = 0; i < depth; ++i) {
        if (i) relative += '/';
        relative += location.names[i];
    }
    if (ResolvesBeneath(hostRoot, relative)) return kOk;
    if (!ResolvesInside(HostPrefix(hostRoot, location.names, depth), root)) return kErrAccessDenied;
    return kOk;
}

}  // namespace

bool SameDosName(std::string_view hostName, std::string_view wanted) {
    while (!hostName.empty() && hostName.back() == '.') hostName.remove_suffix(1);
    return AsciiEqualsIgnoringCase(hostName, wanted);
}

Error Locate(std::string_view path, Use use, Location* location) {
    DosPath parsed;
    if (Error error = ParseDosPath(path, &parsed)) return error;
    const Drive* drive = FindDrive(parsed.drive);
    location->drive = parsed.drive;
    location->names = std::move(parsed.names);
    location->host = HostPrefix(drive->host, location->names, location->names.size());

    struct stat st;
    std::string parent;
    if (lstat(location->host.c_str(), &st) == 0) {
        location->found = location->names.size();
    } else if (errno == ENOENT && !location->names.empty() &&
               stat((parent = HostPrefix(drive->host, location->names, location->names.size() - 1)).c_str(),
                    &st) == 0 &&
               S_ISDIR(st.st_mode)) {
        // Only the last name is absent in the case given: look for it in another case.
        location->found = location->names.size() - 1;
        std::string hostName;
        if (ScanForName(parent, location->names.back(), &hostName)) {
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
