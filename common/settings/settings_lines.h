// The line rules both settings files are read with. A line ends at a line feed; a line longer
// than 255 characters is cut at 255 and the rest of it dropped (as a 255-character string
// reads it); the line is then trimmed of characters with codes up to 32 at both ends (so a
// carriage return before the line feed goes too). A line is an item when it starts with a
// known key, matched case-sensitively together with its "=", at its first character.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/ascii_text.h"

namespace settings {

// Calls `onLine` with every trimmed line of the file at `path`, streaming (a file of any size
// and content is read in bounded memory). 0 or the DOS error of opening or reading it.
uint16_t ForEachSettingsLine(std::string_view path,
                             const std::function<void(std::string_view line)>& onLine);

// Whether `path` names an existing file (not a directory).
bool IsExistingFile(std::string_view path);

// One known key of a file and how its value is stored into `Record`.
template <typename Record>
struct KeyRule {
    std::string_view key;  // with its "="
    bool keepsCase;        // the value is not upper-cased
    void (*store)(Record& record, const std::string& value);
};

// Applies the rule whose key starts `line`; a line that starts with no known key is skipped.
template <typename Record, size_t N>
void ApplySettingsLine(std::string_view line, const KeyRule<Record> (&rules)[N], Record& record) {
    for (const KeyRule<Record>& rule : rules) {
        if (!line.starts_with(rule.key)) continue;
        std::string_view value = line.substr(rule.key.size());
        rule.store(record, rule.keepsCase ? std::string(value) : dos::AsciiUpper(value));
        return;
    }
}

}  // namespace settings
