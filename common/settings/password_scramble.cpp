// The cleanup password scramble (see password_scramble.h).
#include "common/settings/password_scramble.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>

namespace settings {

namespace {

// The built-in key, used when VARNO_SCRAMBLE_KEY is not set to a key of its own.
constexpr std::string_view kBuiltInScrambleKey = "Qv7#Lm2!Zr5@";
// ScrambleKeyFrom returns the built-in key without measuring it, so its length is held here to the
// one demanded of a set key.
static_assert(kBuiltInScrambleKey.size() == kScrambleKeyLength);

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns 0 to 15, or -1, which no digit gives, so that UnscramblePassword knows where to stop.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string ScrambleKeyFrom(const char* settingValue, std::ostream& errors) {
    if (settingValue == nullptr || *settingValue == '\0') return std::string(kBuiltInScrambleKey);
    size_t length = std::strlen(settingValue);
    if (length == kScrambleKeyLength) return settingValue;
    errors << "VARNO_SCRAMBLE_KEY must hold exactly " << kScrambleKeyLength
           << " characters (it holds " << length << "); the built-in key is used.\n";
    return std::string(kBuiltInScrambleKey);
}

std::string ScrambleKey() {
    return ScrambleKeyFrom(std::getenv("VARNO_SCRAMBLE_KEY"), std::cerr);
}

std::string ScramblePassword(std::string_view password, std::string_view key) {
    // The key position is taken modulo the key's size, so an empty key would divide by zero.
    if (key.empty()) key = kBuiltInScrambleKey;
    std::string stored;
    for (size_t i = 0; i < password.size(); ++i) {
        // With key "1", "A" becomes 0x41 ^ 0x31 = 0x70 and is stored as "70". The unsigned type
        // keeps both table indexes within 0 to 15 for characters above 127 too.
        auto byte = static_cast<unsigned char>(password[i] ^ key[i % key.size()]);
        stored.push_back(kHexDigits[byte >> 4]);
        stored.push_back(kHexDigits[byte & 0x0F]);
    }
    return stored;
}

std::string UnscramblePassword(std::string_view stored, std::string_view key) {
    if (key.empty()) key = kBuiltInScrambleKey;
    std::string password;
    for (size_t i = 0; i + 1 < stored.size(); i += 2) {
        int high = HexDigitValue(stored[i]);
        int low = HexDigitValue(stored[i + 1]);
        // The characters decoded before the bad pair are still returned, and no error is
        // signalled.
        if (high < 0 || low < 0) break;
        char byte = static_cast<char>((high << 4) | low);
        // The size before the push is this character's position, matching i in ScramblePassword.
        password.push_back(static_cast<char>(byte ^ key[password.size() % key.size()]));
    }
    return password;
}

}  // namespace settings
