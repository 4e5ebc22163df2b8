// Code page 437, the character set of the screen cells and of names stored by DOS tools, and
// its Unicode equivalents: the usual glyphs for every code (the control codes 1 to 31 and 127
// as their display symbols; 0 and 255, which show as nothing, as a blank), and the way back
// for text that arrives as UTF-8. One table serves the screen and the archive engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// The Unicode code point code page 437 shows for `code`.
char32_t Cp437ToUnicode(uint8_t code);

// Writes the UTF-8 form of `code`'s glyph into `out` (room for 3 bytes); returns its length.
size_t Cp437ToUtf8(uint8_t code, char* out);

// The code page 437 code of a Unicode code point: the code that shows it, ASCII as itself, and
// '?' for anything code page 437 cannot show.
uint8_t UnicodeToCp437(char32_t codePoint);

}  // namespace dos
