// The terminal back end (see terminal_backend.h).
#include "processor/textui/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/cp437.h"
#include "processor/textui/decimal.h"

namespace textui {
namespace {

// Leaves the mouse protocol, resets the colours, shows the cursor, goes back to the main screen.
constexpr char kRestoreSequence[] = "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";
// The alternate screen, cleared; mouse clicks reported in the SGR form.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[0m\x1b[2J\x1b[?1000h\x1b[?1006h";
constexpr int kEscapePauseMs = 50;

// The text-mode colour order (black, blue, green, cyan, red, magenta, brown, grey) in ANSI's.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

// The drawing of one Present(), collected and written in large pieces.
class Output {
public:
    explicit Output(int fd) : fd_(fd) {}
    ~Output() { Flush(); }
    void Add(const char* text, size_t length) {
        if (used_ + length > sizeof buffer_) Flush();
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
    }
    void Add(const char* text) { Add(text, std::strlen(text)); }
    void AddNumber(int value) {
        char text[kMaxDecimalDigits];
        Add(text, FormatDecimal(static_cast<uint32_t>(value), text));
    }
    void MoveTo(int column, int row) {
        Add("\x1b[");
        AddNumber(row);
        Add(";");
        AddNumber(column);
        Add("H");
    }
    void SetAttribute(uint8_t attribute) {
        int foreground = kAnsiColour[attribute & 7] + ((attribute & 0x08) ? 90 : 30);
        int background = kAnsiColour[(attribute >> 4) & 7] + ((attribute & 0x80) ? 100 : 40);
        Add("\x1b[0;");
        AddNumber(foreground);
        Add(";");
        AddNumber(background);
        Add("m");
    }
    void Flush() {
        WriteAll(fd_, buffer_, used_);
        used_ = 0;
    }

private:
    int fd_;
    size_t used_ = 0;
    char buffer_[8192];
};

}  // namespace

bool TerminalBackend::Open(int inputFd, int outputFd) {
    if (tcgetattr(inputFd, &saved_) != 0) return false;
    in_ = inputFd;
    out_ = outputFd;
    EnterScreenModes();
    return true;
}

void TerminalBackend::EnterScreenModes() {
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_, TCSAFLUSH, &raw);
    WriteAll(out_, kEnterSequence, sizeof kEnterSequence - 1);
    shownValid_ = false;
    active_ = true;
}

void TerminalBackend::Restore() {
    if (!active_) return;
    active_ = false;
    // A cancel first ends any escape sequence a signal may have cut in half.
    static constexpr char kCancel[] = "\x18";
    WriteAll(out_, kCancel, 1);
    WriteAll(out_, kRestoreSequence, sizeof kRestoreSequence - 1);
    tcsetattr(in_, TCSAFLUSH, &saved_);
}

void TerminalBackend::Suspend() { Restore(); }

void TerminalBackend::Resume() {
    if (!active_ && in_ >= 0) EnterScreenModes();
}

void TerminalBackend::Present(const ScreenModel& screen, const CrtState& crt, bool everything) {
    if (!active_) return;
    Output out(out_);
    if (everything || !shownValid_) {
        out.Add("\x18\x1b[0m\x1b[2J");
        shownValid_ = false;
    }
    bool attributeKnown = false;
    uint8_t attribute = 0;
    int nextColumn = -1;
    int nextRow = -1;
    bool anyChange = false;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen.At(column, row);
            Cell& shown = shown_[row - 1][column - 1];
            if (shownValid_ && cell == shown) continue;
            if (!anyChange) {
                out.Add("\x1b[?25l");
                anyChange = true;
            }
            if (column != nextColumn || row != nextRow) out.MoveTo(column, row);
            if (!attributeKnown || cell.attribute != attribute) {
                out.SetAttribute(cell.attribute);
                attribute = cell.attribute;
                attributeKnown = true;
            }
            char glyph[3];
            out.Add(glyph, dos::Cp437ToUtf8(cell.character, glyph));
            shown = cell;
            // The last column leaves the cursor where terminals disagree: always move after it.
            nextColumn = column < kScreenColumns ? column + 1 : -1;
            nextRow = row;
        }
    }
    shownValid_ = true;
    if (anyChange || crt.cursorColumn != shownCursorColumn_ || crt.cursorRow != shownCursorRow_ ||
        crt.cursorVisible != shownCursorVisible_) {
        out.Add("\x1b[0m");
        out.MoveTo(crt.cursorColumn, crt.cursorRow);
        out.Add(crt.cursorVisible ? "\x1b[?25h" : "\x1b[?25l");
        shownCursorColumn_ = crt.cursorColumn;
        shownCursorRow_ = crt.cursorRow;
        shownCursorVisible_ = crt.cursorVisible;
    }
}

