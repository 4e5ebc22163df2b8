// DOS attributes on the host: kept in the extended attribute user.DOSATTRIB, read-only also
// mirrored in the host write bits.
//
// The value is written in the classic text form, "0x" and lower-case hexadecimal digits
// ("0x21"), with the directory bit for directories. The reader also takes the binary form a
// current SMB server writes (a NUL-terminated hex text, possibly empty, then a little-endian
// version number and an info block whose attribute word is read).
// Decisions:
// - Without user.DOSATTRIB: directory from the host type, read-only when the owner write bit
//   is clear, all else clear. With it, a regular file is read-only when either says so.
// - Links, FIFOs, sockets and devices read as system only and their attributes are never set
//   (5): a tree walk skips them and never opens or follows them.
// - Setting read-only clears all three host write bits; clearing it gives back the owner
//   write bit and the group and other write bits the umask allows. On a share, only a file's
//   owner may change its mode bits: for anyone else (EPERM) read-only is kept by
//   user.DOSATTRIB alone and the mode bits stay; clearing read-only then fails (5) when the
//   write bit cannot be given back, since the file would still read as read-only.
// - Attributes are changed through a descriptor of the entry itself, never through a link. Directories keep their
//   host mode (a read-only directory still takes new files, as on DOS).
// - Attribute bytes with no bit but the directory bit remove user.DOSATTRIB.
// - On a file system that refuses user extended attributes (or with VARNO_NO_XATTR=1),
//   hidden comes from a leading '.', the other bits read clear and are quietly not kept.
// - Case-colliding names get their system bit from find first/next, which sees the whole
//   directory; GetAttributes of one path does not scan.
// - A listed entry's stored value is read relative to its directory's descriptor (getxattrat,
//   Linux 6.13), so a walk resolves no path per entry; an older kernel (ENOSYS) gets the
//   value through the descriptor's /proc path instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

constexpr const char* kXattrName = "user.DOSATTRIB";
constexpr uint8_t kStoredBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

enum class Stored { kPresent, kAbsent, kUnsupported };

