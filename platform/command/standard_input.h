// Where a command's standard input comes from: "<FILE" (through the DOS layer; "NUL" reads
// empty, "CON" is the terminal) or the output of the command before it in a pipeline.
//
// Pipelines run one command after the other through a temporary file, as DOS runs them: the
// output of each command is written into a scratch file that becomes the standard input of
// the next. The scratch file is an anonymous host temporary file (unlinked from the start), so
// it has no name another user of a shared directory could plant, read or race, and nothing is
// left behind when a run is interrupted.
//
// The interpreter's own reads (PAUSE, DATE, TIME, questions) and its children all read file
// descriptor 0, so a redirection puts the file there for the time of the command and puts the
// previous input back afterwards.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace command {

// An anonymous temporary file holding one command's output for the next.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int HostDescriptor() const { return fd_; }

private:
    int fd_ = -1;
};

// Standard input replaced for as long as the object lives.
class InputRedirection {
public:
    InputRedirection() = default;
    ~InputRedirection();
    InputRedirection(const InputRedirection&) = delete;
    InputRedirection& operator=(const InputRedirection&) = delete;

    // Reads from a file (a DOS path) or device; the DOS error when it cannot be opened.
    dos::Error FromFile(std::string_view target);
    // Reads what was written into `scratch`, from its start.
    bool FromScratch(const ScratchFile& scratch);

private:
    bool Install(int fd);

    int saved_ = -1;
};

}  // namespace command
