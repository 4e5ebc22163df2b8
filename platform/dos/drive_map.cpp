// The drive map: which host directory each drive letter names, the start drive and directory,
// and the DOS name of a host path.
//
// VARNO_DRIVES="C=/srv/varno/c;D=/mnt/share": letters in either case, each path absolute.
// Decisions:
// - An entry without '=', with anything but one letter before it, with a relative or empty
//   path, or naming a letter a second time is reported once per process on standard error,
//   naming the entry, and ignored. Empty entries (";;", a trailing ';') are skipped quietly.
// - Z: is "/" unless the map names Z. C: is $XDG_DATA_HOME/varno/drive_c (an absolute
//   XDG_DATA_HOME, else ~/.local/share/varno/drive_c) only when VARNO_DRIVES is unset or
//   empty, and that directory is created when the namespace is first read. With a map that
//   leaves C out, C: does not exist (error 15) like any other unmapped drive.
// - The start drive is the drive whose directory holds the host working directory (the
//   longest mapping wins; symbolic links in the mapping resolved), its current directory the
//   rest of the working directory in the host's own case. When no drive holds it (Z:
//   remapped), C: (or the first mapped drive) at its root.
// - DosPathOf keeps the host names' case ("/usr/bin" is "Z:\usr\bin"), so a path that came
//   from the host resolves again without a directory scan; an empty string when no drive
//   holds the path.
// - VARNO_NO_XATTR=1, read here, makes the layer act as on a file system that refuses user
//   extended attributes (for tests of that case).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

NamespaceState g_state;
bool g_initialized = false;

// Lexically normalised absolute host path: no ".", "..", empty names or trailing '/'.
std::string NormaliseHostPath(std::string_view path) {
    std::string absolute;
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) absolute = cwd;
        absolute += '/';
    }
    absolute.append(path);
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result.append(part);
    }
    return result.empty() ? "/" : result;
}

std::string RealPathOr(const std::string& path, const std::string& otherwise) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : otherwise;
}

void ReportBadEntry(const std::string& entry, const char* why) {
    static std::set<std::string> reported;
    if (!reported.insert(entry).second) return;
    std::fprintf(stderr, "VARNO_DRIVES: ignoring entry \"%s\": %s\n", entry.c_str(), why);
}

void MapDrive(char letter, const std::string& hostDirectory) {
    Drive& drive = g_state.drives[DriveIndex(letter)];
    drive.mapped = true;
    drive.host = NormaliseHostPath(hostDirectory);
    drive.real.clear();
}

void ReadDriveMap() {
    const char* map = std::getenv("VARNO_DRIVES");
    bool haveMap = map && *map;
    std::set<char> named;
    if (haveMap) {
        std::string_view rest = map;
        while (!rest.empty()) {
            size_t semicolon = rest.find(';');
            std::string entry(rest.substr(0, semicolon));
            rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
            if (entry.empty()) continue;
            size_t equals = entry.find('=');
            if (equals == std::string::npos) {
                ReportBadEntry(entry, "expected LETTER=/host/directory");
            } else if (equals != 1 || !IsDriveLetter(entry[0])) {
                ReportBadEntry(entry, "the drive must be one letter");
            } else if (entry.size() < 3 || entry[2] != '/') {
                ReportBadEntry(entry, "the host directory must be an absolute path");
            } else if (!named.insert(AsciiUpper(entry[0])).second) {
                ReportBadEntry(entry, "the drive is already mapped");
            } else {
                MapDrive(entry[0], entry.substr(2));
            }
        }
    }
    if (!g_state.drives[DriveIndex('Z')].mapped) MapDrive('Z', "/");
    if (!haveMap) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        std::string base;
        if (xdg && xdg[0] == '/') base = xdg;
        else if (home && home[0] == '/') base = std::string(home) + "/.local/share";
        if (!base.empty()) {
            std::string directory = base + "/varno/drive_c";
            // Create each missing level; failures show later as errors on C:.
            for (size_t slash = 1; slash != std::string::npos;) {
                slash = directory.find('/', slash + 1);
                mkdir(directory.substr(0, slash).c_str(), 0777);
            }
            MapDrive('C', directory);
        }
    }
}

// The drive holding a normalised host path and the host names below its directory.
bool DriveHolding(const std::string& path, char* letter, std::vector<std::string>* names) {
    size_t best = 0;
    bool any = false;
    std::string rest;
    for (int i = 0; i < 26; ++i) {
        const Drive& drive = g_state.drives[i];
        if (!drive.mapped) continue;
        for (const std::string* root : {&drive.host, &drive.real}) {
            if (root->empty()) continue;
            bool holds = *root == "/" || path == *root ||
                         (path.compare(0, root->size(), *root) == 0 && path[root->size()] == '/');
            size_t length = *root == "/" ? 1 : root->size() + 1;
            if (holds && (!any || length > best)) {
                any = true;
                best = length;
                *letter = static_cast<char>('A' + i);
                rest = path.size() > length ? path.substr(length) : std::string();
            }
        }
    }
    if (!any) return false;
    names->clear();
    std::string_view view = rest;
    while (!view.empty()) {
        size_t slash = view.find('/');
        names->emplace_back(view.substr(0, slash));
        view = slash == std::string_view::npos ? std::string_view() : view.substr(slash + 1);
    }
    return true;
}

void ReadStartDirectory() {
    for (auto& names : g_state.currentDirectory) names.clear();
    char cwd[PATH_MAX];
    char letter = 0;
    std::vector<std::string> names;
    if (getcwd(cwd, sizeof cwd) && DriveHolding(NormaliseHostPath(cwd), &letter, &names)) {
        g_state.currentDrive = letter;
        g_state.currentDirectory[DriveIndex(letter)] = names;
        return;
    }
    g_state.currentDrive = 'C';
    if (!g_state.drives[DriveIndex('C')].mapped) {
        for (int i = 0; i < 26; ++i) {
            if (g_state.drives[i].mapped) {
                g_state.currentDrive = static_cast<char>('A' + i);
                break;
            }
        }
    }
}

void ReadNamespace() {
    g_state = NamespaceState();
    ReadDriveMap();
    for (Drive& drive : g_state.drives) {
        if (drive.mapped) drive.real = RealPathOr(drive.host, "");
    }
    const char* noXattr = std::getenv("VARNO_NO_XATTR");
    g_state.extendedAttributesOff = noXattr && std::string_view(noXattr) == "1";
    mode_t mask = umask(022);
    umask(mask);
    g_state.umask = mask;
    ReadStartDirectory();
    g_initialized = true;
}

}  // namespace

NamespaceState& State() {
    if (!g_initialized) ReadNamespace();
    return g_state;
}

const Drive* FindDrive(char letter) {
    if (!IsDriveLetter(letter)) return nullptr;
    const Drive& drive = State().drives[DriveIndex(letter)];
    return drive.mapped ? &drive : nullptr;
}

const std::string& DriveRealRoot(char letter) {
    Drive& drive = State().drives[DriveIndex(letter)];
    if (drive.real.empty()) drive.real = RealPathOr(drive.host, "");
    return drive.real.empty() ? drive.host : drive.real;
}

}  // namespace detail

void ResetNamespace() {
    detail::ReadNamespace();
    detail::ForgetAllListings();
}

std::string DosPathOf(std::string_view hostPath) {
    detail::State();
    char letter = 0;
    std::vector<std::string> names;
    if (!detail::DriveHolding(detail::NormaliseHostPath(hostPath), &letter, &names)) return "";
    return detail::JoinDosPath(letter, names);
}

}  // namespace dos
