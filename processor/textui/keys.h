// One key the screens read: a typed character, a named key, Alt with a letter, or a mouse
// click at a 1-based screen position.
#pragma once

namespace textui {

enum class KeyKind { kCharacter, kEnter, kEsc, kTab, kBackTab, kUp, kDown, kLeft, kRight, kAlt, kClick };

struct Key {
    KeyKind kind = KeyKind::kEsc;
    char character = 0;  // kCharacter: the character (' ' for Space); kAlt: the letter
    int column = 0;      // kClick
    int row = 0;
    bool operator==(const Key&) const = default;
};

}  // namespace textui