uint32_t ReadLittle(const unsigned char* p, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

bool ParseHexText(const char* text, size_t length, uint32_t* value) {
    if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    uint32_t result = 0;
    for (size_t i = 2; i < length; ++i) {
        char c = text[i];
        int digit = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) return false;
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

// The attribute word of a stored value in either form.
bool ParseDosAttrib(const unsigned char* data, size_t size, uint32_t* value) {
    const char* text = reinterpret_cast<const char*>(data);
    size_t textLength = strnlen(text, size);
    if (textLength == size) return ParseHexText(text, size, value);
    bool haveText = ParseHexText(text, textLength, value);
    // Binary block: version (16 bits, 2-aligned), level (32 bits, 4-aligned), info.
    size_t offset = (textLength + 2) & ~size_t{1};
    if (offset + 2 > size) return haveText;
    uint32_t version = ReadLittle(data + offset, 2);
    offset = (offset + 2 + 3) & ~size_t{3};
    if (offset + 4 > size || ReadLittle(data + offset, 4) != version) return haveText;
    offset += 4;
    size_t attribOffset = version == 1 ? offset : offset + 4;  // later versions: flags first
    if (version < 1 || version > 5 || attribOffset + 4 > size) return haveText;
    *value = ReadLittle(data + attribOffset, 4);
    return true;
}

// A path that names the file a descriptor holds, for the calls that take no descriptor of the
// kind given (an O_PATH descriptor has no f*xattr or fchmod on older kernels).
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

ssize_t GetStored(const std::string& host, int fd, unsigned char* buffer, size_t size) {
    if (fd < 0) return lgetxattr(host.c_str(), kXattrName, buffer, size);
    ssize_t got = fgetxattr(fd, kXattrName, buffer, size);
    if (got < 0 && errno == EBADF) got = getxattr(DescriptorPath(fd).c_str(), kXattrName, buffer, size);
    return got;
}

// getxattrat's system call number and argument block (not in every libc's headers yet).
constexpr long kGetXattrAt = 464;
struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};

ssize_t GetStoredAt(int directory, const std::string& name, unsigned char* buffer, size_t size) {
    static bool unavailable = false;
    if (!unavailable) {
        XattrArgs args{reinterpret_cast<uintptr_t>(buffer), static_cast<uint32_t>(size), 0};
        long got = syscall(kGetXattrAt, directory, name.c_str(), AT_SYMLINK_NOFOLLOW, kXattrName, &args, sizeof args);
        if (got >= 0 || (errno != ENOSYS && errno != EPERM)) return got;
        unavailable = true;  // a kernel without it, or a filter that refuses unknown calls
    }
    return lgetxattr((DescriptorPath(directory) + "/" + name).c_str(), kXattrName, buffer, size);
}

int SetStored(int fd, const char* text, size_t length) {
    int result = fsetxattr(fd, kXattrName, text, length, 0);
    if (result != 0 && errno == EBADF) result = setxattr(DescriptorPath(fd).c_str(), kXattrName, text, length, 0);
    return result;
}

int RemoveStored(int fd) {
    int result = fremovexattr(fd, kXattrName);
    if (result != 0 && errno == EBADF) result = removexattr(DescriptorPath(fd).c_str(), kXattrName);
    return result;
}

int ChangeMode(int fd, mode_t mode) {
    int result = fchmod(fd, mode);
    if (result != 0 && errno == EBADF) result = chmod(DescriptorPath(fd).c_str(), mode);
    return result;
}

// Reads user.DOSATTRIB with `get` (the value's bytes into a buffer, as getxattr).
template <typename Get>
Stored ReadStoredWith(const Get& get, uint8_t* bits) {
    if (State().extendedAttributesOff) return Stored::kUnsupported;
    unsigned char buffer[256];
    ssize_t size = get(buffer, sizeof buffer);
    if (size < 0) {
        return (errno == ENOTSUP || errno == EOPNOTSUPP) ? Stored::kUnsupported : Stored::kAbsent;
    }
    uint32_t value = 0;
    if (!ParseDosAttrib(buffer, static_cast<size_t>(size), &value)) return Stored::kAbsent;
    *bits = static_cast<uint8_t>(value & kStoredBits);
    return Stored::kPresent;
}

// Reads user.DOSATTRIB through `fd` when it is open (>= 0), else through the path.
Stored ReadStored(const std::string& host, int fd, uint8_t* bits) {
    return ReadStoredWith([&](unsigned char* buffer, size_t size) { return GetStored(host, fd, buffer, size); },
                          bits);
}

std::string_view LastName(const std::string& host) {
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string_view(host) : std::string_view(host).substr(slash + 1);
}

bool IsOrdinary(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode); }

// The attribute byte of an ordinary entry from what its stored value read gave.
uint8_t AttributesFrom(Stored state, uint8_t stored, std::string_view name, const struct stat& st) {
    uint8_t attributes = 0;
    if (state == Stored::kPresent) attributes = stored;
    if (state == Stored::kUnsupported && !name.empty() && name[0] == '.') attributes |= kAttrHidden;
    bool ownerCannotWrite = (st.st_mode & S_IWUSR) == 0;
    if (S_ISDIR(st.st_mode)) {
        attributes |= kAttrDirectory;
        if (state != Stored::kPresent && ownerCannotWrite) attributes |= kAttrReadOnly;
    } else if (ownerCannotWrite) {
        attributes |= kAttrReadOnly;
    }
    return attributes;
}

}  // namespace

uint8_t HostAttributes(const std::string& host, int fd, const struct stat& st) {
    if (!IsOrdinary(st)) return kAttrSystem;
    uint8_t stored = 0;
    const Stored state = ReadStored(host, fd, &stored);
    return AttributesFrom(state, stored, LastName(host), st);
}

