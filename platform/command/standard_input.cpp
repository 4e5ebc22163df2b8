// Where a command's standard input comes from (see standard_input.h).
#include "platform/command/standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/command/command_text.h"

namespace command {

// Swaps descriptor 0 for a file, an empty pipe or a scratch file, and the destructor of
// InputRedirection puts the old input back. ScratchFile keeps its own duplicate of the temporary
// file's descriptor, numbered 3 or higher, so closing the stream leaves the file usable.
ScratchFile::ScratchFile() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return;
    fd_ = fcntl(fileno(file), F_DUPFD_CLOEXEC, 3);
    std::fclose(file);
}

ScratchFile::~ScratchFile() {
    if (fd_ >= 0) close(fd_);
}

InputRedirection::~InputRedirection() {
    if (saved_ < 0) return;
    dup2(saved_, STDIN_FILENO);
    close(saved_);
}

bool InputRedirection::Install(int fd) {
    // Saved only once, so a second redirection still restores the original input. The saved copy
    // closes on exec, while the descriptor 0 that dup2 makes is inherited by children.
    if (saved_ < 0) saved_ = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    return saved_ >= 0 && dup2(fd, STDIN_FILENO) >= 0;
}

dos::Error InputRedirection::FromFile(std::string_view target) {
    if (NamesDevice(target, "CON")) return dos::kOk;
    if (NamesDevice(target, "NUL")) {
        // An empty pipe: its writing end closed at once, reading it gives the end at once.
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return dos::kErrTooManyOpenFiles;
        close(ends[1]);
        bool installed = Install(ends[0]);
        close(ends[0]);
        return installed ? dos::kOk : dos::kErrTooManyOpenFiles;
    }
    dos::File file;
    if (dos::Error error = dos::OpenFile(target, dos::Access::kRead, &file)) return error;
    return Install(file.HostDescriptor()) ? dos::kOk : dos::kErrTooManyOpenFiles;
}

bool InputRedirection::FromScratch(const ScratchFile& scratch) {
    // Duplicated descriptors share one file offset, so rewinding here also makes descriptor 0 read
    // from the start.
    if (!scratch.IsOpen() || lseek(scratch.HostDescriptor(), 0, SEEK_SET) != 0) return false;
    return Install(scratch.HostDescriptor());
}

}  // namespace command
