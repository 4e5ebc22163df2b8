// Descriptors obtained beneath a drive's root: how every change to a drive reaches the host
// without a link, swapped in by another user between a check and its use, sending it outside.
//
// A path is opened with openat2 and RESOLVE_BENEATH from a descriptor of the drive's
// directory, so the kernel itself refuses any step out of it, also one made by a rename racing
// the resolution. Operations on an entry itself (delete, rename, mkdir, attributes) run on the
// descriptor of its parent with the last name, which they never follow.
// Decisions:
// - An absolute link whose target lies inside the drive is still followed: the path is
//   resolved once in full (realpath) and the resolved names opened again beneath the root, so
//   whatever changes meanwhile, the descriptor obtained lies inside the drive.
// - Where the kernel has no openat2 (before Linux 5.6) the path is checked with realpath and
//   then opened by name: that check cannot hold under a race, and it is the only place left
//   where the layer relies on one.
// - Z: mapped to "/" holds every host path, so it needs no check.
// - A concurrent rename makes openat2 fail with EAGAIN; the open is then tried again a few
//   times before giving up with 5.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

constexpr int kAttempts = 8;

int OpenAt2(int directory, const std::string& relative, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* name = relative.empty() ? "." : relative.c_str();
    for (int attempt = 0;; ++attempt) {
        long fd = syscall(SYS_openat2, directory, name, &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        if ((errno != EAGAIN && errno != EINTR) || attempt == kAttempts) return -1;
    }
}

// `resolved` below `root` ("" for the root itself), or false when it lies outside.
bool Below(const std::string& resolved, const std::string& root, std::string* relative) {
    if (resolved == root) {
        relative->clear();
        return true;
    }
    if (resolved.compare(0, root.size(), root) != 0 || resolved.size() <= root.size() ||
        resolved[root.size()] != '/') {
        return false;
    }
    *relative = resolved.substr(root.size() + 1);
    return true;
}

// The names a path resolves to now, below the drive's resolved root: the whole path when it
// exists, else its directory resolved and the last name as given.
bool ResolveNow(const std::string& host, const std::string& root, std::string* relative) {
    char resolved[PATH_MAX];
    if (realpath(host.c_str(), resolved)) return Below(resolved, root, relative);
    if (errno != ENOENT) return false;
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || !realpath(host.substr(0, slash ? slash : 1).c_str(), resolved)) {
        return false;
    }
    if (!Below(resolved, root, relative)) return false;
    if (!relative->empty()) *relative += '/';
    *relative += host.substr(slash + 1);
    return true;
}

std::string Joined(const std::string& base, const std::string& relative) {
    if (relative.empty()) return base;
    return base == "/" ? "/" + relative : base + "/" + relative;
}

}  // namespace

void UniqueFd::Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::string RelativeHostPath(const Location& location, size_t count) {
    std::string relative;
    for (size_t i = 0; i < count; ++i) {
        if (i) relative += '/';
        relative += location.names[i];
    }
    return relative;
}

Error OpenBeneath(char drive, const std::string& relative, int flags, mode_t mode, UniqueFd* fd) {
    const Drive* mapped = FindDrive(drive);
    if (!mapped) return kErrInvalidDrive;
    const std::string& realRoot = DriveRealRoot(drive);
    UniqueFd root(open(mapped->host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) return kErrDriveNotReady;
    if (realRoot == "/") {
        int opened = openat(root.Get(), relative.empty() ? "." : relative.c_str(), flags | O_CLOEXEC, mode);
        if (opened < 0) return FromErrno(errno);
        *fd = UniqueFd(opened);
        return kOk;
    }
    int opened = OpenAt2(root.Get(), relative, flags, mode);
    if (opened >= 0) {
        *fd = UniqueFd(opened);
        return kOk;
    }
    std::string resolved;
    if (errno == ENOSYS) {
        // No openat2: a check by name, then an open by name.
        if (!ResolveNow(Joined(mapped->host, relative), realRoot, &resolved)) return kErrAccessDenied;
        opened = open(Joined(realRoot, resolved).c_str(), flags | O_CLOEXEC, mode);
        if (opened < 0) return FromErrno(errno);
        *fd = UniqueFd(opened);
        return kOk;
    }
    if (errno != EXDEV) return FromErrno(errno);
    // An absolute link on the way, or a way out: open the names it resolves to, beneath again.
    if (!ResolveNow(Joined(mapped->host, relative), realRoot, &resolved)) return kErrAccessDenied;
    opened = OpenAt2(root.Get(), resolved, flags, mode);
    if (opened < 0) return errno == EXDEV ? Error{kErrAccessDenied} : FromErrno(errno);
    *fd = UniqueFd(opened);
    return kOk;
}

Error OpenEntry(const Location& location, Entry* entry) {
    if (location.names.empty()) return kErrAccessDenied;
    size_t depth = location.names.size() - 1;
    if (Error error = OpenBeneath(location.drive, RelativeHostPath(location, depth),
                                  O_PATH | O_DIRECTORY, 0, &entry->parent)) {
        return error == kErrFileNotFound ? Error{kErrPathNotFound} : error;
    }
    entry->name = location.names.back();
    return kOk;
}

Error OpenEntryItself(const Entry& entry, UniqueFd* fd, struct stat* st) {
    int opened = openat(entry.parent.Get(), entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) return FromErrno(errno);
    *fd = UniqueFd(opened);
    if (fstat(opened, st) != 0) return FromErrno(errno);
    return kOk;
}

}  // namespace dos::detail
