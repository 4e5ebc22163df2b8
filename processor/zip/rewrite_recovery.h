// Putting right a rewrite that was interrupted (a crash, a killed process, a full disk that
// stopped the abort): at every moment of a rewrite either the archive or its ".!!!" copy is a
// complete archive, and these functions find out which and keep that one.
#pragma once

#include <string_view>

#include "processor/zip/zip_engine.h"

namespace zip {

// True when the file holds a whole archive: an end record that ends the file (with its
// comment), preceded directly by the central directory it describes.
bool IsCompleteArchive(std::string_view name);

// Called by ZipOpen and ZipCreate before they touch the archive, and by a rewrite before it
// starts. When a ".!!!" copy exists: a complete archive under the name makes it a leftover,
// which is deleted; otherwise, when the copy is complete (the archive is missing or was cut
// short), the copy is put back under the archive's name and `*restored` (when given) is set.
// Returns the error of putting the copy back (the copy then stays where it is), else 0.
ZipError RecoverInterruptedRewrite(std::string_view archiveName, bool* restored = nullptr);

// Removes a file whatever its attributes; errors are of no interest to the callers.
void RemoveFile(std::string_view name);

}  // namespace zip