bool TerminalBackend::ReadByte(unsigned char* byte, int timeoutMs) {
    if (inputEnded_) return false;
    for (;;) {
        if (timeoutMs >= 0) {
            pollfd waiting{in_, POLLIN, 0};
            int ready = poll(&waiting, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
        }
        ssize_t got = read(in_, byte, 1);
        if (got == 1) return true;
        if (got < 0 && errno == EINTR) continue;
        inputEnded_ = true;
        return false;
    }
}

// CSI sequences: the arrows, Shift+Tab, and SGR mouse reports "<b;x;yM".
bool TerminalBackend::ParseCsi(Key* key) {
    char parameters[32];
    size_t length = 0;
    unsigned char byte = 0;
    for (;;) {
        if (!ReadByte(&byte, kEscapePauseMs)) return false;
        if (byte >= 0x40 && byte <= 0x7E) break;
        if (length < sizeof parameters - 1) parameters[length++] = static_cast<char>(byte);
    }
    parameters[length] = 0;
    switch (byte) {
        case 'A': *key = Key{KeyKind::kUp}; return true;
        case 'B': *key = Key{KeyKind::kDown}; return true;
        case 'C': *key = Key{KeyKind::kRight}; return true;
        case 'D': *key = Key{KeyKind::kLeft}; return true;
        case 'Z': *key = Key{KeyKind::kBackTab}; return true;
        default: break;
    }
    if (byte != 'M' || parameters[0] != '<') return false;
    int values[3] = {0, 0, 0};
    int index = 0;
    for (size_t i = 1; i < length; ++i) {
        if (parameters[i] == ';') {
            if (++index > 2) return false;
        } else if (parameters[i] >= '0' && parameters[i] <= '9') {
            values[index] = values[index] * 10 + (parameters[i] - '0');
            if (values[index] > 100000) return false;
        } else {
            return false;
        }
    }
    // A press of the left button without motion, wheel or modifier flags.
    if (index != 2 || values[0] != 0) return false;
    *key = Key{KeyKind::kClick, 0, values[1], values[2]};
    return true;
}

bool TerminalBackend::ParseKey(unsigned char first, Key* key) {
    switch (first) {
        case '\r':
        case '\n': *key = Key{KeyKind::kEnter}; return true;
        case '\t': *key = Key{KeyKind::kTab}; return true;
        case 0x1b: {
            unsigned char next = 0;
            if (!ReadByte(&next, kEscapePauseMs)) {
                *key = Key{KeyKind::kEsc};
                return true;
            }
            if (next == '[') return ParseCsi(key);
            if (next == 'O') {
                unsigned char final = 0;
                if (!ReadByte(&final, kEscapePauseMs)) return false;
                static constexpr KeyKind kArrows[] = {KeyKind::kUp, KeyKind::kDown, KeyKind::kRight, KeyKind::kLeft};
                if (final < 'A' || final > 'D') return false;
                *key = Key{kArrows[final - 'A']};
                return true;
            }
            if (next == 0x1b) {
                *key = Key{KeyKind::kEsc};
                return true;
            }
            if (next < 0x20 || next >= 0x7f) return false;
            *key = Key{KeyKind::kAlt, static_cast<char>(next)};
            return true;
        }
        default: break;
    }
    if (first < 0x20 || first == 0x7f) return false;
    if (first < 0x80) {
        *key = Key{KeyKind::kCharacter, static_cast<char>(first)};
        return true;
    }
    // UTF-8: the lead byte says how many continuation bytes follow.
    int more = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) return false;
    char32_t codePoint = first & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        unsigned char next = 0;
        if (!ReadByte(&next, kEscapePauseMs) || (next & 0xC0) != 0x80) return false;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    *key = Key{KeyKind::kCharacter, static_cast<char>(dos::UnicodeToCp437(codePoint))};
    return true;
}

Key TerminalBackend::ReadKey() {
    for (;;) {
        unsigned char first = 0;
        if (!ReadByte(&first, -1)) return Key{KeyKind::kEsc};
        Key key;
        if (ParseKey(first, &key)) return key;
    }
}

void TerminalBackend::DiscardWaitingKey() {
    unsigned char first = 0;
    if (!ReadByte(&first, 0)) return;
    Key ignored;
    ParseKey(first, &ignored);
}

}  // namespace textui
