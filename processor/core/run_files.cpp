// Removal of run files.
#include "processor/core/run_files.h"

#include "platform/dos/dos.h"
#include "processor/core/runtime_failure.h"

namespace core {

// Removes one run file if it exists; an empty path or a failed attribute query returns quietly.
void RemoveRunFile(const std::string& path) {
    uint8_t attributes = 0;
    if (path.empty() || dos::GetAttributes(path, &attributes) != dos::kOk) return;
    if (attributes & (dos::kAttrDirectory | dos::kAttrSystem | dos::kAttrVolumeLabel)) return;
    // DOS refuses to delete a read-only file, so attributes go first.
    CheckDos(dos::SetAttributes(path, 0), "clear run file attributes");
    CheckDos(dos::DeleteFile(path), "delete run file");
}

}  // namespace core
