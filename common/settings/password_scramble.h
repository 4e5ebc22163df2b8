// The cleanup password as VARNOWIN.INI holds it: each character exclusive-or'ed with the
// scramble key (repeated as needed) and written as two upper-case hexadecimal digits.
//
// The key is a setting, VARNO_SCRAMBLE_KEY, shared by both programs: exactly 12 characters.
// Unset, the built-in key is used; set to another length, that is reported on standard error
// and the built-in key is used.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace settings {

inline constexpr size_t kScrambleKeyLength = 12;

// The key from a value of VARNO_SCRAMBLE_KEY (nullptr or "" = unset); a value of another
// length is reported on `errors` and the built-in key returned.
std::string ScrambleKeyFrom(const char* settingValue, std::ostream& errors);
// The key in force now (reads VARNO_SCRAMBLE_KEY, reports on standard error).
std::string ScrambleKey();

// "ABC" -> six hexadecimal digits. An empty password gives an empty value.
std::string ScramblePassword(std::string_view password, std::string_view key);
// The reverse. Reading stops at the first pair that is not two hexadecimal digits (either
// case); a single character left over at the end is ignored.
std::string UnscramblePassword(std::string_view stored, std::string_view key);

}  // namespace settings
