// Host text to the screen's code page (see host_text.h).
#include "processor/textui/host_text.h"

#include "platform/dos/cp437.h"

namespace textui {
namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes that starts `text` (no
// overlong form, no surrogate, nothing past U+10FFFF), with its code point; 0 when none does.
size_t Utf8Sequence(std::string_view text, char32_t* codePoint) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    *codePoint = value;
    return length;
}

// The length of the character that starts `text`: a UTF-8 sequence, or one byte.
size_t CharacterLength(std::string_view text) {
    char32_t ignored = 0;
    const size_t length = Utf8Sequence(text, &ignored);
    return length == 0 ? 1 : length;
}

}  // namespace

size_t ToScreenText(std::string_view text, char* out, size_t capacity) {
    size_t written = 0;
    for (size_t at = 0; at < text.size() && written < capacity;) {
        char32_t codePoint = 0;
        const size_t length = Utf8Sequence(text.substr(at), &codePoint);
        if (length == 0) {
            out[written++] = text[at++];
        } else {
            out[written++] = static_cast<char>(dos::UnicodeToCp437(codePoint));
            at += length;
        }
    }
    return written;
}

size_t ScreenWidth(std::string_view text) {
    size_t cells = 0;
    for (size_t at = 0; at < text.size(); at += CharacterLength(text.substr(at))) ++cells;
    return cells;
}

std::string_view LastCharacters(std::string_view text, size_t count) {
    const size_t cells = ScreenWidth(text);
    size_t at = 0;
    for (size_t skipped = 0; skipped + count < cells; ++skipped) at += CharacterLength(text.substr(at));
    return text.substr(at);
}

}  // namespace textui
