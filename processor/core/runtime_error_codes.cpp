// The run-time error code list. The texts are kept exactly as users have always seen them,
// trailing blanks and spellings included.
#include "processor/core/runtime_error_codes.h"

#include <array>

#include "processor/core/message_catalogue.h"

namespace core {
namespace {

// Ties each run-time error code to its text and, by its position, to a message number.
// RuntimeErrorMessageNumber searches by code, while the count and RuntimeErrorCodeAt let a caller
// walk the table. The order is part of the data: code 50 at position 36 is message 141, and an
// entry inserted before it would make it 142 and shift all that follow. The size is written out,
// so a surplus entry fails to compile, but a dropped one leaves an empty entry with code 0 at the
// end.
constexpr std::array<RuntimeErrorCode, 103> kCodes = {{
    {1, "Invalid DOS Function Number"},
    {2, "File not found "},
    {3, "Path not found "},
    {4, "Too many open files "},
    {5, "File access denied "},
    {6, "Invalid file handle "},
    {7, "Memory Control Block Destroyed"},
    {8, "Not Enough Memory"},
    {9, "Invalid Memory Block Address"},
    {10, "Environment Scrambled"},
    {11, "Bad Program EXE File"},
    {12, "Invalid file access mode"},
    {13, "Invalid Data"},
    {14, "Unknown Unit"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "Disk Read/Write Error"},
    {19, "Disk Write-Protected"},
    {20, "Unknown Unit"},
    {21, "Drive Not Ready"},
    {22, "Unknown Command"},
    {23, "Data CRC Error"},
    {24, "Bad Request Structure Length"},
    {25, "Seek Error"},
    {26, "Unknown Media Type"},
    {27, "Sector Not Found"},
    {28, "Printer Out Of Paper"},
    {29, "Disk Write Error"},
    {30, "Disk Read Error"},
    {31, "General Failure"},
    {32, "Sharing Violation"},
    {33, "Lock Violation"},
    {34, "Invalid Disk Change"},
    {35, "File Control Block Gone"},
    {36, "Sharing Buffer Exceeded"},
    {50, "Unsupported Network Request"},
    {51, "Remote Machine Not Listening"},
    {52, "Duplicate Network Name"},
    {53, "Network Name NOT Found"},
    {54, "Network BUSY"},
    {55, "Device No Longer Exists On NETWORK"},
    {56, "NetBIOS Command Limit Exceeded"},
    {57, "Adapter Hardware ERROR"},
    {58, "Incorrect Response From NETWORK"},
    {59, "Unexpected NETWORK Error"},
    {60, "Remote Adapter Incompatible"},
    {61, "Print QUEUE FULL"},
    {62, "No space For Print File"},
    {63, "Print File Cancelled"},
    {64, "Network Name Deleted"},
    {65, "Network Access Denied"},
    {66, "Incorrect Network Device Type"},
    {67, "Network Name Not Found"},
    {68, "Network Name Limit Exceeded"},
    {69, "NetBIOS session limit exceeded"},
    {70, "Filer Sharing temporarily paused"},
    {71, "Network Request Not Accepted"},
    {72, "Print or Disk File Paused"},
    {80, "File Already Exists"},
    {82, "Cannot Make Directory"},
    {83, "Fail On Critical Error"},
    {84, "Too Many Redirections"},
    {85, "Duplicate Redirection"},
    {86, "Invalid Password"},
    {87, "Invalid Parameter"},
    {88, "Network Device Fault"},
    {89, "Function Not Supported By NETWORK"},
    {90, "Required Component NOT Installed"},
    {94, "EMS Memory Swap Error"},
    {98, "Disk Full"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write_protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware Failure"},
    {163, "Sharing Confilct"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation "},
    {390, "Serial Port TIMEOUT"},
    {399, "Serial Port NOT Responding"},
    {1008, "EMS Memory Swap Error"},
}};

}  // namespace

// The count is one past the last position that RuntimeErrorCodeAt accepts, so a loop must stop
// before it.
std::size_t RuntimeErrorCodeCount() { return kCodes.size(); }

// Positions start at 0, which makes 102 (code 1008) the last one. Beyond it at() throws
// std::out_of_range, which ReportForException turns into code 201.
const RuntimeErrorCode& RuntimeErrorCodeAt(std::size_t position) { return kCodes.at(position); }

// The codes have gaps, so a code cannot serve as an index and the table is searched from the
// front. Code 200 is found at position 92, and 105 + 92 gives message 197.
unsigned RuntimeErrorMessageNumber(int code) {
    for (std::size_t position = 0; position < kCodes.size(); ++position) {
        if (kCodes[position].code == code) return kMsgFirstRuntimeError + position;
    }
    // No listed code can give 0, since the first message is 105, so 0 marks an unlisted code
    // without ambiguity. Code 217 of the run-time error screen ends here and shows the fallback
    // text.
    return 0;
}

}  // namespace core
