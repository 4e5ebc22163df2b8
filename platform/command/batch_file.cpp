// Reading a batch file line by line (see batch_file.h).
#include "platform/command/batch_file.h"

#include "platform/command/command_text.h"
#include "platform/dos/ascii_text.h"

namespace command {
namespace {

constexpr size_t kBlockSize = 4096;
constexpr char kEndOfFile = '\x1a';
constexpr size_t kLabelLength = 8;  // labels are told apart by their first 8 characters

}  // namespace

// Resets the reading state and replaces the old file object first, so one BatchFile can be opened
// again for another path.
dos::Error BatchFile::Open(std::string_view path) {
    buffer_.clear();
    position_ = 0;
    atEnd_ = false;
    file_ = dos::File();
    return dos::OpenFile(path, dos::Access::kRead, &file_);
}

bool BatchFile::Fill() {
    if (atEnd_) return false;
    char block[kBlockSize];
    size_t got = 0;
    if (file_.Read(block, sizeof block, &got) != dos::kOk || got == 0) {
        atEnd_ = true;
        return false;
    }
    // Drops the lines already handed out and keeps the unread tail, so a line split across blocks
    // is joined by the append below.
    buffer_.erase(0, position_);
    position_ = 0;
    std::string_view data(block, got);
    size_t eof = data.find(kEndOfFile);
    if (eof != std::string_view::npos) {
        // The Ctrl-Z and everything after it are discarded. Fill() still returns true, as text
        // before it may have arrived.
        data = data.substr(0, eof);
        atEnd_ = true;
    }
    buffer_.append(data);
    return true;
}

bool BatchFile::ReadLine(std::string* line) {
    size_t newline;
    // The search restarts at position_ each time because Fill() moves the buffer's start.
    while ((newline = buffer_.find('\n', position_)) == std::string::npos) {
        if (!Fill()) break;
    }
    if (newline == std::string::npos) {
        if (position_ >= buffer_.size()) return false;
        newline = buffer_.size();
    }
    line->assign(buffer_, position_, newline - position_);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    // Steps past the line feed, or stays at the end after an unterminated last line, so the next
    // call returns false.
    position_ = newline < buffer_.size() ? newline + 1 : newline;
    return true;
}

bool BatchFile::Rewind() {
    buffer_.clear();
    position_ = 0;
    atEnd_ = false;
    return file_.Seek(0, dos::SeekFrom::kStart) == dos::kOk;
}

// Scans from the top; on success the next ReadLine() gives the line after the label.
bool BatchFile::JumpToLabel(std::string_view label) {
    if (!Rewind()) return false;
    std::string line;
    while (ReadLine(&line)) {
        std::string word = LabelOf(line);
        if (!word.empty() && dos::AsciiEqualsIgnoringCase(word.substr(0, kLabelLength), label.substr(0, kLabelLength))) {
            return true;
        }
    }
    return false;
}

// Only a blank ends the word, so ": NAME" gives "" and can never be a jump target.
std::string LabelOf(std::string_view line) {
    line = TrimLeft(line);
    if (line.empty() || line.front() != ':') return "";
    line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return std::string(line.substr(0, end));
}

}  // namespace command
