// Open files: opening, creating (also exclusively), reading, writing, seeking, truncating,
// time stamps and closing, each failure as its DOS error number.
//
// Decisions:
// - Only regular files are opened (a directory, link to nowhere, FIFO, socket or device
//   gives 5), and every open that may meet a FIFO is made without blocking, so nothing here
//   ever blocks on one.
// - Reading follows links, also out of the drive (Z: names the whole host anyway); writing,
//   creating and truncating open the path beneath the drive's root, so a link leading out of
//   it, also one swapped in meanwhile, is never written through (5). A file is truncated only
//   once it is open and known to be a writable regular file.
// - OpenFileNoFollow never follows a last name that is a link and refuses anything but a
//   regular file with its own number, so a caller can pass such entries over.
// - Device names open their device (devices.cpp), also through CreateFile.
// - A new name holding a character DOS forbids is refused with 3.
// - Read-only is enforced by the layer itself before opening for writing or truncating, so it
//   holds also for root: 5.
// - Creating a name that exists in another case truncates that file, keeping its host name.
//   CreateNewFile refuses (80) a name that exists in any case, and creates with
//   O_CREAT|O_EXCL so that of several racing processes, also over NFSv3+, exactly one wins.
//   It creates the name on its directory's descriptor held beneath the drive's root
//   (directory_descriptors.cpp), never following it: a name that became a link since the
//   lookup is refused with 5, any other that appeared meanwhile with 80.
// - A file created read-only is still returned open for writing, as DOS does.
// - The archive bit is not set by writes; it is what the creator or SetAttributes gives.
// - Read fills the buffer unless the end of the file comes first; any other host failure of
//   a read is 100, of a write 101.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {
namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY;

// A device named by the last name of a path whose directory exists: opened as that device.
bool OpenedAsDevice(const detail::Location& location, Access access, File* file, Error* error) {
    if (location.names.empty()) return false;
    detail::Device device = detail::DeviceNamed(location.names.back());
    if (device == detail::Device::kNone) return false;
    bool directoryExists = !location.blocked && location.found + 1 >= location.names.size();
    *error = directoryExists ? detail::OpenDevice(device, access, file) : Error{kErrPathNotFound};
    return true;
}

// Takes an open host descriptor of a regular file as `file`; blocking is turned back on when
// it was opened without (an open that may meet a FIFO is made so).
void Adopt(detail::UniqueFd fd, bool openedNonBlocking, File* file) {
    if (openedNonBlocking) fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    file->Close();
    FileAccess::Attach(file, fd.Release());
}

