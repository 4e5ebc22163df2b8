// What a DOS machine has and a host has not, as settings: DOS version, multitasker and
// network checks, free memory, EMS and XMS.
//
// Decisions:
// - VARNO_DOS_VERSION is "MAJOR.MINOR" (or "MAJOR"); anything else, or unset, is 6.22.
// - VARNO_DETECT lists the checks that answer, separated by blanks, commas or semicolons,
//   in either case: desqview, timeslice, windows, os2, ipx, network. Unset means
//   "timeslice"; set to nothing means no check answers. An unknown word is reported once on
//   standard error and ignored.
// - Memory sizes are decimal byte counts; one that does not parse is reported once and
//   reads as unset (the default for the free block, no driver for EMS and XMS).
// - Releasing the time slice sleeps for 10 ms, so a polling loop does not keep a core busy.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/dos/internal.h"

namespace dos {
namespace {

void ReportOnce(const std::string& message) {
    static std::set<std::string> reported;
    if (reported.insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

bool ParseNumber(std::string_view text, uint64_t limit, uint64_t* value) {
    if (text.empty() || text.size() > 19) return false;
    uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > limit) return false;
    *value = result;
    return true;
}

std::optional<uint32_t> ByteSetting(const char* name) {
    const char* text = std::getenv(name);
    if (!text) return std::nullopt;
    uint64_t value = 0;
    if (!ParseNumber(text, UINT32_MAX, &value)) {
        ReportOnce(std::string(name) + ": not a byte count: \"" + text + "\"");
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

DosVersion GetDosVersion() {
    DosVersion version;
    const char* text = std::getenv("VARNO_DOS_VERSION");
    if (!text) return version;
    std::string_view view = text;
    size_t dot = view.find('.');
    uint64_t major = 0, minor = 0;
    if (!ParseNumber(view.substr(0, dot), 255, &major)) return version;
    if (dot != std::string_view::npos && !ParseNumber(view.substr(dot + 1), 255, &minor)) return version;
    version.major = static_cast<int>(major);
    version.minor = static_cast<int>(minor);
    return version;
}

bool Detect(Detector what) {
    static const char* const kNames[] = {"DESQVIEW", "TIMESLICE", "WINDOWS", "OS2", "IPX", "NETWORK"};
    const char* text = std::getenv("VARNO_DETECT");
    std::string_view list = text ? text : "timeslice";
    bool answers = false;
    while (!list.empty()) {
        size_t end = list.find_first_of(" \t,;");
        std::string word = AsciiUpper(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (word.empty()) continue;
        bool known = false;
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (word != kNames[i]) continue;
            known = true;
            if (static_cast<size_t>(what) == i) answers = true;
        }
        if (!known) ReportOnce("VARNO_DETECT: unknown check \"" + word + "\" ignored");
    }
    return answers;
}

void ReleaseTimeSlice() {
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

uint32_t LargestFreeBlock() { return ByteSetting("VARNO_FREE_MEMORY").value_or(600000); }

std::optional<uint32_t> EmsFreeBytes() { return ByteSetting("VARNO_EMS_FREE"); }

std::optional<uint32_t> XmsFreeBytes() { return ByteSetting("VARNO_XMS_FREE"); }

}  // namespace dos
