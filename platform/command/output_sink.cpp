// Where a command's standard output goes (see output_sink.h).
#include "platform/command/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/command/command_text.h"

namespace command {

// Sends command output to one of four destinations picked by kind_, which is the console until
// Open or OpenScratch changes it. Text from internal commands and from redirected children meets
// in Write, which records file and scratch failures in a flag instead of returning them. The
// caller collects that flag with TakeWriteFailure once the command is done.
dos::Error OutputSink::Open(std::string_view target, bool append) {
    if (NamesDevice(target, "NUL")) {
        kind_ = Kind::kNull;
        return dos::kOk;
    }
    if (NamesDevice(target, "CON")) {
        kind_ = Kind::kConsole;
        return dos::kOk;
    }
    // Starting from "not found" sends a plain ">" straight to CreateFile. With ">>" only a missing
    // file is created; another error, such as access denied, is returned and the file is not
    // emptied.
    dos::Error error = dos::kErrFileNotFound;
    if (append) {
        error = dos::OpenFile(target, dos::Access::kWrite, &file_);
        if (error == dos::kOk) error = file_.Seek(0, dos::SeekFrom::kEnd);
    }
    if (error == dos::kErrFileNotFound) error = dos::CreateFile(target, 0, &file_);
    if (error != dos::kOk) return error;
    kind_ = Kind::kFile;
    return dos::kOk;
}

void OutputSink::OpenScratch(const ScratchFile& scratch) {
    kind_ = Kind::kScratch;
    scratchDescriptor_ = scratch.HostDescriptor();
}

void OutputSink::Write(std::string_view text) {
    switch (kind_) {
        case Kind::kConsole:
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            break;
        case Kind::kNull:
            break;
        case Kind::kFile:
            if (file_.Write(text.data(), text.size()) != dos::kOk) writeFailed_ = true;
            break;
        case Kind::kScratch:
            while (!text.empty()) {
                ssize_t wrote = ::write(scratchDescriptor_, text.data(), text.size());
                // An interrupted write is retried and a partial one continues with the rest, so a
                // signal or a short write loses no text.
                if (wrote < 0 && errno == EINTR) continue;
                if (wrote <= 0) {
                    writeFailed_ = true;
                    break;
                }
                text.remove_prefix(static_cast<size_t>(wrote));
            }
            break;
    }
}

void OutputSink::WriteLine(std::string_view text) {
    Write(std::string(text) + "\r\n");
}

dos::ChildOptions OutputSink::ChildOptionsFor() {
    dos::ChildOptions options;
    // Buffered text must leave before the child writes to the same output, or the two would appear
    // out of order.
    std::fflush(stdout);
    if (kind_ == Kind::kConsole) return options;
    options.output = dos::ChildOptions::Output::kCallback;
    // The callback holds this, so the sink must stay in place until the child has ended. A null
    // sink also takes this route, and Write drops the data.
    options.onOutput = [this](const char* data, size_t size) { Write(std::string_view(data, size)); };
    return options;
}

bool OutputSink::IsScreen() const { return kind_ == Kind::kConsole && isatty(STDOUT_FILENO) != 0; }

bool OutputSink::TakeWriteFailure() {
    bool failed = writeFailed_;
    writeFailed_ = false;
    return failed;
}

void ReportMessage(std::string_view message) {
    std::fflush(stdout);
    // The precision bounds the print because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\r\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

}  // namespace command
