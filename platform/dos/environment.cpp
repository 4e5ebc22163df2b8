// The DOS environment: the host's, with PATH in DOS form and a default COMSPEC.
//
// Decisions:
// - PATH: the host PATH's directories (':'-separated) each through DosPathOf, joined with
//   ';'; empty entries and directories no drive holds are left out.
// - COMSPEC, when the host does not set it at all, is the DOS path of our command interpreter
//   COMMAND.COM: the first that exists of <directory of the running program>/COMMAND.COM
//   (installed beside it) and <that directory>/../bin/COMMAND.COM (the build tree keeps
//   programs in dist/ and host tools in bin/). When neither exists, the first, so the
//   message about a missing command processor names where it was looked for. COMSPEC= (set
//   to nothing) is the state "no COMSPEC".
// - A variable set to the empty string reads as unset ("").
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {
namespace {

std::string DosPathList(std::string_view hostList) {
    std::string list;
    while (!hostList.empty()) {
        size_t colon = hostList.find(':');
        std::string_view entry = hostList.substr(0, colon);
        hostList = colon == std::string_view::npos ? std::string_view() : hostList.substr(colon + 1);
        if (entry.empty()) continue;
        std::string dosPath = DosPathOf(entry);
        if (dosPath.empty()) continue;
        if (!list.empty()) list += ';';
        list += dosPath;
    }
    return list;
}

// The host directory of the running executable, ending in "/"; "" when it cannot be read.
std::string OwnHostDirectory() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    std::string directory(self, static_cast<size_t>(length));
    directory.erase(directory.rfind('/') + 1);
    return directory;
}

std::string DefaultComspec() {
    std::string directory = OwnHostDirectory();
    if (directory.empty()) return "";
    const std::string candidates[] = {directory + "COMMAND.COM", directory + "../bin/COMMAND.COM"};
    for (const std::string& candidate : candidates) {
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return DosPathOf(candidate);
    }
    return DosPathOf(candidates[0]);
}

}  // namespace

std::string OwnProgramDirectory() {
    std::string directory = OwnHostDirectory();
    if (directory.empty()) return "";
    std::string dosPath = DosPathOf(directory);
    if (dosPath.empty()) return "";
    if (dosPath.back() != '\\') dosPath += '\\';
    return dosPath;
}

std::string GetEnvironment(std::string_view name) {
    std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (key == "COMSPEC" && !value) return DefaultComspec();
    if (!value || !*value) return "";
    if (key == "PATH") return DosPathList(value);
    return value;
}

}  // namespace dos
