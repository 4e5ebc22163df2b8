// Host text on the code page 437 screen. Names and messages on this host are UTF-8; every
// cell of the screen holds one code page 437 character. A character the code page holds shows
// as itself ("é" as 82h), any other as one stand-in "?" per character (a CJK ideograph or an
// emoji takes one cell, never one per byte). A byte that begins no well-formed UTF-8 sequence
// (a name made by a DOS program) is taken as the code page 437 character it is, as the
// teletype takes a child's output.
//
// The kit's entry points for text from outside (message boxes, the status bar, dialog titles
// and DialogWindow::AddText) convert with ToScreenText once; the kit's own drawing (WriteAt,
// the screen model) works on code page 437 throughout. Callers that lay out host text in
// columns count and cut it with ScreenWidth and LastCharacters, so a field holds whole
// characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace textui {

// Writes the code page 437 form of host text into `out`, one byte per character, at most
// `capacity` of them; returns how many it wrote. Allocates nothing, so a box drawn from a
// signal handler can use it.
size_t ToScreenText(std::string_view text, char* out, size_t capacity);

// How many cells host text takes: one per character.
size_t ScreenWidth(std::string_view text);

// The last `count` characters of host text (all of it when it has fewer).
std::string_view LastCharacters(std::string_view text, size_t count);

}  // namespace textui
