// Whether a name exists, in the four senses callers ask it (see Existence in dos.h).
//
// Decisions:
// - kAnyEntry and kNotDirectory look at the entry itself (lstat): a link counts as an entry
//   wherever it leads, also when it leads nowhere, so a name taken by a link is never handed
//   out as free. A device name is no entry: no host entry stands behind it.
// - kReadableFile follows links (reading may follow a link anywhere) and counts a device name
//   whose directory exists, since it can be opened and read.
// - kListedFile answers as a directory search with no search attributes does (wildcards
//   allowed): links, hidden and system files are not listed; a device name whose directory
//   exists is, so "IF EXIST DIR\NUL" tells whether DIR exists.
// - An empty path exists in no sense.
#include <sys/stat.h>

#include "platform/dos/internal.h"

namespace dos {
namespace {

// A device name in a directory that exists.
bool DeviceThere(const detail::Location& location) {
    return detail::NamesDevice(location) && !location.blocked && location.found + 1 >= location.names.size();
}

}  // namespace

bool Exists(std::string_view path, Existence meaning) {
    if (path.empty()) return false;
    detail::Location location;
    const bool located = detail::Locate(path, &location) == kOk;
    const bool file = meaning == Existence::kReadableFile || meaning == Existence::kListedFile;
    if (located && file && detail::NamesDevice(location)) return DeviceThere(location);
    if (meaning == Existence::kListedFile) {
        Finder finder;
        FindData found;
        return finder.First(path, 0, &found) == kOk;
    }
    if (!located || !location.Complete()) return false;
    struct stat st;
    if (meaning == Existence::kReadableFile) return stat(location.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (lstat(location.host.c_str(), &st) != 0) return false;
    return meaning == Existence::kAnyEntry || !S_ISDIR(st.st_mode);
}

}  // namespace dos
