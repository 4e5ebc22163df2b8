// The launch batch file: written, run and removed.
#include <signal.h>

#include "platform/dos/dos.h"
#include "processor/core/launch.h"
#include "processor/core/run_files.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/temporary_names.h"

namespace core {
namespace {

// How often a batch file name is drawn again when another file took the drawn name first.
constexpr int kBatchFileAttempts = 8;

// Holds back hang-up, interrupt, quit and termination signals for its lifetime; one that
// arrives meanwhile takes effect when it ends. (A child starts with no signal held back.)
class TerminationHeldBack {
public:
    TerminationHeldBack() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~TerminationHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    TerminationHeldBack(const TerminationHeldBack&) = delete;
    TerminationHeldBack& operator=(const TerminationHeldBack&) = delete;

private:
    sigset_t previous_{};
};

// Removes the batch file when a failure unwinds past it; the normal way out removes it first
// and reports a refused deletion.
class BatchFileRemoval {
public:
    explicit BatchFileRemoval(std::string& path) : path_(path) {}
    ~BatchFileRemoval() {
        if (path_.empty()) return;
        dos::SetAttributes(path_, 0);
        dos::DeleteFile(path_);
        path_.clear();
    }
    void RemoveNow() {
        std::string path = path_;
        path_.clear();
        RemoveRunFile(path);
    }
    BatchFileRemoval(const BatchFileRemoval&) = delete;
    BatchFileRemoval& operator=(const BatchFileRemoval&) = delete;

private:
    std::string& path_;
};

dos::Error CreateBatchFile(RunContext& context, dos::File* file) {
    dos::Error error = dos::kErrFileExists;
    for (int attempt = 0; attempt < kBatchFileAttempts && error == dos::kErrFileExists; ++attempt) {
        MakeBatchFileName(context);
        error = dos::CreateNewFile(context.batchFilePath, 0, file);
    }
    if (error != dos::kOk) context.batchFilePath.clear();
    return error;
}

dos::Error WriteLines(dos::File& file, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string text = line + "\r\n";
        if (dos::Error error = file.Write(text.data(), text.size())) return error;
    }
    return dos::kOk;
}

}  // namespace

void RunThroughLaunchBatchFile(RunContext& context, const ChildCommand& programCommand) {
    const settings::ProgramSettings& program = context.programSettings;
    TerminationHeldBack held;
    dos::File file;
    CheckDos(CreateBatchFile(context, &file), "create launch batch file");
    BatchFileRemoval removal(context.batchFilePath);
    CheckDos(WriteLines(file, LaunchBatchLines(program, programCommand)), "write launch batch file");
    CheckDos(file.Close(), "close launch batch file");
    CheckDos(dos::SetAttributes(context.batchFilePath, dos::kAttrReadOnly | dos::kAttrHidden),
             "set launch batch file attributes");
    RunLaunchChild(context, ChildCommand{context.batchFilePath, ""}, true,
                   decideSwap(program, SwapRow::kProgram));
    removal.RemoveNow();
}

}  // namespace core