// Opens a name found for reading (links followed, also out of the drive: reading is allowed).
// With `noFollow`, a last name that is not a regular file (a link included) is 256.
Error OpenForReading(const std::string& host, bool noFollow, File* file) {
    int flags = O_RDONLY | O_NONBLOCK | kOpenFlags | (noFollow ? O_NOFOLLOW : 0);
    int fd;
    do {
        fd = open(host.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return noFollow && errno == ELOOP ? Error{kErrNotRegularFile} : detail::FromErrno(errno);
    detail::UniqueFd opened(fd);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return noFollow ? kErrNotRegularFile : kErrAccessDenied;
    Adopt(std::move(opened), true, file);
    return kOk;
}

// Opens a name for writing beneath its drive's root, refusing (5) what is not a regular file
// and what is read-only (checked on the opened file, so it holds also for root).
Error OpenForWriting(const detail::Location& location, int flags, File* file, struct stat* st) {
    detail::UniqueFd fd;
    std::string relative = detail::RelativeHostPath(location, location.names.size());
    // An exclusive creation never opens an existing entry, so it cannot meet a FIFO.
    const bool nonBlocking = !(flags & O_EXCL);
    if (Error error = detail::OpenBeneath(location.drive, relative, flags | (nonBlocking ? O_NONBLOCK : 0) | kOpenFlags,
                                          0666, &fd)) {
        // ENXIO: a FIFO nobody reads, or a device without its hardware: not a file either way.
        return errno == ENXIO ? Error{kErrAccessDenied} : error;
    }
    if (fstat(fd.Get(), st) != 0 || !S_ISREG(st->st_mode)) return kErrAccessDenied;
    if (!(flags & O_EXCL) && detail::IsReadOnly(fd.Get(), *st)) return kErrAccessDenied;
    Adopt(std::move(fd), nonBlocking, file);
    return kOk;
}

// Creates a new name exclusively on its directory's held descriptor; `st` receives the new
// file's status when it gets attributes (else only its type and size are filled in).
Error CreateExclusively(const detail::Location& location, bool withAttributes, File* file, struct stat* st) {
    int parent = -1;
    if (Error error = detail::HeldParent(location, &parent)) return error;
    const std::string& name = location.names.back();
    int fd;
    do {
        fd = openat(parent, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno != EEXIST) return detail::FromErrno(errno);
        struct stat there;
        bool link = fstatat(parent, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(there.st_mode);
        return link ? kErrAccessDenied : kErrFileExists;
    }
    detail::UniqueFd created(fd);
    if (withAttributes) {
        if (fstat(fd, st) != 0) return detail::FromErrno(errno);
    } else {
        *st = {};
        st->st_mode = S_IFREG;
    }
    struct stat after;
    if (fstat(parent, &after) == 0) {
        detail::NoteNewName(detail::ParentHostPath(location), name, location.parent, after);
    }
    Adopt(std::move(created), false, file);
    if (!withAttributes) FileAccess::MarkFresh(file);
    return kOk;
}

// Creates (exclusive) or truncates; then gives the file its attributes.
Error Create(std::string_view path, uint8_t attributes, bool exclusive, File* file) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (location.names.empty()) return kErrAccessDenied;
    Error deviceError = kOk;
    if (OpenedAsDevice(location, Access::kReadWrite, file, &deviceError)) return deviceError;
    bool existed = location.Complete();
    if (existed && exclusive) return kErrFileExists;
    if (!existed) {
        if (location.found + 1 < location.names.size()) return kErrPathNotFound;
        if (!detail::IsValidNewName(location.names.back())) return kErrPathNotFound;
    }
    struct stat st;
    if (exclusive && location.parentKnown) {
        if (Error error = CreateExclusively(location, attributes != 0, file, &st)) {
            file->Close();
            return error == kErrFileNotFound ? Error{kErrPathNotFound} : error;
        }
    } else {
        int flags = O_RDWR | O_CREAT | (exclusive ? O_EXCL : 0);
        if (Error error = OpenForWriting(location, flags, file, &st)) {
            file->Close();
            return error == kErrFileNotFound ? Error{kErrPathNotFound} : error;
        }
    }
    if (!exclusive && st.st_size != 0 && ftruncate(file->HostDescriptor(), 0) != 0) {
        Error error = detail::FromErrno(errno, kErrShortWrite);
        file->Close();
        return error;
    }
    if (attributes != 0 || existed) {
        if (Error error = detail::StoreAttributes(file->HostDescriptor(), st, attributes)) {
            file->Close();
            return error;
        }
    }
    return kOk;
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_), fresh_(other.fresh_) {
    other.fd_ = -1;
    other.fresh_ = false;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        fresh_ = other.fresh_;
        other.fd_ = -1;
        other.fresh_ = false;
    }
    return *this;
}

Error File::Read(void* buffer, size_t size, size_t* got) {
    *got = 0;
    if (fd_ < 0) return kErrInvalidHandle;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (*got < size) {
        ssize_t n = read(fd_, bytes + *got, size - *got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A handle not opened for reading (EBADF) is access denied, as on DOS.
            return errno == EBADF ? Error{kErrAccessDenied} : detail::FromErrno(errno, kErrShortRead);
        }
        if (n == 0) break;
        *got += static_cast<size_t>(n);
    }
    return kOk;
}

Error File::ReadExact(void* buffer, size_t size) {
    size_t got = 0;
    if (Error error = Read(buffer, size, &got)) return error;
    return got == size ? kOk : kErrShortRead;
}

Error File::ReadExactAt(uint64_t offset, void* buffer, size_t size) {
    if (fd_ < 0) return kErrInvalidHandle;
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    while (got < size) {
        ssize_t n = pread(fd_, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EBADF ? Error{kErrAccessDenied} : detail::FromErrno(errno, kErrShortRead);
        }
        if (n == 0) return kErrShortRead;
        got += static_cast<size_t>(n);
    }
    return kOk;
}

Error File::Write(const void* buffer, size_t size) {
    if (fd_ < 0) return kErrInvalidHandle;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd_, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EBADF ? Error{kErrAccessDenied} : detail::FromErrno(errno, kErrShortWrite);
        }
        if (n == 0) return kErrShortWrite;
        done += static_cast<size_t>(n);
    }
    return kOk;
}

