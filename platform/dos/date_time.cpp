// DOS date and time stamps from and to host time: local time, 2-second steps.
//
// Instants before 1 January 1980 00:00:00 local time clamp to it; instants after the last
// stamp DOS can hold (31 December 2107 23:59:58) clamp to that. Reading a stamp, out-of-range
// fields are normalised by the C library (month 13 is January of the next year).
//
// Turning a stamp into host time goes through mktime, which checks the zone files on every
// call; a tree of files shares few stamps, so recently turned stamps are remembered for the
// zone they were turned in (TZ as set) and forgotten when TZ changes. (A change of
// /etc/localtime while TZ is unset is seen by stamps not remembered yet.)
#include <array>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

DosDateTime ToDosDateTime(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local) || local.tm_year < 80) {
        return DosDateTime{static_cast<uint16_t>((1 << 5) | 1), 0};
    }
    if (local.tm_year > 207) {
        return DosDateTime{static_cast<uint16_t>((127 << 9) | (12 << 5) | 31),
                           static_cast<uint16_t>((23 << 11) | (59 << 5) | 29)};
    }
    DosDateTime stamp;
    stamp.date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                       local.tm_mday);
    stamp.time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                       (local.tm_sec > 59 ? 29 : local.tm_sec / 2));
    return stamp;
}

namespace {

std::time_t LocalTimeOf(DosDateTime stamp) {
    std::tm local{};
    local.tm_year = 80 + (stamp.date >> 9);
    local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
    local.tm_mday = stamp.date & 0x1F;
    local.tm_hour = stamp.time >> 11;
    local.tm_min = (stamp.time >> 5) & 0x3F;
    local.tm_sec = (stamp.time & 0x1F) * 2;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Recently turned stamps, each in the slot its value picks, for the zone named by `zone`.
struct TurnedStamps {
    struct Slot {
        bool used = false;
        DosDateTime stamp;
        std::time_t time = 0;
    };
    std::string zone;
    bool zoneSet = false;
    std::array<Slot, 64> slots;
};

}  // namespace

std::time_t FromDosDateTime(DosDateTime stamp) {
    thread_local TurnedStamps turned;
    const char* zone = std::getenv("TZ");
    if (turned.zoneSet != (zone != nullptr) || (zone && turned.zone != zone)) {
        turned = TurnedStamps();
        turned.zoneSet = zone != nullptr;
        if (zone) turned.zone = zone;
    }
    TurnedStamps::Slot& slot = turned.slots[(stamp.date * 31u + stamp.time) % turned.slots.size()];
    if (!slot.used || !(slot.stamp == stamp)) slot = {true, stamp, LocalTimeOf(stamp)};
    return slot.time;
}

}  // namespace dos
