// The teletype that writes program output into the current text window, the way a DOS
// console does: characters in the text attribute from the cursor on, wrapping at the right
// edge and scrolling the window up at its bottom. CR goes to the window's first column; LF
// starts a new line (as CR LF: host programs end lines with LF alone); BS moves one column left
// within the line; TAB writes blanks to the next multiple of 8 columns. ANSI sequences for the
// cursor are followed: ESC[row;colH and ESC[row;colf (relative to the window), ESC[nA/B/C/D,
// ESC[J and ESC[K (0 to the end, 1 to the cursor, 2 all; ESC[2J also homes the cursor),
// ESC[s and ESC[u; every other sequence is skipped whole (other CSI sequences, ESC with
// intermediate bytes such as the character set choices, and the string sequences OSC, DCS, PM
// and APC up to BEL or ESC \), and other control codes are ignored. Bytes that form valid
// UTF-8 are shown through their code page 437 equivalents, any other byte as code page 437.
// State (a sequence or a character cut between two writes) carries over to the next write.
#pragma once

#include <cstdint>
#include <string_view>

namespace textui {

class Teletype {
public:
    void Write(std::string_view bytes);

private:
    enum class State { kText, kEscape, kEscapeIntermediate, kCsi, kString };

    void Byte(uint8_t byte);
    void Character(uint8_t code);
    void NewLine();
    void Control(uint8_t code);
    void Sequence(char final);
    int Parameter(int index, int fallback) const;

    State state_ = State::kText;
    char parameters_[32];
    int parameterLength_ = 0;
    uint8_t pending_[4];  // the bytes of an incomplete UTF-8 character
    int pendingLength_ = 0;
    int pendingNeeded_ = 0;
    int savedColumn_ = 1;
    int savedRow_ = 1;
};

}  // namespace textui
