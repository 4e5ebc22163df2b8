// Message texts broken into box lines (see message_layout.h). Works in fixed buffers: a box
// may be shown from a signal handler.
#include "processor/textui/message_layout.h"

#include <algorithm>
#include <cstring>

#include "processor/textui/textui.h"

namespace textui {
namespace {

// Makes one pass over the text, collecting each paragraph in a local buffer, then cuts it into
// pieces and stores them trimmed in the caller's MessageLines. The line count there carries over
// from paragraph to paragraph, so the limit applies to the whole text. StoreLine checks nothing
// itself: WrapParagraph must make sure that a slot is free and the piece fits.
bool IsBlankCode(char c) { return static_cast<unsigned char>(c) <= 32; }

void StoreLine(std::string_view line, MessageLines* lines) {
    while (!line.empty() && IsBlankCode(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlankCode(line.back())) line.remove_suffix(1);
    // No terminating zero is stored, so the length is the only mark of where a line ends; a line
    // of blanks alone is kept with length 0.
    int index = lines->count++;
    std::memcpy(lines->text[index], line.data(), line.size());
    lines->length[index] = static_cast<int>(line.size());
    lines->longest = std::max(lines->longest, lines->length[index]);
}

void WrapParagraph(std::string_view paragraph, MessageLines* lines) {
    if (lines->tooMany) return;
    if (lines->count == kMaxBoxLines) {
        lines->tooMany = true;
        return;
    }
    for (;;) {
        if (lines->count == kMaxBoxLines) return;  // the rest of the paragraph is dropped
        if (paragraph.size() <= static_cast<size_t>(kMaxLineLength)) {
            StoreLine(paragraph, lines);
            return;
        }
        // With 70 characters and the last usable blank at index 59, cut is 60: the line is stored
        // as 59 characters once trimmed and 10 remain. The cut is at least 1, so the loop always
        // advances.
        size_t cut = paragraph.substr(0, kMaxLineLength).rfind(' ');
        cut = cut == std::string_view::npos ? kMaxLineLength : cut + 1;
        StoreLine(paragraph.substr(0, cut), lines);
        paragraph.remove_prefix(cut);
    }
}

}  // namespace

void WrapMessage(std::string_view text, MessageLines* lines) {
    *lines = MessageLines{};
    // As large as the most characters the loop reads, so length cannot run past it.
    char paragraph[kMessageTextLimit];
    size_t length = 0;
    bool afterCarriageReturn = false;
    for (size_t i = 0; i < std::min(text.size(), kMessageTextLimit); ++i) {
        char c = text[i];
        if (c == 0) break;
        if (c == '\n') continue;
        if (c == '\r') {
            WrapParagraph(std::string_view(paragraph, length), lines);
            length = 0;
            afterCarriageReturn = true;
            continue;
        }
        paragraph[length++] = c;
        afterCarriageReturn = false;
    }
    // An empty text still gives one empty line, while "a\r" gives one line and "a\r\r" two. A line
    // feed leaves the flag alone, so a closing CR LF adds nothing.
    if (!afterCarriageReturn) WrapParagraph(std::string_view(paragraph, length), lines);
}

}  // namespace textui
