// The archive listings the DOS archivers print, rebuilt from the host tools' own listings:
// the separator lines and columns a disk-space estimate reads are exactly those of the DOS
// tools (entry size and totals in fixed columns under dashed separators).
#pragma once

#include <string>

namespace adapters {

// Separator lines of each listing, as the DOS tools print them.
extern const char* const kArjEntrySeparator;
extern const char* const kArjTotalsSeparator;
extern const char* const kLhaEntrySeparator;
extern const char* const kLhaTotalsSeparator;
extern const char* const kPkunzipEntrySeparator;
extern const char* const kPkunzipTotalsSeparator;

// arj's own "l" output with its separators put in the DOS layout (the columns already agree).
std::string ArjListing(const std::string& hostListing);
// lhasa's "v" output in the DOS LHA layout.
std::string LhaListing(const std::string& hostListing, const std::string& archiveName);
// unzip's "-v" output in the DOS PKUNZIP "-vb" layout.
std::string PkunzipListing(const std::string& hostListing, const std::string& archiveName);

}  // namespace adapters
