// The hand-off files a launch makes in the home directory: their unique names and their
// creation (atomic or plain), ending read-only and hidden.
#pragma once

#include <string>

namespace frontend {

// Eight upper-case hexadecimal digits + `extension` (".VSF"), drawn again while a file of that
// name is taken in `homeDirectory` (by a file, a directory or a link, also one leading nowhere).
std::string UniqueHandOffName(const std::string& homeDirectory, const std::string& extension);

enum class HandOffResult { kCreated, kNotCreated, kNotClosed };

// Creates the file at `path`: atomic creation (empty, fails when it exists) or plain creation
// (one line holding its own path); either way it ends read-only and hidden.
HandOffResult CreateHandOffFile(const std::string& path, bool atomic);

}  // namespace frontend
