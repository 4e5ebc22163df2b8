// The message catalogue: which numbers have texts, the texts that take pieces from the run,
// the run-time error texts and the buffer limit.
#include "processor/core/message_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "processor/core/runtime_error_codes.h"

namespace core {
namespace {

// Works in both directions: a text missing from a listed number fails, and so does a text under a
// number not listed. Adding or dropping a message therefore means changing this set as well.
TEST(MessageCatalogue, ExactlyTheCataloguedNumbersHaveTexts) {
    std::set<unsigned> expected = {2,  3,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 19, 21,
                                   22, 23, 26, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 42, 44,
                                   46, 47, 48, 50, 52, 54, 57, 58};
    // From 60 to 213 the numbers run without a gap; below 60 they are scattered and listed one by
    // one.
    for (unsigned n = 60; n <= 213; ++n) expected.insert(n);
    for (unsigned n = 0; n <= 255; ++n) {
        EXPECT_EQ(HasOwnText(n), expected.count(n) == 1) << "message " << n;
        if (!expected.count(n)) {
            // A number without its own text yields the fallback text even with empty arguments and
            // code 0.
            EXPECT_EQ(NumberedMessageText(n, 0, {}), kFallbackText);
        }
    }
}

// Compares whole texts, so a changed blank, line end or quotation mark fails too.
TEST(MessageCatalogue, TextsJoinTheirPieces) {
    MessageArguments args;
    args.programInfoPath = "C:\\VARNO\\WORD.VPF";
    args.concurrentAccessText = "3";
    // The path has no extension; message 23 adds .ZIP to it.
    args.archivePath = "D:\\ARC\\WORD";
    args.requiredBytes = 1234567;
    args.availableBytes = 999;
    struct Case {
        unsigned number;
        // The code shows up only in the last three rows. Messages 92 and 102 have their error
        // numbers fixed by the message number, and so print them although the code passed is 0.
        int code;
        std::string text;
    } cases[] = {
        {2, 0, "The alternate launch directory does not exist or could not be found.\r\rPlease check the specified .VPF file for any inaccuracies, and try again."},
        {8, 0, "This program is currently being compressed.\r\rPlease try again later."},
        {15, 0, "You cannot compress the \\BIN sub-directory."},
        {22, 0, "Varno Pro could not create the necessary user number file needed to manage access on networks and multitaskers.\r\rSet \"Use Atomic Lock Files\" to \"No\", and try again."},
        {23, 0, "An error occurred attempting to open the file D:\\ARC\\WORD.ZIP."},
        {34, 0, "This program is currently being used by the maximum number of users allowed.\r\rUp to 3 user(s) may use this program at the same time.\r\rPlease choose another program or try again later."},
        {37, 0, "There may not be enough disk space available to successfully decompress this program.\r\rThis file will require approximately   1,234,567 bytes of disk space to decompress properly.\r\rThere are currently         999 bytes available.\r\rPlease move or delete some files and try again."},
        {42, 0, "PKUNZIP.EXE could not be found in any of the following areas:\r\rThe ZIP Path entry in the VARNOWIN.INI file,\rThe Varno Pro sub-directory, OR\rThe DOS PATH statement in the AUTOEXEC.BAT file.\r\rMake sure that the file PKUNZIP.EXE is located in one of these areas."},
        {54, 0, "The file C:\\VARNO\\WORD.VPF could not be found.\r\rPlease check your command line and try again."},
        {57, 0, "The VProcessor signal file could not be found."},
        {73, 0, "PKUNZIP.EXE has reported one of the following errors:\r\rError #2 or Error #3\r\rError #2 - 3 = \"Error in .ZIP File\""},
        {92, 0, "DOS has reported an error #2\r\rError #2 = \"File Not Found.\""},
        {102, 0, "ExecDOS has reported an error # -3\r\rError # -3 = \"DOS Setblock Error After EXEC Call.\"\r(Critical Error)"},
        {209, 3, "An exit code of 3 was reported while attempting to execute an OUT command."},
        {212, 2, "An error code of 2 was reported while attempting to execute an OUT command."},
        {213, -5, "An error code of -5 was reported while attempting to execute the selected program."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberedMessageText(c.number, c.code, args), c.text) << "message " << c.number;
    }
}

// The address comes from the arguments, in decimal, and the code from the call. The code must
// first be turned into its message number: 202 becomes 199.
TEST(MessageCatalogue, RuntimeErrorTextShowsAddressCodeAndMessage) {
    MessageArguments args;
    args.errorSegment = 12;
    args.errorOffset = 345;
    unsigned number = RuntimeErrorMessageNumber(202);
    EXPECT_EQ(NumberedMessageText(number, 202, args),
              std::string("A run-time error has occurred.  Please write down the following "
                          "information and call OBLT at ") +
                  kSupportTelephone + ".\r\rAddress = 12:345\rCode = 202\r\rMessage = Stack overflow error");
}

// Uncut, the text would be 46 + 2000 + 5 = 2051 characters. It must be cut at the end to exactly
// the buffer size, with the 46 characters before the path kept.
TEST(MessageCatalogue, TextIsCutAtTheBufferSize) {
    MessageArguments args;
    args.archivePath = std::string(2000, 'A');
    std::string text = NumberedMessageText(23, 0, args);
    EXPECT_EQ(text.size(), kMessageBufferSize);
    EXPECT_EQ(text.substr(0, 46), "An error occurred attempting to open the file ");
}

// Numbers are padded on the left to 11 characters, which 123,456,789 just fills. A larger one is
// not cut: 1,234,567,890 takes 13.
TEST(MessageCatalogue, GroupedNumbers) {
    EXPECT_EQ(FormatGroupedNumber(0), "          0");
    EXPECT_EQ(FormatGroupedNumber(999), "        999");
    EXPECT_EQ(FormatGroupedNumber(1000), "      1,000");
    EXPECT_EQ(FormatGroupedNumber(1234567), "  1,234,567");
    EXPECT_EQ(FormatGroupedNumber(123456789), "123,456,789");
    EXPECT_EQ(FormatGroupedNumber(1234567890), "1,234,567,890");
}

TEST(RuntimeErrorCodes, ListMapsToMessages105To207) {
    // With 103 codes from message 105 on, the last entry falls on 105 + 102 = 207.
    ASSERT_EQ(RuntimeErrorCodeCount(), 103u);
    EXPECT_EQ(RuntimeErrorMessageNumber(1), 105u);
    EXPECT_EQ(RuntimeErrorMessageNumber(36), 140u);
    // Numbers follow the place in the list, not the code: 50 comes right after 36, so it takes
    // 141.
    EXPECT_EQ(RuntimeErrorMessageNumber(50), 141u);
    EXPECT_EQ(RuntimeErrorMessageNumber(202), 199u);
    EXPECT_EQ(RuntimeErrorMessageNumber(1008), 207u);
    // A code that is not in the list gives 0, also when it lies in a gap between listed ones, as
    // 37 does.
    for (int unlisted : {0, 37, 81, 99, 164, 208, 215, 216, 217, 400}) {
        EXPECT_EQ(RuntimeErrorMessageNumber(unlisted), 0u) << unlisted;
    }
    int previous = 0;
    for (size_t i = 0; i < RuntimeErrorCodeCount(); ++i) {
        // Codes must rise strictly, starting above 0, which also rules out duplicates. A code
        // inserted in the middle moves the message number of every later one.
        EXPECT_GT(RuntimeErrorCodeAt(i).code, previous);
        previous = RuntimeErrorCodeAt(i).code;
        // Each place in the list needs its text in the catalogue at 105 plus its index, so the
        // list and the texts have to change together.
        EXPECT_TRUE(HasOwnText(105 + i));
    }
}

}  // namespace
}  // namespace core
