// Where a command's standard output goes: the console (inherited by children), nowhere ("NUL"),
// a file opened through the DOS layer (">" creates or empties it, ">>" appends, creating it
// when missing), or the scratch file that feeds the next command of a pipeline. The interpreter's own output (ECHO, SET, CD) and its children's output take
// the same road; a child whose output is redirected writes into a pipe that is drained into the
// file as it arrives. Messages of the interpreter itself go to standard error and are never
// redirected, so "Bad command or file name" is seen even with ">NUL".
//
// Lines end in carriage return + line feed, as DOS writes them.
#pragma once

#include <string>
#include <string_view>

#include "platform/command/standard_input.h"
#include "platform/dos/dos.h"

namespace command {

class OutputSink {
public:
    // The console.
    OutputSink() = default;

    // Opens the target of a redirection ("NUL" and "CON", with or without a colon, are devices).
    dos::Error Open(std::string_view target, bool append);
    // Writes into `scratch`, which must outlive the sink.
    void OpenScratch(const ScratchFile& scratch);

    void Write(std::string_view text);
    void WriteLine(std::string_view text);

    // How a child's standard output is to be set up for this sink. Valid while the sink lives.
    dos::ChildOptions ChildOptionsFor();

    // True when the output is the console and that is a terminal (the screen itself).
    bool IsScreen() const;

    // True when a write into the file failed (the disk is full); cleared by the call.
    bool TakeWriteFailure();

private:
    enum class Kind { kConsole, kNull, kFile, kScratch };
    Kind kind_ = Kind::kConsole;
    dos::File file_;
    int scratchDescriptor_ = -1;
    bool writeFailed_ = false;
};

// Writes a message of the interpreter to standard error.
void ReportMessage(std::string_view message);

}  // namespace command
