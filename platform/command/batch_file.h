// Reading a batch file line by line. The file stays open while it runs and is read in blocks,
// so a batch file of any size costs one block of memory plus its longest line. Lines end at a
// line feed (a carriage return before it is dropped); a Ctrl-Z (1Ah) ends the file, as DOS text
// files end. Labels are lines whose first non-blank character is ':'; a jump compares the first 8
// characters of the label word case-insensitively (":LONGLABEL1" and ":LONGLABEL2" are one
// label, as on DOS) and takes the first such line in the file.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace command {

class BatchFile {
public:
    dos::Error Open(std::string_view path);
    // The next line; false at the end of the file or when the file can no longer be read.
    bool ReadLine(std::string* line);
    // Continues after the label; false (and positioned at the end) when there is none.
    bool JumpToLabel(std::string_view label);

private:
    bool Rewind();
    bool Fill();

    dos::File file_;
    std::string buffer_;
    size_t position_ = 0;
    bool atEnd_ = false;
};

// The word of a label line (":NAME rest" gives "NAME"), or "" when the line is no label.
std::string LabelOf(std::string_view line);

}  // namespace command
