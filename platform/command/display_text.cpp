// Numbers, dates, times and the prompt as DOS shows them (see display_text.h).
#include "platform/command/display_text.h"
#include "platform/dos/ascii_text.h"

#include <sys/time.h>

#include <cctype>
#include <cstdio>

namespace command {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Passes all four values to every format; snprintf ignores those a format has no conversion for,
// so callers fill unused places with 0. Text longer than 63 characters would be cut.
std::string Format(const char* format, int a, int b, int c, int d = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Hours 0 and 12 both give 12, and 13 gives 1.
int TwelveHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }
char HalfOfDay(int hour) { return hour < 12 ? 'a' : 'p'; }

}  // namespace

std::string WithThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: "54645" gets
        // it at i = 2, with three left. The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string DirectoryDate(dos::DosDateTime stamp) {
    // The date word holds years since 1980 in its top seven bits, then four bits of month and five
    // of day: 5D90h gives 46, 12 and 16, shown as "12-16-26".
    int year = 1980 + (stamp.date >> 9);
    return Format("%02d-%02d-%02d", (stamp.date >> 5) & 0x0F, stamp.date & 0x1F, year % 100);
}

std::string DirectoryTime(dos::DosDateTime stamp) {
    int hour = stamp.time >> 11;
    // The time word holds the hour in five bits, then six bits of minutes; the low five bits, the
    // seconds, are not shown. 6CA0h gives " 1:37p".
    return Format("%2d:%02d", TwelveHour(hour), (stamp.time >> 5) & 0x3F, 0) + HalfOfDay(hour);
}

std::string DateCommandText(const std::tm& now) {
    // tm_mon counts from 0 and tm_year from 1900, hence the additions.
    return std::string(kWeekdays[now.tm_wday % 7]) + " " +
           Format("%02d-%02d-%04d", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900);
}

std::string TimeCommandText(const std::tm& now, int hundredths) {
    return Format("%2d:%02d:%02d.%02d", TwelveHour(now.tm_hour), now.tm_min, now.tm_sec, hundredths) +
           HalfOfDay(now.tm_hour);
}

std::string PromptTimeText(const std::tm& now, int hundredths) {
    return Format("%2d:%02d:%02d.%02d", now.tm_hour, now.tm_min, now.tm_sec, hundredths);
}

std::string VersionText(dos::DosVersion version) {
    // The major number is divided by ten here, so 20 with minor 30 shows as "2.30".
    if (version.major >= 10) {
        return Format("The Operating System/2 Version is %d.%02d", version.major / 10, version.minor, 0);
    }
    return Format("MS-DOS Version %d.%02d", version.major, version.minor, 0);
}

std::string VolumeLines(char drive) {
    std::string host;
    dos::HostPath(std::string(1, drive) + ":\\", dos::Purpose::kRead, &host);
    uint32_t hash = 2166136261u;  // FNV-1a
    // The cast keeps bytes above 7Fh from being sign-extended where char is signed, which would
    // change the serial number.
    for (char c : host) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04X-%04X", hash >> 16, hash & 0xFFFF);
    return std::string(" Volume in drive ") + drive + " has no label\r\n Volume Serial Number is " + serial + "\r\n";
}

std::string ExpandPrompt(std::string_view code) {
    if (code.empty()) code = "$P$G";
    timeval clock{};
    // The clock is read once, so every $T and $D in one prompt shows the same moment.
    gettimeofday(&clock, nullptr);
    std::tm now{};
    localtime_r(&clock.tv_sec, &now);
    int hundredths = static_cast<int>(clock.tv_usec / 10000);
    std::string prompt;
    for (size_t i = 0; i < code.size(); ++i) {
        // A '$' that ends the text has no code letter after it and is copied as it stands.
        if (code[i] != '$' || i + 1 == code.size()) {
            prompt += code[i];
            continue;
        }
        char letter = dos::AsciiUpper(code[++i]);
        switch (letter) {
            case 'P': {
                std::string directory;
                if (dos::GetCurrentDirectory(0, &directory) != dos::kOk) {
                    directory = std::string(1, dos::GetCurrentDrive()) + ":";
                }
                prompt += directory;
                break;
            }
            case 'N': prompt += dos::GetCurrentDrive(); break;
            case 'G': prompt += '>'; break;
            case 'L': prompt += '<'; break;
            case 'B': prompt += '|'; break;
            case 'Q': prompt += '='; break;
            case '$': prompt += '$'; break;
            case 'T': prompt += PromptTimeText(now, hundredths); break;
            case 'D': prompt += DateCommandText(now); break;
            case 'V': prompt += VersionText(dos::GetDosVersion()); break;
            case '_': prompt += "\r\n"; break;
            case 'E': prompt += '\x1b'; break;
            // Moves back, overwrites with a blank and moves back again; the characters already in
            // the string stay there.
            case 'H': prompt += "\b \b"; break;
            default: break;
        }
    }
    return prompt;
}

}  // namespace command
