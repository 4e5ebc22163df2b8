// DOS device names: NUL, CON, AUX, PRN, COM1-COM4 and LPT1-LPT4 are devices in every
// directory and with any extension ("C:\TEMP\NUL.TXT" is NUL), never files.
//
// Decisions:
// - NUL is the host's /dev/null: it takes every write and reads empty.
// - CON is the controlling terminal (/dev/tty); a process without one gets its own standard
//   input for reading and standard output for writing, where a terminal program's console
//   would be.
// - AUX, PRN, COMn and LPTn have no device on this host: opening them fails with 5.
// - A device is found only when the directory named before it exists (3 otherwise).
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

int OpenConsole(Access access) {
    int flags = access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
    int fd = open("/dev/tty", flags | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) return fd;
    return fcntl(access == Access::kRead ? STDIN_FILENO : STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
}

}  // namespace

Device DeviceNamed(std::string_view name) {
    std::string base = AsciiUpper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "NUL") return Device::kNul;
    if (base == "CON") return Device::kCon;
    static constexpr std::array<std::string_view, 10> kUnavailable = {
        "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"};
    for (std::string_view device : kUnavailable) {
        if (base == device) return Device::kUnavailable;
    }
    return Device::kNone;
}

bool NamesDevice(const Location& location) {
    return !location.names.empty() && DeviceNamed(location.names.back()) != Device::kNone;
}

Error OpenDevice(Device device, Access access, File* file) {
    int fd = -1;
    if (device == Device::kNul) {
        fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    } else if (device == Device::kCon) {
        fd = OpenConsole(access);
    } else {
        return kErrAccessDenied;
    }
    if (fd < 0) return FromErrno(errno);
    file->Close();
    FileAccess::Attach(file, fd);
    return kOk;
}

}  // namespace dos::detail