Error File::Seek(int64_t offset, SeekFrom from, uint64_t* newPosition) {
    if (fd_ < 0) return kErrInvalidHandle;
    int whence = from == SeekFrom::kStart ? SEEK_SET : from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
    off_t position = lseek(fd_, static_cast<off_t>(offset), whence);
    if (position < 0) return detail::FromErrno(errno, kErrInvalidFunction);
    if (newPosition) *newPosition = static_cast<uint64_t>(position);
    return kOk;
}

Error File::Tell(uint64_t* position) { return Seek(0, SeekFrom::kCurrent, position); }

Error File::Size(uint64_t* size) {
    if (fd_ < 0) return kErrInvalidHandle;
    struct stat st;
    if (fstat(fd_, &st) != 0) return detail::FromErrno(errno, kErrShortRead);
    *size = static_cast<uint64_t>(st.st_size);
    return kOk;
}

Error File::Truncate() {
    uint64_t position = 0;
    if (Error error = Tell(&position)) return error;
    if (ftruncate(fd_, static_cast<off_t>(position)) != 0) {
        // A handle not opened for writing: access denied, as for Write.
        if (errno == EBADF || errno == EINVAL) return kErrAccessDenied;
        return detail::FromErrno(errno, kErrShortWrite);
    }
    return kOk;
}

Error File::GetTime(DosDateTime* stamp) {
    if (fd_ < 0) return kErrInvalidHandle;
    struct stat st;
    if (fstat(fd_, &st) != 0) return detail::FromErrno(errno, kErrShortRead);
    *stamp = ToDosDateTime(st.st_mtime);
    return kOk;
}

Error File::SetTime(DosDateTime stamp) {
    if (fd_ < 0) return kErrInvalidHandle;
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = FromDosDateTime(stamp);
    times[1].tv_nsec = 0;
    if (futimens(fd_, times) != 0) return detail::FromErrno(errno);
    return kOk;
}

Error File::Identity(FileIdentity* identity) {
    if (fd_ < 0) return kErrInvalidHandle;
    struct stat st;
    if (fstat(fd_, &st) != 0) return detail::FromErrno(errno);
    *identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return kOk;
}

Error File::Status(FileStatus* status) {
    if (fd_ < 0) return kErrInvalidHandle;
    struct stat st;
    if (fstat(fd_, &st) != 0) return detail::FromErrno(errno);
    status->attributes = detail::HostAttributes("", fd_, st);
    status->stamp = ToDosDateTime(st.st_mtime);
    status->size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    status->hostMode = st.st_mode & 07777;
    status->identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return kOk;
}

Error File::SetHostMode(uint32_t mode) {
    if (fd_ < 0) return kErrInvalidHandle;
    return detail::StoreHostMode(fd_, mode, !fresh_);
}

Error File::Flush() {
    if (fd_ < 0) return kErrInvalidHandle;
    if (fsync(fd_) != 0 && errno != EINVAL) return detail::FromErrno(errno, kErrShortWrite);
    return kOk;
}

Error File::Close() {
    if (fd_ < 0) return kOk;
    int result = close(fd_);
    fd_ = -1;
    fresh_ = false;
    if (result != 0 && errno != EINTR) return detail::FromErrno(errno, kErrShortWrite);
    return kOk;
}

Error OpenFile(std::string_view path, Access access, File* file) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    Error deviceError = kOk;
    if (OpenedAsDevice(location, access, file, &deviceError)) return deviceError;
    if (!location.Complete()) return location.MissingError();
    if (access == Access::kRead) return OpenForReading(location.host, false, file);
    struct stat st;
    Error error = OpenForWriting(location, access == Access::kWrite ? O_WRONLY : O_RDWR, file, &st);
    return error == kErrFileNotFound ? location.MissingError() : error;
}

Error OpenFileNoFollow(std::string_view path, File* file) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (!location.names.empty() && detail::DeviceNamed(location.names.back()) != detail::Device::kNone) {
        return kErrNotRegularFile;
    }
    if (!location.Complete()) return location.MissingError();
    return OpenForReading(location.host, true, file);
}

Error CreateFile(std::string_view path, uint8_t attributes, File* file) {
    return Create(path, attributes, false, file);
}

Error CreateNewFile(std::string_view path, uint8_t attributes, File* file) {
    return Create(path, attributes, true, file);
}

}  // namespace dos
