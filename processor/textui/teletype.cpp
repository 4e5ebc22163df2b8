// The child-output teletype (see teletype.h) and the text output calls of textui.h.
#include "processor/textui/teletype.h"

#include <algorithm>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "processor/textui/console.h"
#include "processor/textui/textui.h"

namespace textui {
namespace {

// Takes bytes one at a time through a small state machine, so an escape sequence or a UTF-8
// character may be split across calls. Write() feeds Byte(), which sends printable codes to
// Character(), control codes to Control() and finished CSI sequences to Sequence(). These work on
// the shared CrtState for cursor, window and attribute, and on the shared screen model for cells.
// WriteText() and the child-output callback go through one Teletype object, then present the
// screen.
constexpr int kTabWidth = 8;

// Keeps the cursor inside the text window (the window may have changed since the last write).
void ClampCursor(CrtState& crt) {
    // std::clamp needs ordered bounds, so the window must have left <= right and top <= bottom.
    crt.cursorColumn = std::clamp(crt.cursorColumn, crt.window.left, crt.window.right);
    crt.cursorRow = std::clamp(crt.cursorRow, crt.window.top, crt.window.bottom);
}

}  // namespace

void Teletype::Write(std::string_view bytes) {
    // Once per call is enough: Character(), NewLine() and Control() keep the cursor inside the
    // window, and Sequence() clamps it again itself.
    ClampCursor(Crt());
    for (char c : bytes) Byte(static_cast<uint8_t>(c));
}

// Held UTF-8 bytes are dealt with before the state machine. They are collected only in kText, so
// no escape state can be active while some are pending.
void Teletype::Byte(uint8_t byte) {
    if (pendingLength_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            pending_[pendingLength_++] = byte;
            if (pendingLength_ < pendingNeeded_) return;
            // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
            // bytes. For E2 82 AC the value grows 0x2, 0x82, 0x20AC.
            char32_t codePoint = pending_[0] & (0x3F >> (pendingNeeded_ - 1));
            for (int i = 1; i < pendingLength_; ++i) codePoint = (codePoint << 6) | (pending_[i] & 0x3F);
            pendingLength_ = 0;
            Character(dos::UnicodeToCp437(codePoint));
            return;
        }
        // Not UTF-8 after all: the bytes held back are code page 437 characters.
        int held = pendingLength_;
        // After the held bytes are shown, the current byte still goes through the switch below. C3
        // followed by "A" shows character C3 and then "A".
        pendingLength_ = 0;
        for (int i = 0; i < held; ++i) Character(pending_[i]);
    }
    switch (state_) {
        case State::kEscape:
            if (byte == '[') {
                state_ = State::kCsi;
                parameterLength_ = 0;
            } else if (byte == ']' || byte == 'P' || byte == '^' || byte == '_') {
                state_ = State::kString;
            } else if (byte >= 0x20 && byte <= 0x2F) {
                state_ = State::kEscapeIntermediate;
            } else {
                state_ = State::kText;
            }
            return;
        case State::kEscapeIntermediate:
            if (byte < 0x20 || byte > 0x2F) state_ = State::kText;
            return;
        case State::kString:
            if (byte == 0x07) state_ = State::kText;
            // The backslash that follows then falls into the last branch of kEscape, which returns
            // to kText without showing it.
            if (byte == 0x1B) state_ = State::kEscape;  // ESC \ ends the string
            return;
        case State::kCsi:
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::kText;
                Sequence(static_cast<char>(byte));
            } else if (byte < 0x20 || byte > 0x7E) {
                state_ = State::kText;  // a broken sequence ends here
            } else if (parameterLength_ < static_cast<int>(sizeof parameters_)) {
                // Bytes beyond the 32 that fit are dropped, but the sequence is still followed to
                // its final byte, so none of it appears as text.
                parameters_[parameterLength_++] = static_cast<char>(byte);
            }
            return;
        case State::kText: break;
    }
    if (byte == 0x1B) {
        state_ = State::kEscape;
    } else if (byte < 0x20 || byte == 0x7F) {
        Control(byte);
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        // C2 to F4 are the possible lead bytes of multi-byte UTF-8. Other bytes from 80h up cannot
        // start a character and are shown directly as code page 437.
        pending_[0] = byte;
        pendingLength_ = 1;
        pendingNeeded_ = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    } else {
        Character(byte);
    }
}

void Teletype::Character(uint8_t code) {
    CrtState& crt = Crt();
    Screen().Put(crt.cursorColumn, crt.cursorRow, code, crt.attribute);
    // Wrapping happens as soon as the last column is written, not at the next character. Filling
    // the bottom right cell therefore scrolls the window at once.
    if (++crt.cursorColumn > crt.window.right) NewLine();
}

void Teletype::NewLine() {
    CrtState& crt = Crt();
    crt.cursorColumn = crt.window.left;
    if (crt.cursorRow < crt.window.bottom) {
        ++crt.cursorRow;
    } else {
        // The cursor row stays at the bottom; the text moves up instead.
        Screen().ScrollUp(crt.window, crt.attribute);
    }
}

