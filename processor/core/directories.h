// The directory changes of the processor. Each joins a drive and a directory of the program
// settings, tests that the directory exists (by changing to it and back, which leaves the
// current directory as it was), and changes to it, making its drive current. A missing
// directory fails the run with its message and "Error=ERROR"; when the run holds the compress
// marker, the failure removes it (clean-up kind 1) so that it does not outlive the run.
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace core {

// True when `path` can be made the current directory of its drive.
bool DirectoryExists(const std::string& path);

// Changes to `path` and, when it names a drive, makes that drive current. A refusal throws
// RunTimeFailure (the run-time error screen).
void ChangeToPath(const std::string& path);

void ChangeToAlternateLaunchDirectory(RunContext& context);  // message 2
void ChangeToCompressedFileDirectory(RunContext& context);   // message 5
void ChangeToProgramDirectory(RunContext& context);          // message 46
void ChangeToParentDirectory(RunContext& context);           // message 48

}  // namespace core
