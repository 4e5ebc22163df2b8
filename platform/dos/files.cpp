// Open files: opening, creating (also exclusively), reading, writing, seeking, truncating,
// time stamps and closing, each failure as its DOS error number.
//
// Decisions:
// - Only regular files are opened (a directory, link to nowhere, FIFO, socket or device
//   gives 5), so nothing here ever blocks on a FIFO.
// - Read-only is enforced by the layer itself before opening for writing or truncating, so it
//   holds also for root: 5.
// - Creating a name that exists in another case truncates that file, keeping its host name.
//   CreateNewFile refuses (80) a name that exists in any case, and creates with
//   O_CREAT|O_EXCL so that of several racing processes, also over NFSv3+, exactly one wins.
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

// Opens a regular file; `st` receives its status. A name that may exist is opened without
// blocking (a FIFO never holds us up) and blocking is turned back on for the regular file;
// a name created exclusively is new, so it needs neither step.
Error OpenHost(const std::string& host, int flags, mode_t mode, File* file, struct stat* st) {
    const bool created = (flags & O_CREAT) && (flags & O_EXCL);
    int fd;
    do {
        fd = open(host.c_str(), flags | kOpenFlags | (created ? 0 : O_NONBLOCK), mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return detail::FromErrno(errno);
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return kErrAccessDenied;
    }
    if (!created) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file->Close();
    FileAccess::Attach(file, fd);
    return kOk;
}

// Creates (exclusive) or truncates; then gives the file its attributes.
Error Create(std::string_view path, uint8_t attributes, bool exclusive, File* file) {
    detail::Location location;
    if (Error error = detail::Locate(path, detail::Use::kWriteThrough, &location)) return error;
    if (location.names.empty()) return kErrAccessDenied;
    bool existed = location.Complete();
    if (existed) {
        if (exclusive) return kErrFileExists;
        struct stat st;
        if (stat(location.host.c_str(), &st) != 0) return detail::FromErrno(errno);
        if (!S_ISREG(st.st_mode)) return kErrAccessDenied;
        if (detail::IsReadOnly(location.host, st)) return kErrAccessDenied;
    } else if (location.found + 1 < location.names.size()) {
        return kErrPathNotFound;
    }
    int flags = O_RDWR | O_CREAT | (exclusive ? O_EXCL : O_TRUNC);
    struct stat st;
    if (Error error = OpenHost(location.host, flags, 0666, file, &st)) {
        return error == kErrFileNotFound ? Error{kErrPathNotFound} : error;
    }
    if (attributes != 0 || existed) {
        if (Error error = detail::StoreAttributes(location.host, file->HostDescriptor(), st, attributes)) {
            file->Close();
            return error;
        }
    }
    return kOk;
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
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

Error File::SetHostMode(uint32_t mode) {
    if (fd_ < 0) return kErrInvalidHandle;
    return detail::StoreHostMode(fd_, mode);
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
    if (result != 0 && errno != EINTR) return detail::FromErrno(errno, kErrShortWrite);
    return kOk;
}

Error OpenFile(std::string_view path, Access access, File* file) {
    detail::Location location;
    detail::Use use = access == Access::kRead ? detail::Use::kRead : detail::Use::kWriteThrough;
    if (Error error = detail::Locate(path, use, &location)) return error;
    if (!location.Complete()) return location.MissingError();
    struct stat st;
    if (stat(location.host.c_str(), &st) != 0) return detail::FromErrno(errno);
    if (!S_ISREG(st.st_mode)) return kErrAccessDenied;
    if (access != Access::kRead && detail::IsReadOnly(location.host, st)) return kErrAccessDenied;
    int flags = access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
    return OpenHost(location.host, flags, 0, file, &st);
}

Error CreateFile(std::string_view path, uint8_t attributes, File* file) {
    return Create(path, attributes, false, file);
}

Error CreateNewFile(std::string_view path, uint8_t attributes, File* file) {
    return Create(path, attributes, true, file);
}

}  // namespace dos
