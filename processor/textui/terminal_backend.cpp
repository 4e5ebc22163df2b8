// The terminal back end (see terminal_backend.h).
#include "processor/textui/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/cp437.h"
#include "processor/textui/decimal.h"
#include "processor/textui/resize_signal.h"

namespace textui {
namespace {

// Leaves the mouse protocol, resets the colours, shows the cursor, turns automatic margins back
// on (every terminal starts with them on), goes back to the main screen.
constexpr char kRestoreSequence[] = "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
// The alternate screen, cleared; automatic margins off; mouse clicks reported in the SGR form.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J\x1b[?1000h\x1b[?1006h";
// How long to wait for each further byte of a key. A longer pause delays a lone Esc; a shorter one
// could split an arrow key arriving slowly into Esc and stray characters.
constexpr int kEscapePauseMs = 50;

// The text-mode colour order (black, blue, green, cyan, red, magenta, brown, grey) in ANSI's.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Continues after partial writes and interrupted calls. On any other error the rest of the data is
// dropped without a report, since the callers have no way to show one.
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
    // Present() relies on this to send whatever is still buffered when it returns.
    ~Output() { Flush(); }
    void Add(const char* text, size_t length) {
        // Makes room by writing out what is collected. A single piece must fit the 8192 bytes by
        // itself; the callers add only short sequences, glyphs and at most one row of the notice.
        if (used_ + length > sizeof buffer_) Flush();
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
    }
    void Add(const char* text) { Add(text, std::strlen(text)); }
    // `value` must not be negative, because it is formatted as unsigned. The digits are added by
    // their length, without a terminating zero.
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
        // For attribute 1Fh the foreground is colour 7 with the intensity bit, 7 + 90 = 97, and
        // the background is colour 1, which maps to ANSI 4, 4 + 40 = 44. The sequence is then
        // ESC[0;97;44m.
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

// The size notice across the bottom row of a terminal smaller than the screen.
void DrawNotice(Output& out, const Viewport& view) {
    out.MoveTo(1, view.terminalRows);
    out.SetAttribute(kAttrOutput);
    const int width = std::min(view.terminalColumns, kScreenColumns);
    // The notice is cut to the width so that it stays on its row; a shorter one is padded with
    // blanks in the same attribute.
    const int textLength = std::min(width, static_cast<int>(sizeof kSmallTerminalNotice - 1));
    out.Add(kSmallTerminalNotice, static_cast<size_t>(textLength));
    for (int column = textLength; column < width; ++column) out.Add(" ", 1);
}

}  // namespace

bool TerminalBackend::Open(int inputFd, int outputFd) {
    // The modes are saved before anything is changed. On failure in_ and active_ keep their
    // values, so on a fresh object Resume() and Restore() then do nothing.
    if (tcgetattr(inputFd, &saved_) != 0) return false;
    in_ = inputFd;
    out_ = outputFd;
    resizeWake_ = ResizeWakeDescriptor();
    EnterScreenModes();
    return true;
}

void TerminalBackend::EnterScreenModes() {
    termios raw = saved_;
    // ISIG is left as it is, so Ctrl+C and Ctrl+Z can still raise their signals.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    // With these off, Enter arrives as CR, Ctrl+S and Ctrl+Q reach the program, and the eighth bit
    // needed for UTF-8 is kept.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    // read() blocks until one byte is there. Timeouts are made with poll() in ReadByte() instead.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_, TCSAFLUSH, &raw);
    WriteAll(out_, kEnterSequence, sizeof kEnterSequence - 1);
    // The alternate screen has just been cleared, so shown_ no longer describes it and the next
    // Present() must draw every cell.
    shownValid_ = false;
    active_ = true;
}

void TerminalBackend::Restore() {
    if (!active_) return;
    // Cleared before the writes, so a second call, even from a signal handler that interrupts this
    // one, returns at once.
    active_ = false;
    // A cancel first ends any escape sequence a signal may have cut in half.
    static constexpr char kCancel[] = "\x18";
    WriteAll(out_, kCancel, 1);
    WriteAll(out_, kRestoreSequence, sizeof kRestoreSequence - 1);
    tcsetattr(in_, TCSAFLUSH, &saved_);
}

void TerminalBackend::Suspend() { Restore(); }

void TerminalBackend::Resume() {
    // Does nothing while the modes are already in force or when Open() has not succeeded. The
    // modes are built from those saved by Open(), not read again.
    if (!active_ && in_ >= 0) EnterScreenModes();
}

Viewport TerminalBackend::CurrentViewport(const ScreenModel& screen, const CrtState& crt) const {
    winsize size{};
    // When the size cannot be read, zeros go to ChooseViewport(), which has to handle an unknown
    // size.
    if (ioctl(out_, TIOCGWINSZ, &size) != 0) size = winsize{};
    return ChooseViewport(size.ws_col, size.ws_row, screen.Focus(), crt);
}

void TerminalBackend::Present(const ScreenModel& screen, const CrtState& crt, bool everything) {
    // Kept even while the terminal is given back. WaitForInput() draws from these pointers later,
    // so both objects must outlive the wait for a key.
    lastScreen_ = &screen;
    lastCrt_ = &crt;
    if (!active_) return;
    if (TakeResize()) everything = true;
    const Viewport view = CurrentViewport(screen, crt);
    Output out(out_);
    if (everything || !shownValid_ || !(view == shownView_)) {
        // The cancel ends a sequence that an interrupted drawing may have left half sent. The
        // colours are reset before the clear because many terminals erase with the current
        // background.
        out.Add("\x18\x1b[0m\x1b[2J");
        shownValid_ = false;
        shownView_ = view;
        if (view.notice) DrawNotice(out, view);
    }
    // Neither the terminal's colours nor its cursor position are assumed from the previous
    // drawing, so the first changed cell sends both.
    bool attributeKnown = false;
    uint8_t attribute = 0;
    int nextColumn = -1;
    int nextRow = -1;
    bool anyChange = false;
    for (int row = 1; row <= view.rows; ++row) {
        for (int column = 1; column <= view.columns; ++column) {
            const Cell& cell = screen.At(column + view.columnOffset, row + view.rowOffset);
            Cell& shown = shown_[row - 1][column - 1];
            if (shownValid_ && cell == shown) continue;
            if (!anyChange) {
                // The cursor is hidden while cells are drawn so that it does not flicker across
                // the screen. The block after the loop shows it again, as anyChange forces that.
                out.Add("\x1b[?25l");
                anyChange = true;
            }
            // Neighbouring changed cells in a row follow one another without a move, since each
            // glyph advances the cursor by one column.
            if (column != nextColumn || row != nextRow) out.MoveTo(column, row);
            if (!attributeKnown || cell.attribute != attribute) {
                out.SetAttribute(cell.attribute);
                attribute = cell.attribute;
                attributeKnown = true;
            }
            char glyph[3];
            // Three bytes are enough: the Unicode equivalents of code page 437 all lie below
            // U+10000.
            out.Add(glyph, dos::Cp437ToUtf8(cell.character, glyph));
            shown = cell;
            // The last column leaves the cursor where terminals disagree: always move after it.
            nextColumn = column < view.columns ? column + 1 : -1;
            nextRow = row;
        }
    }
    shownValid_ = true;
    int cursorColumn = 0;
    int cursorRow = 0;
    bool cursorVisible =
        crt.cursorVisible && view.ToTerminal(crt.cursorColumn, crt.cursorRow, &cursorColumn, &cursorRow);
    // With no changed cell and the same cursor nothing is sent at all, so repeated calls cost no
    // output.
    if (anyChange || cursorColumn != shownCursorColumn_ || cursorRow != shownCursorRow_ ||
        cursorVisible != shownCursorVisible_) {
        out.Add("\x1b[0m");
        if (cursorVisible) out.MoveTo(cursorColumn, cursorRow);
        out.Add(cursorVisible ? "\x1b[?25h" : "\x1b[?25l");
        shownCursorColumn_ = cursorColumn;
        shownCursorRow_ = cursorRow;
        shownCursorVisible_ = cursorVisible;
    }
}

// Waits until the input has something (or has ended); a resize meanwhile draws the screen again.
void TerminalBackend::WaitForInput() {
    for (;;) {
        pollfd waiting[2] = {{in_, POLLIN, 0}, {resizeWake_, POLLIN, 0}};
        // Without a wake descriptor only the input is watched.
        nfds_t count = resizeWake_ >= 0 ? 2 : 1;
        int ready = poll(waiting, count, -1);
        if (ready < 0 && errno == EINTR) continue;
        // Any event counts, including hang-up and error, so that the following read() can report
        // the end of the input.
        if (ready < 0 || waiting[0].revents != 0) return;
        // `everything` is passed as true because the resize has already been taken here and
        // Present() may not see it again.
        if (TakeResize() && active_ && lastScreen_) Present(*lastScreen_, *lastCrt_, true);
    }
}

// A negative timeout waits without limit and handles resizes meanwhile; 0 only looks; a positive
// one waits that many milliseconds, starting over after a signal. False means a timeout or the
// end, and only the end sets inputEnded_.
bool TerminalBackend::ReadByte(unsigned char* byte, int timeoutMs) {
    if (inputEnded_) return false;
    for (;;) {
        if (timeoutMs >= 0) {
            pollfd waiting{in_, POLLIN, 0};
            int ready = poll(&waiting, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
        } else {
            WaitForInput();
        }
        ssize_t got = read(in_, byte, 1);
        if (got == 1) return true;
        if (got < 0 && errno == EINTR) continue;
        // End of file or a read error is final: later calls fail at once, and ReadKey() then
        // answers Esc each time.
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
        // A sequence that stops halfway is given up after the pause rather than blocking the
        // dialog.
        if (!ReadByte(&byte, kEscapePauseMs)) return false;
        if (byte >= 0x40 && byte <= 0x7E) break;
        // Surplus bytes are dropped but still read up to the final byte. One place stays free for
        // the zero below.
        if (length < sizeof parameters - 1) parameters[length++] = static_cast<char>(byte);
    }
    // Also gives parameters[0] a defined value when the sequence had no parameters, which the
    // mouse test relies on.
    parameters[length] = 0;
    switch (byte) {
        // Parameters are not looked at for these keys, so an arrow with modifiers such as ESC[1;5A
        // counts as the plain arrow.
        case 'A': *key = Key{KeyKind::kUp}; return true;
        case 'B': *key = Key{KeyKind::kDown}; return true;
        case 'C': *key = Key{KeyKind::kRight}; return true;
        case 'D': *key = Key{KeyKind::kLeft}; return true;
        case 'Z': *key = Key{KeyKind::kBackTab}; return true;
        default: break;
    }
    // Releases end in "m" and are skipped here, so one click gives one key.
    if (byte != 'M' || parameters[0] != '<') return false;
    int values[3] = {0, 0, 0};
    int index = 0;
    // Starts after the "<". For "<0;12;5M" the values become 0, 12 and 5: the left button at
    // column 12, row 5 of the terminal.
    for (size_t i = 1; i < length; ++i) {
        if (parameters[i] == ';') {
            if (++index > 2) return false;
        } else if (parameters[i] >= '0' && parameters[i] <= '9') {
            values[index] = values[index] * 10 + (parameters[i] - '0');
            // Checked after each digit, so the product above stays near one million at most and
            // cannot overflow.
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

// Turns `first` and the bytes it calls for into one key. False means the input was consumed but
// gives no key, and the caller goes on with the next byte.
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
            // Terminals in application cursor mode send the arrows as ESC O A to ESC O D.
            if (next == 'O') {
                unsigned char final = 0;
                if (!ReadByte(&final, kEscapePauseMs)) return false;
                static constexpr KeyKind kArrows[] = {KeyKind::kUp, KeyKind::kDown, KeyKind::kRight, KeyKind::kLeft};
                // Must come before the table lookup, which has entries for "A" to "D" only.
                if (final < 'A' || final > 'D') return false;
                *key = Key{kArrows[final - 'A']};
                return true;
            }
            // Two Esc bytes in a row give one Esc key; the second is consumed with it.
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
    // A stray continuation byte or F8h and above cannot start a character.
    if (more < 0) return false;
    // The mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. For C3 A9 the lead gives 3, and
    // 3 * 64 + 0x29 is 0xE9.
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
        if (!ParseKey(first, &key)) continue;
        // The click is matched against the view last drawn, which is what the user saw, rather
        // than the terminal's current size.
        if (key.kind == KeyKind::kClick && !shownView_.ToScreen(key.column, key.row, &key.column, &key.row)) continue;
        return key;
    }
}

void TerminalBackend::DiscardWaitingKey() {
    // A timeout of 0 makes this return at once when nothing is waiting.
    unsigned char first = 0;
    if (!ReadByte(&first, 0)) return;
    Key ignored;
    // Parsing the key takes the rest of its sequence along; otherwise the remaining bytes of an
    // arrow would be read as characters later.
    ParseKey(first, &ignored);
}

}  // namespace textui
