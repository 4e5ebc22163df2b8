// Line reading over a DOS file (see text_lines.h).
#include "platform/dos/text_lines.h"

namespace dos {

// Fills the line from the buffer and refills it when used up, so a line may span several reads.
Error TextLineReader::ReadLine(std::string* line, bool* got) {
    line->clear();
    *got = false;
    for (;;) {
        if (position_ == size_) {
            if (atEnd_) return kOk;
            size_t read = 0;
            Error error = file_.Read(buffer_, sizeof buffer_, &read);
            if (error != kOk) return error;
            size_ = read;
            position_ = 0;
            if (read == 0) {
                // At the end `got` stays true if this call took any byte: "A\nB" gives "A", "B",
                // then no line.
                atEnd_ = true;
                return kOk;
            }
        }
        *got = true;
        while (position_ < size_) {
            char c = buffer_[position_++];
            if (c == '\n') return kOk;
            if (line->size() < kMaxTextLine) line->push_back(c);
        }
    }
}

}  // namespace dos
