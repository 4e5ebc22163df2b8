// Exit-code tables. Where a host code has no DOS twin it goes to the nearest DOS meaning:
// an interrupted host tool is the DOS tools' Ctrl-C code 255, a broken or unreadable archive
// is "error in .ZIP file".
#include "tools/adapters/exit_codes.h"

namespace adapters {

int PkzipCodeOfZip(int zipCode) {
    switch (zipCode) {
        case 0: return 0;
        case 2: case 3: case 5: case 8: return kPkzipZipError;  // EOF, format, severe, -T failed
        case 4: return 4;                                    // out of memory
        case 6: case 7: case 16: return kPkzipBadParameters;  // entry too large, comment, usage
        case 9: return 255;                                  // interrupted
        case 10: case 14: return kPkzipDiskFull;             // temporary file, write error
        case 11: case 18: return kPkzipCannotOpen;           // read error, cannot open a file
        case 12: return kPkzipNothingToDo;
        case 13: return kPkzipFileNotFound;
        case 15: return 15;                                  // cannot create the zip file
        default: return kPkzipZipError;
    }
}

int PkunzipCodeOfUnzip(int unzipCode) {
    switch (unzipCode) {
        case 0: case 1: case 2: case 9: case 10: case 11: case 50: case 51: return unzipCode;
        case 3: case 81: case 82: return kPkunzipZipError;  // severe, unsupported, password
        case 4: case 5: case 6: case 7: case 8: return unzipCode;  // memory
        case 80: return 255;                                // interrupted
        default: return kPkunzipZipError;
    }
}

int LhaCodeOfLhasa(int lhasaCode) {
    if (lhasaCode == 0) return 0;
    return lhasaCode == 1 ? kLhaCrcError : kLhaFatal;
}

}  // namespace adapters
