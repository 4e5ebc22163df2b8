// Held directories (held_directory.h): a tree walked and pruned through directory
// descriptors, one host call per entry.
//
// Decisions:
// - The first directory is opened beneath its drive's root (beneath.cpp), every subdirectory
//   through its parent's descriptor with O_NOFOLLOW, so nothing a walk reaches lies outside
//   the drive, and a link to a directory is never entered.
// - Entries are listed in byte order of their host names, as find first/next lists them, with
//   the same case-collision flags; the listing's entry types (d_type) tell directories, and an
//   entry is examined only where the file system does not tell its type.
// - Files are opened without following a last name that is a link and without blocking on a
//   FIFO; a regular file keeps O_NONBLOCK, which means nothing for one, so the open costs no
//   further call.
// - DeleteEntry removes the entry whatever its DOS attributes: its caller decided to delete
//   that very file (a read-only one included), and clearing the attributes first would also
//   change them for the file's other hard links. Device names are never deleted (5). The
//   remembered listing of the directory is forgotten with each deletion.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// A name that stays inside the directory it is looked up in.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

HeldDirectory::~HeldDirectory() {
    if (fd_ >= 0) close(fd_);
}

HeldDirectory::HeldDirectory(HeldDirectory&& other) noexcept
    : fd_(other.fd_), host_(std::move(other.host_)) {
    other.fd_ = -1;
}

HeldDirectory& HeldDirectory::operator=(HeldDirectory&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
        host_ = std::move(other.host_);
    }
    return *this;
}

Error HeldDirectory::Open(std::string_view path) {
    *this = HeldDirectory();
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (!location.Complete()) return kErrPathNotFound;
    detail::UniqueFd fd;
    if (Error error = detail::OpenBeneath(location.drive, detail::RelativeHostPath(location, location.names.size()),
                                          O_RDONLY | O_DIRECTORY, 0, &fd)) {
        return error == kErrAccessDenied ? error : Error{kErrPathNotFound};
    }
    fd_ = fd.Release();
    host_ = std::move(location.host);
    return kOk;
}

Error HeldDirectory::OpenSubdirectory(const HeldDirectory& parent, const std::string& name) {
    if (this == &parent) return kErrInvalidFunction;
    *this = HeldDirectory();
    if (!IsPlainName(name) || name.find('\\') != std::string::npos) return kErrPathNotFound;
    const int fd = openat(parent.fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? Error{kErrAccessDenied} : Error{kErrPathNotFound};
    fd_ = fd;
    host_ = parent.host_ + (parent.host_.back() == '/' ? "" : "/") + name;
    return kOk;
}

Error HeldDirectory::List(std::vector<Entry>* entries) const {
    entries->clear();
    if (fd_ < 0) return kErrInvalidHandle;
    DIR* dir = fdopendir(fcntl(fd_, F_DUPFD_CLOEXEC, 0));
    if (!dir) return kErrTooManyOpenFiles;
    rewinddir(dir);  // the duplicate shares its position with the held descriptor
    std::vector<std::pair<std::string, unsigned char>> found;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") found.emplace_back(name, entry->d_type);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const auto& [name, type] : found) names.push_back(name);
    const std::vector<bool> collides = detail::CaseCollisions(names);
    entries->reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        bool directory = found[i].second == DT_DIR;
        if (found[i].second == DT_UNKNOWN) {
            struct stat st;
            directory = fstatat(fd_, names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries->push_back({std::move(names[i]), directory, collides[i]});
    }
    return kOk;
}

Error HeldDirectory::Examine(const std::string& name, uint8_t* attributes, FileVersion* version) const {
    if (!IsPlainName(name)) return kErrFileNotFound;
    struct stat st;
    if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return detail::FromErrno(errno, kErrFileNotFound);
    *attributes = detail::HostAttributesAt(fd_, name, st);
    if (name.find('\\') != std::string::npos) *attributes |= kAttrSystem;
    *version = S_ISREG(st.st_mode) ? detail::VersionOf(st) : FileVersion{};
    return kOk;
}

Error HeldDirectory::Version(const std::string& name, FileVersion* version) const {
    if (!IsPlainName(name)) return kErrFileNotFound;
    struct stat st;
    if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return detail::FromErrno(errno, kErrFileNotFound);
    if (!S_ISREG(st.st_mode)) return kErrNotRegularFile;
    *version = detail::VersionOf(st);
    return kOk;
}

Error HeldDirectory::OpenFile(const std::string& name, File* file, FileVersion* version) const {
    if (!IsPlainName(name)) return kErrFileNotFound;
    if (detail::DeviceNamed(name) != detail::Device::kNone) return kErrNotRegularFile;
    int fd;
    do {
        fd = openat(fd_, name.c_str(), kReadFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == ELOOP || errno == ENXIO ? Error{kErrNotRegularFile} : detail::FromErrno(errno);
    detail::UniqueFd opened(fd);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kErrNotRegularFile;
    *version = detail::VersionOfOpened(fd, st);
    file->Close();
    FileAccess::Attach(file, opened.Release());
    return kOk;
}

Error HeldDirectory::DeleteEntry(const std::string& name) const {
    if (!IsPlainName(name) || detail::DeviceNamed(name) != detail::Device::kNone) return kErrAccessDenied;
    detail::ForgetListings(host_);
    if (unlinkat(fd_, name.c_str(), 0) != 0) {
        return errno == EISDIR || errno == EPERM ? Error{kErrAccessDenied} : detail::FromErrno(errno, kErrFileNotFound);
    }
    return kOk;
}

}  // namespace dos
