// Making number, marker and selective lock files: plain or exclusive creation.
//
// Exclusive creation takes the whole path: a path is never cut short on this host (a shorter
// cut would name a different file than the one tested).
#include "platform/dos/dos.h"
#include "processor/coordination/coordination.h"
#include "processor/coordination/refusals.h"
#include "processor/core/runtime_failure.h"

namespace coordination {
namespace {

// Plain creation: create or overwrite, one line holding the file's own path, read-only. A
// refused file operation ends the run through the run-time error screen.
void CreatePlainFile(const std::string& path) {
    dos::File file;
    core::CheckDos(dos::CreateFile(path, 0, &file), "create lock file");
    const std::string line = path + "\r\n";
    core::CheckDos(file.Write(line.data(), line.size()), "write lock file");
    core::CheckDos(file.Close(), "close lock file");
    core::CheckDos(dos::SetAttributes(path, dos::kAttrReadOnly), "protect lock file");
}

}  // namespace

bool CreateExclusiveFile(core::RunContext& context, const std::string& path) {
    dos::File file;
    if (dos::CreateNewFile(path, 0, &file) != dos::kOk) return false;
    if (file.Close() != dos::kOk) {
        core::ShowNumberedMessage(context, kMsgLockFileNotClosed, 0);
        core::EndRun(context, false);
    }
    core::CheckDos(dos::SetAttributes(path, dos::kAttrReadOnly), "protect lock file");
    return true;
}

bool CreateLockFile(core::RunContext& context, const std::string& path) {
    if (context.globalSettings.useAtomicLockFiles) return CreateExclusiveFile(context, path);
    CreatePlainFile(path);
    return true;
}

}  // namespace coordination
