// The headless back end and the VARNO_KEYS grammar (see headless_backend.h).
#include "processor/textui/headless_backend.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

namespace textui {
namespace {

// Turns a text list of key tokens into keys and plays them back in order. ParseKeyList cuts the
// list at blanks and passes each piece to ParseToken, which tries a single character, a named key,
// Alt+ and Click: in that order. ReadKey then hands out the stored keys one per call, and Esc on
// each call after the last.
bool SameName(std::string_view token, std::string_view name) {
    if (token.size() != name.size()) return false;
    for (size_t i = 0; i < token.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(token[i])) != std::tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

bool ParseNumber(std::string_view text, int* value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // trailing text: 12x parses as 12 but fails here.
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseToken(std::string_view token, Key* key) {
    if (token.size() == 1) {
        *key = Key{KeyKind::kCharacter, token[0]};
        return true;
    }
    static constexpr struct {
        std::string_view name;
        Key key;
    } kNamed[] = {
        {"Enter", {KeyKind::kEnter}}, {"Esc", {KeyKind::kEsc}},   {"Tab", {KeyKind::kTab}},
        {"Space", {KeyKind::kCharacter, ' '}},                     {"Up", {KeyKind::kUp}},
        {"Down", {KeyKind::kDown}},   {"Left", {KeyKind::kLeft}}, {"Right", {KeyKind::kRight}},
    };
    for (const auto& named : kNamed) {
        if (SameName(token, named.name)) {
            *key = named.key;
            return true;
        }
    }
    // Exactly five characters are required: Alt+x gives x with its case kept, while Alt+F1 falls
    // through and is reported as unknown.
    if (token.size() == 5 && SameName(token.substr(0, 4), "Alt+")) {
        *key = Key{KeyKind::kAlt, token[4]};
        return true;
    }
    if (token.size() > 6 && SameName(token.substr(0, 6), "Click:")) {
        std::string_view place = token.substr(6);
        size_t comma = place.find(',');
        int column = 0;
        int row = 0;
        // For Click:10,5 the comma is at index 2, giving column 10 and row 5. A second comma stays
        // in the row text and makes ParseNumber fail.
        if (comma == std::string_view::npos || !ParseNumber(place.substr(0, comma), &column) ||
            !ParseNumber(place.substr(comma + 1), &row)) {
            return false;
        }
        *key = Key{KeyKind::kClick, 0, column, row};
        return true;
    }
    return false;
}

}  // namespace

std::vector<Key> ParseKeyList(std::string_view list) {
    std::vector<Key> keys;
    size_t position = 0;
    while (position < list.size()) {
        size_t start = list.find_first_not_of(" \t\r\n", position);
        if (start == std::string_view::npos) break;
        size_t end = list.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view token = list.substr(start, end - start);
        Key key;
        if (ParseToken(token, &key)) {
            keys.push_back(key);
        } else {
            // The token is a view into the list with no terminating null of its own, so it is
            // copied to a string for %s.
            std::fprintf(stderr, "VARNO_KEYS: unknown key \"%s\" skipped\n", std::string(token).c_str());
        }
        position = end;
    }
    return keys;
}

Key HeadlessBackend::ReadKey() {
    if (next_ < keys_.size()) return keys_[next_++];
    return Key{KeyKind::kEsc};
}

}  // namespace textui