void Teletype::Control(uint8_t code) {
    CrtState& crt = Crt();
    switch (code) {
        case '\r': crt.cursorColumn = crt.window.left; break;
        case '\n': NewLine(); break;
        case '\b':
            if (crt.cursorColumn > crt.window.left) --crt.cursorColumn;
            break;
        case '\t': {
            // Tab stops count from the window's left edge, not the screen's. With left = 3 and the
            // cursor in column 5 the offset is 2 and the stop 8, so blanks fill columns 5 to 10
            // and the cursor ends in column 11.
            int stop = ((crt.cursorColumn - crt.window.left) / kTabWidth + 1) * kTabWidth;
            int row = crt.cursorRow;
            while (crt.cursorRow == row && crt.cursorColumn - crt.window.left < stop) Character(' ');
            break;
        }
        default: break;
    }
}

// Returns the parameter with the zero-based `index`, or `fallback` when it is absent or has no
// digits. For ";7" index 0 gives the fallback and index 1 gives 7.
int Teletype::Parameter(int index, int fallback) const {
    int current = 0;
    int value = 0;
    bool any = false;
    for (int i = 0; i < parameterLength_; ++i) {
        char c = parameters_[i];
        if (c == ';') {
            if (current == index) break;
            ++current;
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9' && current == index) {
            // The cap keeps a long run of digits from overflowing int, here and in the cursor sums
            // made from it.
            value = std::min(value * 10 + (c - '0'), 10000);
            any = true;
        }
    }
    return current == index && any ? value : fallback;
}

void Teletype::Sequence(char final) {
    if (parameterLength_ > 0 && (parameters_[0] < '0' || parameters_[0] > ';')) return;  // private
    CrtState& crt = Crt();
    const Rect& window = crt.window;
    ScreenModel& screen = Screen();
    switch (final) {
        case 'H':
        case 'f':
            // Parameters count from 1 within the window. An explicit 0 lands one row or column
            // before the window, and the final clamp brings it back to the edge.
            crt.cursorRow = window.top + Parameter(0, 1) - 1;
            crt.cursorColumn = window.left + Parameter(1, 1) - 1;
            break;
        // An explicit 0 moves by one, the same as a missing parameter.
        case 'A': crt.cursorRow -= std::max(Parameter(0, 1), 1); break;
        case 'B': crt.cursorRow += std::max(Parameter(0, 1), 1); break;
        case 'C': crt.cursorColumn += std::max(Parameter(0, 1), 1); break;
        case 'D': crt.cursorColumn -= std::max(Parameter(0, 1), 1); break;
        case 'K': {
            int mode = Parameter(0, 0);
            // Mode 0 clears from the cursor to the right edge and mode 1 from the left edge
            // through the cursor. Any other mode takes both window edges and so clears the whole
            // row.
            int from = mode == 0 ? crt.cursorColumn : window.left;
            int to = mode == 1 ? crt.cursorColumn : window.right;
            screen.Fill(Rect{from, crt.cursorRow, to, crt.cursorRow}, ' ', crt.attribute);
            break;
        }
        case 'J': {
            int mode = Parameter(0, 0);
            if (mode == 2) {
                screen.Fill(window, ' ', crt.attribute);
                crt.cursorColumn = window.left;
                crt.cursorRow = window.top;
            } else if (mode == 0) {
                screen.Fill(Rect{crt.cursorColumn, crt.cursorRow, window.right, crt.cursorRow}, ' ', crt.attribute);
                screen.Fill(Rect{window.left, crt.cursorRow + 1, window.right, window.bottom}, ' ', crt.attribute);
            } else if (mode == 1) {
                screen.Fill(Rect{window.left, window.top, window.right, crt.cursorRow - 1}, ' ', crt.attribute);
                screen.Fill(Rect{window.left, crt.cursorRow, crt.cursorColumn, crt.cursorRow}, ' ', crt.attribute);
            }
            break;
        }
        case 's':
            // Saved as screen coordinates, not relative to the window. If the window changes
            // before ESC[u, the clamp below pulls the restored position inside it.
            savedColumn_ = crt.cursorColumn;
            savedRow_ = crt.cursorRow;
            break;
        case 'u':
            crt.cursorColumn = savedColumn_;
            crt.cursorRow = savedRow_;
            break;
        default: break;
    }
    ClampCursor(crt);
}

namespace {

// A single object for all text output, so a sequence cut at the end of one WriteText() call is
// completed by the next, whether the text comes from the processor or a child.
Teletype g_teletype;

}  // namespace

void WriteText(std::string_view text) {
    g_teletype.Write(text);
    Present();
}

std::function<void(const char* data, size_t size)> ChildOutputSink() {
    return [](const char* data, size_t size) { WriteText(std::string_view(data, size)); };
}

void ShowChildOutput(dos::ChildOptions& options) {
    options.onOutput = ChildOutputSink();
    options.wakeDescriptor = RedrawWakeDescriptor();
    options.onWake = RedrawAfterWake;
}

}  // namespace textui
