// The numbered message catalogue of the processor: every number it reports a failure with,
// and the text each number shows. Texts are joined from their pieces into a buffer of at most
// kMessageBufferSize characters (the box wraps them); a carriage return starts a new line in
// the box. A number without a text of its own shows kFallbackText.
//
// Numbers 105 to 207 are the run-time error screen: each stands for one code of the run-time
// error code list (see runtime_error_codes.h) and shows that code with the address of the
// failure.
#pragma once

#include <cstdint>
#include <string>

namespace core {

inline constexpr size_t kMessageBufferSize = 1536;
inline constexpr char kFallbackText[] = "Unknown (or Unhandled) Error!";
// The telephone number the run-time error screen asks the user to call.
inline constexpr char kSupportTelephone[] = "(614) 555-0142";

// Message numbers the processor raises by name.
enum MessageNumber : uint8_t {
    kMsgNone = 1,
    kMsgAlternateLaunchDirectoryMissing = 2,
    kMsgArjNotFound = 3,
    kMsgCompressedFileDirectoryMissing = 5,
    kMsgLhaNotFound = 26,
    kMsgNoCommandProcessor = 29,
    kMsgNotEnoughDiskSpace = 37,
    kMsgPkunzipNotFound = 42,
    kMsgPkzipNotFound = 44,
    kMsgProgramDirectoryMissing = 46,
    kMsgParentDirectoryMissing = 48,
    kMsgUpdateNotSupported = 52,
    kMsgSignalFileMissing = 57,
    kMsgGlobalSettingsMissing = 58,
    kMsgFirstRuntimeError = 105,
};

// The pieces some texts take from the run at the time they are shown.
struct MessageArguments {
    std::string programInfoPath;        // 54
    std::string concurrentAccessText;   // 34: ProgramConcurrentAccess as written
    std::string archivePath;            // 23: without extension
    int64_t requiredBytes = 0;          // 37
    int64_t availableBytes = 0;         // 37
    uint32_t errorSegment = 0;          // 105-207: where the failure happened
    uint32_t errorOffset = 0;
};

// The text of message `number` with `code` (shown by 208 to 213 and, as the run-time error
// code, by 105 to 207). Never longer than kMessageBufferSize.
std::string NumberedMessageText(unsigned number, int code, const MessageArguments& arguments);

// True when `number` has a text of its own (false: the fallback text is shown).
bool HasOwnText(unsigned number);

// A number written with the picture "###,###,###": right-aligned in 11 columns, groups of
// three digits separated by commas.
std::string FormatGroupedNumber(int64_t value);

}  // namespace core
