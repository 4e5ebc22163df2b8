// The message catalogue: each number's text as the pieces it is joined from. Pieces that are
// computed at the time (a path, a count, a code) come from MessageArguments.
#include "processor/core/message_catalogue.h"

#include <string_view>
#include <vector>

#include "processor/core/runtime_error_codes.h"

namespace core {
namespace {

using Pieces = std::vector<std::string>;

// Ends in a comma and a blank because messages 2, 46 and 48 continue the sentence with "and try
// again."
const std::string kCheckVpf =
    "Please check the specified .VPF file for any inaccuracies, ";
const std::string kTryLater = "Please try again later.";

// Each piece carries its own line breaks, since joining adds nothing: "\r" starts a new line and
// "\r\r" leaves an empty one between. The path key is separate from the file name because both
// PKZIP.EXE and PKUNZIP.EXE are looked up under "ZIP".
Pieces ArchiverNotFound(std::string_view exe, std::string_view pathKey) {
    return {std::string(exe) + " could not be found in any of the following areas:",
            "\r\r",
            "The " + std::string(pathKey) + " Path entry in the VARNOWIN.INI file,\r",
            "The Varno Pro sub-directory, OR\r",
            "The DOS PATH statement in the AUTOEXEC.BAT file.",
            "\r\r",
            "Make sure that the file " + std::string(exe) + " is located in one of these areas."};
}

// The word given is "program" for message 21 and "user" for message 22. The blank after "number"
// belongs to the first piece, because the next one goes straight on with "file".
Pieces NumberFileNotCreated(std::string_view which) {
    return {"Varno Pro could not create the necessary " + std::string(which) + " number ",
            "file needed to manage access on networks and multitaskers.", "\r\r",
            "Set \"Use Atomic Lock Files\" to \"No\", and try again."};
}

// Archiver and DOS results: "<tool> has reported an error #N" + "\r\r" + "Error #N = ...".
Pieces ReportedError(std::string_view tool, std::string_view number,
                     std::initializer_list<std::string_view> meaning) {
    // The number is fixed text from the calling row, not the code of the run. With "DOS" and "2"
    // the first line reads "DOS has reported an error #2".
    Pieces pieces{std::string(tool) + " has reported an error #" + std::string(number), "\r\r"};
    // Each view is copied into a string of its own, so the pieces do not depend on the caller's
    // list once this returns.
    for (std::string_view piece : meaning) pieces.emplace_back(piece);
    return pieces;
}

Pieces ChildResult(std::string_view what, int code, std::string_view task) {
    // The code is shown whole, in decimal. Exit code 3 of the program reads "An exit code of 3 was
    // reported while attempting to execute the selected program." An exit word for a child ended
    // by signal 9 has 2 in the high byte and 9 in the low byte, and would read 521.
    return {"An " + std::string(what) + " of ", std::to_string(code), " was reported while ",
            "attempting to execute " + std::string(task) + "."};
}

// Message 105 + k: the code handed in and the text of position k of the code list.
Pieces RuntimeError(unsigned number, int code, const MessageArguments& a) {
    // The message number picks the text in the last piece, while the "Code" line shows the code
    // handed in; the two travel separately. Message 107 takes the text at position 2. The caller
    // admits only numbers from the first run-time message up to 207, so the subtraction cannot
    // wrap below zero.
    return {"A run-time error has occurred.  Please write down the ",
            "following information and call OBLT at " + std::string(kSupportTelephone) + ".",
            "\r\r",
            "Address = " + std::to_string(a.errorSegment) + ":" + std::to_string(a.errorOffset),
            "\r",
            "Code = " + std::to_string(code),
            "\r\r",
            "Message = " + std::string(RuntimeErrorCodeAt(number - kMsgFirstRuntimeError).text)};
}

Pieces ArchiverAndDosResults(unsigned number) {
    // The code of the run is not passed in: each row spells out the code it stands for, so
    // whatever chooses the message number must agree with these rows. The rows are grouped by tool
    // because one code means different things to different tools; 9 is "Not An ARJ Archive" for
    // ARJ.EXE but "File Not Found" for PKUNZIP.EXE.
    switch (number) {
        // Rows 60 to 68 follow ARJ.EXE codes 1 to 9 in order, so the message number is the code
        // plus 59. A long meaning is cut into two pieces, and the blank at the cut must stay in
        // one of them.
        case 60: return ReportedError("ARJ.EXE", "1", {"Error #1 = \"Warning (File Not Found or Answering ", "Negatively to 'OK to Proceed to Next Volume' Prompt.\""});
        case 61: return ReportedError("ARJ.EXE", "2", {"Error #2 = \"Fatal Error\""});
        case 62: return ReportedError("ARJ.EXE", "3", {"Error #3 = \"CRC Error (Header or File CRC Error)\""});
        case 63: return ReportedError("ARJ.EXE", "4", {"Error #4 = \"ARJ-SECURITY Error or Attempt ", "to Update an ARJ-SECURED Archive\""});
        case 64: return ReportedError("ARJ.EXE", "5", {"Error #5 = \"Disk Full Or Write Error\""});
        case 65: return ReportedError("ARJ.EXE", "6", {"Error #6 = \"Can't Open Archive or File\""});
        case 66: return ReportedError("ARJ.EXE", "7", {"Error #7 = \"Simple User Error (Bad Parameters)\""});
        case 67: return ReportedError("ARJ.EXE", "8", {"Error #8 = \"Not Enough Memory\""});
        case 68: return ReportedError("ARJ.EXE", "9", {"Error #9 = \"Not An ARJ Archive\""});
        // Rows 69 to 71 are LHA.EXE codes 1 to 3, the code plus 68.
        case 69: return ReportedError("LHA.EXE", "1", {"Error #1 = \"CRC Error, Probably With \"e\", \"x\", \"t\" Commands.\""});
        case 70: return ReportedError("LHA.EXE", "2", {"Error #2 = \"Fatal Error.  Process Terminated Without Transactions.\""});
        case 71: return ReportedError("LHA.EXE", "3", {"Error #3 = \"Failed to Write Temporary Files in the Archive.\""});
        case 72: return ReportedError("PKUNZIP.EXE", "1", {"Error #1 = \"Warning Error (Such as Failed CRC Check).\""});
        // One row serves codes 2 and 3, so the text names both and cannot come from ReportedError,
        // which takes a single number. The next row does the same for codes 4 to 8.
        case 73: return {"PKUNZIP.EXE has reported one of the following errors:", "\r\r", "Error #2 or Error #3", "\r\r", "Error #2 - 3 = \"Error in .ZIP File\""};
        case 74: return {"PKUNZIP.EXE has reported one of the following errors:", "\r\r", "Error #4, Error #5, Error #6, Error #7, or Error #8", "\r\r", "Error #4 - 8 = \"Insufficient Memory\""};
        // From here the message number no longer runs in step with the code: 75 to 77 are codes 9
        // to 11, then come 50, 51 and 255.
        case 75: return ReportedError("PKUNZIP.EXE", "9", {"Error #9 = \"File Not Found.  No .ZIP Files Found.\""});
        case 76: return ReportedError("PKUNZIP.EXE", "10", {"Error #10 = \"Bad or Illegal Parameters Specified.\""});
        case 77: return ReportedError("PKUNZIP.EXE", "11", {"Error #11 = \"No Files Found to Extract/View etc.\""});
        case 78: return ReportedError("PKUNZIP.EXE", "50", {"Error #50 = \"Disk Full.\""});
        case 79: return ReportedError("PKUNZIP.EXE", "51", {"Error #51 = \"Unexpected EOF in .ZIP File.\""});
        case 80: return ReportedError("PKUNZIP.EXE", "255", {"Error #255 = \"User Pressed Control-C or Control-Break.\""});
        case 81: return ReportedError("PKZIP.EXE", "1", {"Error #1 = \"Bad File Name or File Specification.\""});
        // Codes 2 and 3 share this row, and codes 4 to 11 share the next one, where a single "\r"
        // breaks the long list of codes into two lines.
        case 82: return {"PKZIP.EXE has reported one of the following errors:", "\r\r", "Error #2 or Error #3\"", "\r\r", "Error #2 - 3 = \"Error in .ZIP File\""};
        case 83: return {"PKZIP.EXE has reported one of the following errors:", "\r\r", "Error #4, Error #5, Error #6, Error #7,\r", "Error #8, Error #9, Error #10, Error #11,", "\r\r", "Error #4 - 11 = \"Insufficient Memory\""};
        // Rows 84 to 90 are PKZIP.EXE codes 12 to 18, the code less 72 being the row's place after
        // message 84 counted from code 12; code 255 then follows as 91.
        case 84: return ReportedError("PKZIP.EXE", "12", {"Error #12 = \"No Files Were Found to Add to the .ZIP File, ", "or No Files Were Specified for Deletion.\""});
        case 85: return ReportedError("PKZIP.EXE", "13", {"Error #13 = \"File Not Found.  The Specified .ZIP file ", "or List File Was Not Found.\""});
        case 86: return ReportedError("PKZIP.EXE", "14", {"Error #14 = \"Disk Full.\""});
        case 87: return ReportedError("PKZIP.EXE", "15", {"Error #15 = \".ZIP File is Read-Only and Cannot Be Modified.\""});
        case 88: return ReportedError("PKZIP.EXE", "16", {"Error #16 = \"Bad or Illegal Parameters Specified.\""});
        case 89: return ReportedError("PKZIP.EXE", "17", {"Error #17 = \"Too Many Files.\""});
        case 90: return ReportedError("PKZIP.EXE", "18", {"Error #18 = \"Could Not Open File.\""});
        case 91: return ReportedError("PKZIP.EXE", "255", {"Error #255 = \"User Pressed Control-C or Control-Break.\""});
        // The DOS rows include the start errors a child runner can leave behind: 2, 3, 5, 8 and
        // 11. Error 11 in row 98 is also what RefuseOverlongCommand records for a command line
        // that is too long.
        case 92: return ReportedError("DOS", "2", {"Error #2 = \"File Not Found.\""});
        case 93: return ReportedError("DOS", "3", {"Error #3 = \"Path Not Found.\""});
        case 94: return ReportedError("DOS", "5", {"Error #5 = \"Access Denied.\""});
        case 95: return ReportedError("DOS", "6", {"Error #6 = \"Invalid Handle.\""});
        case 96: return ReportedError("DOS", "8", {"Error #8 = \"Not Enough Memory.\""});
        case 97: return ReportedError("DOS", "10", {"Error #10 = \"Invalid Environment.\""});
        case 98: return ReportedError("DOS", "11", {"Error #11 = \"Invalid Format.\""});
        case 99: return ReportedError("DOS", "18", {"Error #18 = \"No More Files.\""});
        // These rows write their pieces out because their wording has a blank between "#" and the
        // number, which ReportedError does not produce. They run from -1 in row 100 to -5 in row
        // 104.
        case 100: return {"ExecDOS has reported an error # -1", "\r\r", "Error # -1 = \"Insufficient Memory to Store Free List.\""};
        case 101: return {"ExecDOS has reported an error # -2", "\r\r", "Error # -2 = \"DOS Setblock Error Before EXEC Call.\""};
        case 102: return {"ExecDOS has reported an error # -3", "\r\r", "Error # -3 = \"DOS Setblock Error After EXEC Call.\"\r", "(Critical Error)"};
        case 103: return {"ExecDOS has reported an error # -4", "\r\r", "Error # -4 = \"Insufficient Memory to Run DOS Command.\""};
        // The number -5 is the value of kRunnerNoSwapPlace, the swapping runner's failure to find
        // a place for the image.
        case 104: return {"ExecDOS has reported an error # -5", "\r\r", "Error # -5 = \"Unable to Allocate EMS or Open Swap File.\""};
        // An empty list means "no text of its own". Rows 60 to 104 are all filled, so the range
        // test in TextPieces does not lead here.
        default: return {};
    }
}

Pieces TextPieces(unsigned number, int code, const MessageArguments& a) {
    // Messages with a wording of their own are picked first; a number without a case, such as 4 or
    // 9, drops through to the range tests below and may end with no pieces at all.
    switch (number) {
        case 2: return {"The alternate launch directory does not exist or could not be found.", "\r\r", kCheckVpf, "and try again."};
        case 3: return ArchiverNotFound("ARJ.EXE", "ARJ");
        case 5: return {"The compressed file directory does not exist or could ", "not be found.  Please check the specified .VPF file for ", "any inaccuracies, and try again."};
        case 6: return {"Another user is currently accessing the selected compressed file.  ", "Since you have Selective Extraction enabled for this program, you ", "cannot execute it until the other user has released the compressed ", "file from use.  Please try again later.  If you cannot wait to access ", "this program, disable Selective Extraction and try again."};
        // Messages 7 and 8 stay separate numbers but show the same words, so a change here alters
        // both. The same holds for 12 and 13.
        case 7:
        case 8: return {"This program is currently being compressed.", "\r\r", kTryLater};
        case 10: return {"Compression to floppy diskettes is only available when using PKZIP.", "\r\r", "To fix this problem, either use PKZIP, or change the ", "location of the compressed file to a hard disk drive."};
        case 11: return {"Drive information could not be accessed for the specified ", "program drive.  Please check the .VPF file to make sure ", "that the program drive is a valid drive on your system."};
        case 12:
        case 13: return {"This program is currently being decompressed.", "\r\r", kTryLater};
        case 15: return {"You cannot compress the \\BIN sub-directory."};
        case 16: return {"You cannot compress the \\DOS sub-directory."};
        case 17: return {"Error closing atomic lock file."};
        case 19: return {"An error occurred attempting to create the (.OFL) file list ", "of files maintained in the .ZIP file."};
        case 21: return NumberFileNotCreated("program");
        case 22: return NumberFileNotCreated("user");
        // The archive path is held without its extension. The last piece adds ".ZIP" and the full
        // stop that ends the sentence.
        case 23: return {"An error occurred attempting to open the file ", a.archivePath, ".ZIP."};
        case 26: return ArchiverNotFound("LHA.EXE", "LHA");
        case 29: return {"A valid command processor could not be found on your path.  ", "Please copy COMMAND.COM into a directory referenced by the ", "PATH= statement in your AUTOEXEC.BAT file.  If you are ", "running DR DOS, please see the troubleshooting section of ", "the Varno Professional documentation for more information."};
        case 31: return {"A valid program directory was not specified.", "\r\r", "You must specify the directory in which the ", "program to be executed is located."};
        case 32: return {"A valid program drive was not specified.", "\r\r", "You must specify the drive where the program ", "to be executed is located."};
        case 33: return {"A valid program name was not specified.", "\r\r", "You must specify the executable filename of the ", "program you wish to execute."};
        // The user limit arrives as ready text and is inserted as it stands, with the blanks
        // around it supplied by the neighbouring pieces.
        case 34: return {"This program is currently being used by the maximum ", "number of users allowed.", "\r\r", "Up to ", a.concurrentAccessText, " user(s) may use this program ", "at the same time.", "\r\r", "Please choose another program or try again later."};
        case 35: return {"No files were selected for exclusion!", "\r\r", "In the .VPF file, Selective Exclusion is turned on, but no files ", "were specified for exclusion from the .ZIP archive.  To remedy this ", "situation, either turn off Selective Exclusion, or enter the ", "filenames of the files that should be excluded."};
        case 36: return {"No files were selected for extraction!", "\r\r", "In the .VPF file, Selective Extraction is turned on, but no files ", "were specified for extraction from the .ZIP archive.  To remedy this ", "situation, either turn off Selective Extraction, or enter the ", "filenames of the files that should be extracted. "};
        // Both amounts are padded on the left to 11 characters, so a smaller number shows extra
        // blanks before it: 1234567 bytes appear as two blanks and "1,234,567".
        case 37: return {"There may not be enough disk space available to ", "successfully decompress this program.\r\r", "This file will require approximately " + FormatGroupedNumber(a.requiredBytes) + " ", "bytes of disk space to decompress properly.\r\r", "There are currently " + FormatGroupedNumber(a.availableBytes) + " bytes available.", "\r\r", "Please move or delete some files and try again."};
        case 38: return {"No more user numbers are available.", "\r\r", kTryLater};
        case 39: return {"A name for the compressed file was not specified.", "\r\r", "You must specify a name for the compressed file that will ", "be used when compressing and decompressing this program."};
        case 42: return ArchiverNotFound("PKUNZIP.EXE", "ZIP");
        case 44: return ArchiverNotFound("PKZIP.EXE", "ZIP");
        case 46: return {"The program directory does not exist or could not be found.", "\r\r", kCheckVpf, "and try again."};
        case 47: return {"The program name you specified does not exist!", "\r\r", "You must specify the executable filename of the ", "program you wish to execute."};
        case 48: return {"The parent program directory does not exist or could not be found.", "\r\r", kCheckVpf, "and try again."};
        case 50: return {"Another user is currently accessing the selected compressed file ", "with the Selective Extraction or Selective Exclusion option turned ", "on.  Only one user can access this file at a time when ", "Selective Extraction or Selective Exclusion is being used.", "\r\r", kTryLater};
        case 52: return {"Update mode is not supported for this compression program.", "\r\r", "Update mode is only supported for PKZIP / PKUNZIP."};
        case 54: return {"The file ", a.programInfoPath, " could not be found.", "\r\r", "Please check your command line and try again."};
        case 57: return {"The VProcessor signal file could not be found."};
        case 58: return {"The file VARNOWIN.INI could not be found in the Varno Pro ", "sub-directory.  Make sure that your AUTOEXEC.BAT file ", "contains a \"SET VARNOWIN=N:\\VARNOWIN\" statement if Varno Pro ", "was installed to a directory other than C:\\VARNOWIN.  If ", "the file VARNOWIN.INI does not exist, run VPFEDIT.EXE to ", "access the default settings, and a new one will be created."};
        // Messages 208 to 210 report exit codes and 211 to 213 start errors, each group in the
        // order IN command, OUT command, program. Apart from the run-time errors, these are the
        // only messages that show the code.
        case 208: return ChildResult("exit code", code, "an IN command");
        case 209: return ChildResult("exit code", code, "an OUT command");
        case 210: return ChildResult("exit code", code, "the selected program");
        case 211: return ChildResult("error code", code, "an IN command");
        case 212: return ChildResult("error code", code, "an OUT command");
        case 213: return ChildResult("error code", code, "the selected program");
        default: break;
    }
    // The ranges do not overlap the cases above, which stop at 58 and resume at 208, so the order
    // of the tests does not change which text is found.
    if (number >= 60 && number <= 104) return ArchiverAndDosResults(number);
    if (number >= kMsgFirstRuntimeError && number <= 207) {
        return RuntimeError(number, code, a);
    }
    // Reached by a number that has neither a case nor a range. NumberedMessageText turns the empty
    // list into the fallback text, while HasOwnText reports it as false.
    return {};
}

}  // namespace

std::string NumberedMessageText(unsigned number, int code, const MessageArguments& arguments) {
    Pieces pieces = TextPieces(number, code, arguments);
    // The fallback is added before joining, so an unknown number still gives a message and passes
    // through the same length limit.
    if (pieces.empty()) pieces.emplace_back(kFallbackText);
    std::string text;
    for (const std::string& piece : pieces) {
        // The third argument is the room left, and append copies no more than that: with 10
        // characters left, a piece of 30 adds its first 10. The text therefore never grows past
        // the limit, and the subtraction cannot wrap.
        text.append(piece, 0, kMessageBufferSize - text.size());
        if (text.size() == kMessageBufferSize) break;
    }
    return text;
}

// The code and the arguments can be blank values here, because whether any pieces come back
// depends on the number alone; they only fill in parts of the wording.
bool HasOwnText(unsigned number) { return !TextPieces(number, 0, MessageArguments{}).empty(); }

std::string FormatGroupedNumber(int64_t value) {
    bool negative = value < 0;
    // The sign is taken off in unsigned arithmetic, because the lowest 64-bit value has no
    // positive counterpart and negating it as a signed number would overflow. For -5 the result is
    // 5.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come, this one included, make whole groups of
        // three. In 1234567 that is so before the 2 (six left) and before the 5 (three left),
        // giving 1,234,567. The test on i keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // The sign is added after grouping, so it does not disturb the counting of digits, and before
    // padding, so it counts towards the width.
    if (negative) grouped.insert(grouped.begin(), '-');
    // The test also keeps the unsigned subtraction from wrapping: 999,999,999 fills the 11
    // characters exactly, and anything longer is returned whole, without padding.
    if (grouped.size() < 11) grouped.insert(0, 11 - grouped.size(), ' ');
    return grouped;
}

}  // namespace core
