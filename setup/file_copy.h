// Copying one file of the installation, with the source's date and time.
//
// Safety: the source and the target count as the same file when their names agree without
// regard to case or when they are one host file (device and inode), which two different DOS
// names can reach (an overlapping drive, Z:, a hard link). The copy is written under a
// temporary name in the target's directory and put in place of the target only when it is
// complete, so a failed copy leaves the old target as it was and a copy never empties its own
// source. A target that is read-only cannot be replaced, as DOS cannot create over it. The
// copy keeps the source's host permission bits, so an installed program stays executable, and
// is writable by its owner, as a file DOS creates is not read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace setup {

enum class CopyResult : uint8_t {
    kCopied,
    kSameFile,          // " Same Source and Target files! "
    kSourceNotOpened,   // "Could not open the source file!"
    kTargetNotCreated,  // "Could not create the target file!"
    kCopyFailed,        // " Error encountered during file copy!"
    kSizesDiffer,       // "Discrepancies exist in the source and target file sizes!"
};

// The size of the blocks the copy reads and writes.
inline constexpr size_t kCopyBufferSize = 32768;

CopyResult CopyInstallFile(std::string_view source, std::string_view target);

// The message of a failed copy.
std::string_view CopyErrorText(CopyResult result);

}  // namespace setup
