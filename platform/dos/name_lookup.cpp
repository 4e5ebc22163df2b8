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
// - Host names compare with their trailing dots and blanks dropped, as DOS names do.
// - Lookup only finds names: it does not vouch for containment, which every operation that
//   changes the drive gets from its descriptors (beneath.cpp). HostPath for writing checks
//   that the deepest existing name resolves inside the drive, for callers that hand the path
//   on; such a check by name holds only until the tree changes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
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

std::string HostPrefix(const std::string& root, const std::vector<std::string>& names, size_t count) {
    std::string path = root;
    for (size_t i = 0; i < count; ++i) {
        if (path.back() != '/') path += '/';
        path += names[i];
    }
    return path;
}

}  // namespace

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
