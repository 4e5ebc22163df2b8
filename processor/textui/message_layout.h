// How a message text becomes the lines of a box. The text is read up to its first zero
// character or kMessageTextLimit characters; a carriage return ends a paragraph (an empty one
// when nothing came before it), a line feed is ignored, and the end of the text ends a last
// paragraph unless a carriage return came just before it. Each paragraph gives at least one
// line: while more than 63 characters are left, a line is cut after the last blank at or before
// column 63 (a word longer than that at column 63). Lines are stored without leading and
// trailing codes 0 to 32. At most ten lines are kept: the rest of a paragraph that runs past
// the tenth line is dropped, and a paragraph that begins when ten lines are stored marks the
// text as too long.
#pragma once

#include <string_view>

namespace textui {

inline constexpr int kMaxBoxLines = 10;
inline constexpr int kMaxLineLength = 63;

struct MessageLines {
    char text[kMaxBoxLines][kMaxLineLength];
    int length[kMaxBoxLines] = {};
    int count = 0;
    int longest = 0;
    bool tooMany = false;
    std::string_view Line(int index) const { return std::string_view(text[index], static_cast<size_t>(length[index])); }
};

void WrapMessage(std::string_view text, MessageLines* lines);

}  // namespace textui
