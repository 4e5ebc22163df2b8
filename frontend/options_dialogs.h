// The front-end settings record and the global options dialogs of the Settings menu: the
// record is reloaded from VARNOWIN.INI before each dialog, and a dialog closed with OK writes
// the whole file.
//
// Host decision: UseAtomicLockFiles is read as the processor reads it (yes unless "NO"), so
// closing a dialog with OK never turns atomic creation off for everyone.
#pragma once

#include "frontend/front_end.h"

namespace frontend {

// Loads the record: the defaults, then the file; a missing file is announced and created.
void LoadFrontEndSettings(FrontEnd& frontEnd);
// Writes the whole file; a failure ends the front end with a run-time error message.
void WriteFrontEndSettings(FrontEnd& frontEnd);

// The dialogs of commands 305, 304, 303 and 307.
void RunAdvancedSettings(FrontEnd& frontEnd);
void RunCompressionPaths(FrontEnd& frontEnd);
void RunUserInterface(FrontEnd& frontEnd);
void RunVideoOptions(FrontEnd& frontEnd);

// The compression paths dialog's rule for a path field: a path naming a file loses the file
// name; a text that is not empty ends in "\".
std::string NormalisedArchiverPath(std::string_view text);

}  // namespace frontend
