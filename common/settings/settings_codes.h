// The numeric codes the settings records share with the rest of the system, and the words
// they are written and shown as. The numbers are fixed: other modules store and compare them.
#pragma once

#include <cstdint>
#include <string_view>

namespace settings {

// How a child program is swapped out of memory.
enum class SwapMode : uint8_t { kDefault = 0, kAuto = 1, kYes = 2, kNo = 3 };

// The archiver a program is kept in.
enum class CompressionType : uint8_t { kNone = 0, kArj = 1, kIntZip = 2, kLha = 3, kZip = 4 };

// What the processor shows while it scans a directory.
enum class ScanIndicator : uint8_t { kNone = 0, kFileCount = 1, kTwirlingBars = 2 };

// The internal ZIP engine's choice of method.
enum class IntZipCompressionMode : uint8_t {
    kBestMethod = 0,
    kStore = 1,
    kShrink = 2,
    kImplode = 3,
    kDeflate = 4,
};

// How a floppy diskette is prepared before an archive is written to it.
enum class FloppyFormat : uint8_t { kErase = 0, kQuick = 1, kFull = 2, kLdQuick = 3, kLdFull = 4 };

// Who runs the managed program: the processor (DOS) or the front end (Windows).
enum class ApplicationType : uint8_t { kWindows = 0, kDos = 1 };

// The words of the files and of the /TEST displays.
std::string_view SwapModeWord(SwapMode mode);                    // "DEFAULT", "AUTO", "YES", "NO"
std::string_view CompressionTypeWord(CompressionType type);      // "NONE", "ARJ", "INTZIP", ...
std::string_view CompressionTypeDisplayWord(CompressionType type);  // ... "Internal ZIP" ...
std::string_view ScanIndicatorWord(ScanIndicator indicator);     // "NONE", "FILECOUNT", ...
std::string_view IntZipModeFileWord(IntZipCompressionMode mode);     // "BEST", "STORE", ...
std::string_view IntZipModeDisplayWord(IntZipCompressionMode mode);  // "BESTMETHOD", ...
std::string_view FloppyFormatWord(FloppyFormat format);          // "ERASE", "QUICK", ...

}  // namespace settings
