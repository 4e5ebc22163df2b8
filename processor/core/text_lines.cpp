// Line reading over the DOS layer, and the two text helpers every reader uses.
#include "processor/core/text_lines.h"

#include "processor/core/runtime_failure.h"

namespace core {

// Splits a DOS file into lines through a fixed buffer and supplies two text helpers. ReadLine
// takes the buffer byte by byte and calls Fill when it runs out; Fill remembers the end of the
// file, so later calls do not read again.
bool TextLineReader::Fill() {
    if (atEnd_) return false;
    size_t got = 0;
    CheckDos(file_.Read(buffer_, sizeof buffer_, &got), "read text line");
    size_ = got;
    position_ = 0;
    if (got == 0) atEnd_ = true;
    return got > 0;
}

bool TextLineReader::ReadLine(std::string* line) {
    line->clear();
    bool any = false;
    for (;;) {
        // A last line without LF still returns true. False means that not one byte was left, which
        // keeps an empty line distinct from the end of the file.
        if (position_ == size_ && !Fill()) return any;
        any = true;
        while (position_ < size_) {
            char c = buffer_[position_++];
            if (c == '\n') return true;
            if (line->size() < kMaxTextLength) line->push_back(c);
        }
    }
}

std::string TrimControls(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace core
