// Reading a DOS text file line by line, as the system reads its hand-off and settings files: a
// line ends at LF (a CR before it stays in the line, for the caller's trim to remove), a last
// line without LF still counts, and a line longer than 255 characters is cut at 255 with the
// rest of it dropped, as a 255-character string reads it. Memory stays bounded whatever the
// file holds.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

inline constexpr size_t kMaxTextLine = 255;

class TextLineReader {
public:
    explicit TextLineReader(File& file) : file_(file) {}
    // The next line into `line`; `got` is false at the end of the file. 0 or the read error.
    Error ReadLine(std::string* line, bool* got);

private:
    File& file_;
    char buffer_[4096];
    size_t size_ = 0;
    size_t position_ = 0;
    bool atEnd_ = false;
};

}  // namespace dos
