// The signal file: every kind of line, reading names back, attributes, and the removal of run
// files, on a real temporary drive.
#include "processor/core/signal_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "processor/core/run_files.h"
#include "processor/core/runtime_failure.h"
#include "tests/support/temp_drive.h"

namespace core {
namespace {

// Checks writing and reading of the signal file and the deletion of run files, in C:\HOME on a
// temporary drive. AppendSignalLine takes paths from the context and adds them as "Key=value"
// lines; ReadSignalFile goes the other way and puts accepted values back into the context. Tests
// prepare and inspect the file through the host file system with Write and Contents, and read its
// DOS attributes with Attributes. Both directions leave the file read-only and hidden, so a test
// that rewrites it must clear the attributes first.
class SignalFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(drives_.Host() + "/HOME");
        context_.homeDirectory = "C:\\HOME\\";
        // Number files are named from this base: "W" plus ".U" or ".P" and two hexadecimal digits.
        // ReadSignalFile compares the values it finds with it.
        context_.programBase = "C:\\HOME\\W";
        context_.signalFilePath = "C:\\HOME\\0A1B2C3D.VSF";
    }

    std::string HostPath(const std::string& name) { return drives_.Host() + "/HOME/" + name; }

    std::string Contents(const std::string& name) {
        std::ifstream in(HostPath(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(HostPath(name), std::ios::binary) << text;
    }

    uint8_t Attributes(const std::string& dosPath) {
        // Starts with all bits set, so a failed lookup is not mistaken for a file without
        // attributes.
        uint8_t attributes = 0xFF;
        EXPECT_EQ(dos::GetAttributes(dosPath, &attributes), dos::kOk);
        return attributes;
    }

    varno_test::TempDrives drives_;
    RunContext context_;
};

TEST_F(SignalFileTest, EveryKindAppendsItsLineAndLeavesTheFileReadOnlyHidden) {
    context_.programNumberPath = "C:\\HOME\\WORD.P00";
    context_.userNumberPath = "C:\\HOME\\WORD.U01";
    context_.exclusionListPath = "C:\\HOME\\12345678.SCF";
    context_.extractionListPath = "C:\\HOME\\87654321.SXF";
    // The file already holds its own path as first line, which must survive: new lines go after
    // it.
    Write("0A1B2C3D.VSF", "C:\\HOME\\0A1B2C3D.VSF\r\n");
    // Appending has to get past the read-only attribute and still leave the file with both
    // attributes at the end.
    ASSERT_EQ(dos::SetAttributes(context_.signalFilePath, dos::kAttrReadOnly | dos::kAttrHidden), 0);
    // Eleven kinds are tried but only eight lines are expected, so three of them must write
    // nothing and raise no failure.
    for (int kind = 0; kind <= 10; ++kind) AppendSignalLine(context_, kind);
    EXPECT_EQ(Contents("0A1B2C3D.VSF"),
              "C:\\HOME\\0A1B2C3D.VSF\r\n"
              "CompressDecompress=DECOMPRESSED\r\n"
              "Error=ERROR\r\n"
              "ExecError=ERROR\r\n"
              "ExitCodeError=ERROR\r\n"
              "ProgramNumberFile=C:\\HOME\\WORD.P00\r\n"
              "SelectiveExclusionSignalFile=C:\\HOME\\12345678.SCF\r\n"
              "SelectiveExtractionSignalFile=C:\\HOME\\87654321.SXF\r\n"
              "UserNumberFile=C:\\HOME\\WORD.U01\r\n");
    // The mask keeps the read-only, hidden and system bits and ignores the rest, such as archive.
    // Equality therefore also demands that the system bit is clear.
    EXPECT_EQ(Attributes(context_.signalFilePath) & 0x07, dos::kAttrReadOnly | dos::kAttrHidden);
}

TEST_F(SignalFileTest, MissingFileIsCreatedAndEmptyPathsStillWriteTheirLines) {
    AppendSignalLine(context_, kSignalProgramNumberFile);
    AppendSignalLine(context_, kSignalUserNumberFile);
    EXPECT_EQ(Contents("0A1B2C3D.VSF"), "ProgramNumberFile=\r\nUserNumberFile=\r\n");
    EXPECT_EQ(Attributes(context_.signalFilePath) & 0x07, dos::kAttrReadOnly | dos::kAttrHidden);
}

TEST_F(SignalFileTest, AppendingIntoAMissingDirectoryIsARunTimeFailure) {
    // Only a missing file is created; a missing directory is not, and the DOS error reaches the
    // caller as the code of a RunTimeFailure.
    context_.signalFilePath = "C:\\NODIR\\0A1B2C3D.VSF";
    try {
        AppendSignalLine(context_, kSignalError);
        FAIL() << "no failure";
    } catch (const RunTimeFailure& failure) {
        EXPECT_EQ(failure.Code(), dos::kErrPathNotFound);
    }
}

TEST_F(SignalFileTest, ReadingBackTakesTheLastNonEmptyValueOfEachKey) {
    // The binary row gives its length because the text contains a NUL, which would otherwise end
    // the string. The 20 bytes are four odd bytes, the 15 of "UserNumberFile=" and the closing
    // NUL. The key does not begin the line, so nothing is taken.
    struct Case {
        const char* name;
        std::string text;
        std::string user, program, exclusion, extraction;
    } cases[] = {
        {"own path line skipped", "C:\\HOME\\0A1B2C3D.VSF\r\nProgramNumberFile=C:\\HOME\\W.P00\r\nUserNumberFile=C:\\HOME\\W.U00\r\n",
         "C:\\HOME\\W.U00", "C:\\HOME\\W.P00", "", ""},
        {"later line wins", "UserNumberFile=C:\\HOME\\W.U00\r\nUserNumberFile=C:\\HOME\\W.U07\r\n",
         "C:\\HOME\\W.U07", "", "", ""},
        {"empty value keeps earlier", "UserNumberFile=C:\\HOME\\W.U00\r\nUserNumberFile=\r\n",
         "C:\\HOME\\W.U00", "", "", ""},
        {"upper-cased, trimmed, LF only", "  UserNumberFile=c:\\home\\w.u02 \t\nSelectiveExtractionSignalFile=c:\\home\\0000abcd.sxf\n",
         "C:\\HOME\\W.U02", "", "", "C:\\HOME\\0000ABCD.SXF"},
        {"keys are case-sensitive", "usernumberfile=C:\\HOME\\W.U03\r\nSelectiveExclusionSignalFile=C:\\HOME\\1234ABCD.SCF\r\n",
         "", "", "C:\\HOME\\1234ABCD.SCF", ""},
        {"result lines skipped", "Error=ERROR\r\nCompressDecompress=DECOMPRESSED\r\n", "", "", "", ""},
        {"binary and no line end", std::string("\x01\x02\xff\0UserNumberFile=", 20), "", "", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row. An empty or missing value leaves a field as it was, so a
        // shared context would carry one row's paths into the next.
        RunContext context = context_;
        Write("0A1B2C3D.VSF", c.text);
        ASSERT_TRUE(ReadSignalFile(context)) << c.name;
        EXPECT_EQ(context.userNumberPath, c.user) << c.name;
        EXPECT_EQ(context.programNumberPath, c.program) << c.name;
        EXPECT_EQ(context.exclusionListPath, c.exclusion) << c.name;
        EXPECT_EQ(context.extractionListPath, c.extraction) << c.name;
        EXPECT_EQ(Attributes(context.signalFilePath) & 0x07, dos::kAttrReadOnly | dos::kAttrHidden);
        // Reading has left the file read-only, so the attributes are cleared to let the next row's
        // Write replace it.
        ASSERT_EQ(dos::SetAttributes(context.signalFilePath, 0), 0);
    }
}

// The signal file sits in the shared home directory and the COMPRESS run deletes the files it
// names: only the names a DECOMPRESS run of this program writes are taken.
TEST_F(SignalFileTest, OnlyValuesInTheFormThisRunWritesAreTaken) {
    // A number file must be the program base, the tag of its own key and exactly two hexadecimal
    // digits: W.U0F passes, W.U0G, W.U0 and W.U000 do not. A list file must be the home directory,
    // exactly eight hexadecimal digits and its key's extension, so DEADBEEF.SCF passes for
    // exclusion but DEADBEE.SCF and DEADBEEF.SXF fail. Anything more, such as a subdirectory or a
    // second extension, is refused.
    struct Case {
        const char* line;
        bool taken;
    } cases[] = {
        {"UserNumberFile=C:\\HOME\\W.U0F", true},
        {"ProgramNumberFile=C:\\HOME\\W.PA9", true},
        {"SelectiveExclusionSignalFile=C:\\HOME\\DEADBEEF.SCF", true},
        {"SelectiveExtractionSignalFile=C:\\HOME\\01234567.SXF", true},
        {"UserNumberFile=Z:\\ETC\\PASSWD", false},
        {"UserNumberFile=C:\\HOME\\VARNOWIN.INI", false},
        {"UserNumberFile=C:\\HOME\\W.P00", false},           // the other number file's tag
        {"UserNumberFile=C:\\HOME\\WORD.U00", false},        // another program's base
        {"UserNumberFile=C:\\HOME\\W.U0G", false},
        {"UserNumberFile=C:\\HOME\\W.U000", false},
        {"UserNumberFile=C:\\HOME\\W.U0", false},
        {"ProgramNumberFile=C:\\HOME\\SUB\\..\\W.P00", false},
        {"ProgramNumberFile=C:\\OTHER\\W.P00", false},
        {"SelectiveExclusionSignalFile=C:\\HOME\\DEADBEEF.SXF", false},
        {"SelectiveExclusionSignalFile=C:\\HOME\\DEADBEE.SCF", false},
        {"SelectiveExclusionSignalFile=C:\\HOME\\SUB\\DEADBEEF.SCF", false},
        {"SelectiveExtractionSignalFile=C:\\HOME\\0123456X.SXF", false},
        {"SelectiveExtractionSignalFile=C:\\HOME\\01234567.SXF.BAK", false},
        {"SelectiveExtractionSignalFile=D:\\HOME\\01234567.SXF", false},
    };
    for (const Case& c : cases) {
        RunContext context = context_;
        Write("0A1B2C3D.VSF", std::string(c.line) + "\r\n");
        ASSERT_TRUE(ReadSignalFile(context));
        // Each row has one key, so at most one of the four fields is filled. Joined, they equal
        // the accepted value, or the empty string when it was refused.
        std::string taken = context.userNumberPath + context.programNumberPath + context.exclusionListPath +
                            context.extractionListPath;
        std::string value = std::string(c.line).substr(std::string(c.line).find('=') + 1);
        EXPECT_EQ(taken, c.taken ? value : "") << c.line;
        ASSERT_EQ(dos::SetAttributes(context.signalFilePath, 0), 0);
    }
    // Without a program base nothing names a number file.
    RunContext context = context_;
    // With an empty base, plain joining would make ".U00" a matching name, so the value below
    // would be accepted without a separate check for the empty base.
    context.programBase.clear();
    Write("0A1B2C3D.VSF", "UserNumberFile=.U00\r\n");
    ASSERT_TRUE(ReadSignalFile(context));
    EXPECT_EQ(context.userNumberPath, "");
}

TEST_F(SignalFileTest, TheRestOfALineLongerThan255CharactersIsDropped) {
    // "Note=" is 5 characters and the filler 250, so the user number key starts at character 256
    // of the same line.
    std::string padded = "Note=" + std::string(250, 'X');  // 255 characters
    // The cut-off rest must not be read as a line of its own, or W.U05 would be taken. Reading
    // resumes after the line end, so W.P01 still is.
    Write("0A1B2C3D.VSF", padded + "UserNumberFile=C:\\HOME\\W.U05\r\nProgramNumberFile=C:\\HOME\\W.P01\r\n");
    ASSERT_TRUE(ReadSignalFile(context_));
    EXPECT_EQ(context_.userNumberPath, "");
    EXPECT_EQ(context_.programNumberPath, "C:\\HOME\\W.P01");
}

TEST_F(SignalFileTest, ReadingAMissingFileChangesNothing) {
    context_.userNumberPath = "C:\\HOME\\KEEP.U00";
    EXPECT_FALSE(ReadSignalFile(context_));
    EXPECT_EQ(context_.userNumberPath, "C:\\HOME\\KEEP.U00");
    // Unlike appending, reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(HostPath("0A1B2C3D.VSF")));
}

TEST_F(SignalFileTest, RemoveRunFileDeletesRegularFilesOnly) {
    Write("WORD.U00", "x");
    ASSERT_EQ(dos::SetAttributes("C:\\HOME\\WORD.U00", dos::kAttrReadOnly | dos::kAttrHidden), 0);
    std::filesystem::create_directory(HostPath("SUB"));
    // The link's target is deleted by the first call below, so the link already dangles when its
    // own turn comes.
    std::filesystem::create_symlink(HostPath("WORD.U00"), HostPath("LINK.U01"));
    RemoveRunFile("C:\\HOME\\WORD.U00");
    // This call and those after it must do nothing and return quietly; an exception from any of
    // them would fail the test.
    RemoveRunFile("C:\\HOME\\SUB");
    RemoveRunFile("C:\\HOME\\");
    RemoveRunFile("C:\\HOME\\LINK.U01");
    RemoveRunFile("C:\\HOME\\MISSING.U02");
    RemoveRunFile("");
    EXPECT_FALSE(std::filesystem::exists(HostPath("WORD.U00")));
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("SUB")));
    // is_symlink looks at the link itself. exists() would follow it to the deleted target and
    // report false even though the link is still there.
    EXPECT_TRUE(std::filesystem::is_symlink(HostPath("LINK.U01")));
}

}  // namespace
}  // namespace core
