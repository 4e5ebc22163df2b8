// Reading a DOS text file line by line, as the processor reads its hand-off files: a line ends
// at LF (a CR before it stays in the line, for the caller's trim to remove), and a line longer
// than 255 characters is cut at 255 with the rest of it dropped, as a 255-character string
// reads it.
#pragma once

#include <string>

#include "platform/dos/dos.h"

namespace core {

inline constexpr size_t kMaxTextLength = 255;

class TextLineReader {
public:
    explicit TextLineReader(dos::File& file) : file_(file) {}
    // The next line into `line`; false at the end of the file. Read errors throw
    // RunTimeFailure.
    bool ReadLine(std::string* line);

private:
    bool Fill();

    dos::File& file_;
    char buffer_[4096];
    size_t size_ = 0;
    size_t position_ = 0;
    bool atEnd_ = false;
};

// Removes leading and trailing characters with codes up to 32.
std::string TrimControls(std::string_view text);
// ASCII upper case (letters a to z only, as the system has always upper-cased).
std::string UpperCase(std::string_view text);

}  // namespace core