uint8_t HostAttributesAt(int directory, const std::string& name, const struct stat& st) {
    if (!IsOrdinary(st)) return kAttrSystem;
    uint8_t stored = 0;
    const Stored state = ReadStoredWith(
        [&](unsigned char* buffer, size_t size) { return GetStoredAt(directory, name, buffer, size); }, &stored);
    return AttributesFrom(state, stored, name, st);
}

bool IsReadOnly(int fd, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & S_IWUSR) == 0) return true;
    uint8_t stored = 0;
    return ReadStored("", fd, &stored) == Stored::kPresent && (stored & kAttrReadOnly);
}

Error StoreAttributes(int fd, const struct stat& st, uint8_t attributes) {
    if (!IsOrdinary(st)) return kErrAccessDenied;
    attributes &= kStoredBits;
    bool directory = S_ISDIR(st.st_mode);
    // Only the owner may change mode bits. Making another user's file read-only is kept by
    // user.DOSATTRIB alone; making it writable needs the write bit, so that fails below.
    int modeError = 0;
    if (!directory) {
        mode_t mode = st.st_mode & 07777;
        mode_t wanted = (attributes & kAttrReadOnly)
                            ? mode & ~mode_t{0222}
                            : ((mode & S_IWUSR) ? mode : mode | S_IWUSR | (0022 & ~State().umask));
        if (wanted != mode && ChangeMode(fd, wanted) != 0) {
            if (errno != EPERM || !(attributes & kAttrReadOnly)) return FromErrno(errno);
            modeError = errno;
        }
    }
    if (State().extendedAttributesOff) return modeError ? FromErrno(modeError) : Error{kOk};
    int result;
    if (attributes == 0) {
        result = RemoveStored(fd);
        if (result != 0 && errno == ENODATA) result = 0;
    } else {
        char text[8];
        int length = std::snprintf(text, sizeof text, "0x%x",
                                   attributes | (directory ? kAttrDirectory : 0));
        result = SetStored(fd, text, static_cast<size_t>(length));
    }
    if (result == 0) return kOk;
    if (modeError) return FromErrno(modeError);
    if (errno != ENOTSUP && errno != EOPNOTSUPP) return FromErrno(errno);
    return kOk;
}

Error StoreHostMode(int fd, uint32_t mode, bool mayHoldAttributes) {
    mode_t wanted = mode & 0777;
    struct stat st;
    if (fstat(fd, &st) != 0) return FromErrno(errno);
    const bool readOnly = mayHoldAttributes ? IsReadOnly(fd, st) : (st.st_mode & S_IWUSR) == 0;
    if (readOnly) wanted &= ~mode_t{0222};
    if (wanted == (st.st_mode & 07777)) return kOk;  // already so (no set-ID or sticky bit either)
    if (fchmod(fd, wanted) != 0) return FromErrno(errno);
    return kOk;
}

}  // namespace detail

Error GetAttributes(std::string_view path, uint8_t* attributes) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (!location.Complete()) return location.MissingError();
    struct stat st;
    if (lstat(location.host.c_str(), &st) != 0) return detail::FromErrno(errno, kErrFileNotFound);
    *attributes = detail::HostAttributes(location.host, -1, st);
    return kOk;
}

Error SetAttributes(std::string_view path, uint8_t attributes) {
    detail::Location location;
    if (Error error = detail::Locate(path, &location)) return error;
    if (location.names.empty()) return kErrAccessDenied;
    if (detail::DeviceNamed(location.names.back()) != detail::Device::kNone) return kErrAccessDenied;
    if (!location.Complete()) return location.MissingError();
    detail::Entry entry;
    if (Error error = detail::OpenEntry(location, &entry)) return error;
    detail::UniqueFd itself;
    struct stat st;
    if (Error error = detail::OpenEntryItself(entry, &itself, &st)) return error;
    return detail::StoreAttributes(itself.Get(), st, attributes);
}

}  // namespace dos
