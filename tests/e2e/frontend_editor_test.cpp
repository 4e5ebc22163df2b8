// The program information file editor run through the menu: saving with the overwrite
// question, the executable field's check, a file that cannot be found, and what the saved file
// holds at each level.
#include "tests/e2e/frontend_fixture.h"

namespace {

using varno_test::FrontEndTest;

constexpr char kWordFile[] =
    "Varno Professional For Windows - Varno Information File\r\n"
    "ProgramDrive=C:\r\nProgramDirectory=\\APPS\r\nProgramName=WORD.EXE\r\n"
    "CompressedFileDrive=D:\r\nCompressedFileDirectory=\\STORE\r\nCompressedFileName=OLD\r\n"
    "CompressionType=ARJ\r\nCompressionOptions=m2\r\n";

class FrontEndEditorTest : public FrontEndTest {
protected:
    void UseLevel(const std::string& level) {
        Write("VARNOWIN/VARNOWIN.INI", std::string(varno_test::kFrontEndIni) + "UserInterface=" + level + "\r\n");
    }
};

TEST_F(FrontEndEditorTest, NewFileIsSavedUnderTheDerivedNameWithTheEngineAsCompression) {
    auto run = RunWindow({"menu 24329", "set EDITBEGINNER 1101 c:\\apps\\word.exe", "set EDITBEGINNER 1102 /x Y",
                          "click EDITBEGINNER 1", "close", "answer YES"});
    std::string saved = Read("VARNOWIN/UNTITLED.VPF");
    for (const char* line : {"ProgramDrive=C:\r\n", "ProgramDirectory=\\APPS\r\n", "ProgramName=WORD.EXE\r\n",
                             "Parameters=/x Y\r\n", "CompressedFileDirectory=\\APPS\r\n", "CompressedFileName=WORD\r\n",
                             "CompressionType=INTZIP\r\n", "ApplicationType=WINDOWS\r\n", "VIFVersion=2.02\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    }
    // Saving refreshes the icons.
    EXPECT_TRUE(run.Logged("icon \"UNTITLED\" 1 1"));
}

TEST_F(FrontEndEditorTest, OverwriteQuestionAnswers) {
    struct Case {
        const char* answer;
        bool saved;
        bool editorStaysOpen;
    };
    for (const Case c : {Case{"YES", true, false}, Case{"NO", false, false}, Case{"CANCEL", false, true}}) {
        Write("VARNOWIN/WORD.VPF", kWordFile);
        auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "set * 1102 -new", "click * 1",
                              std::string("answer ") + c.answer, "click * 2", "close", "answer YES"});
        EXPECT_TRUE(run.Logged("box \"Overwrite File?\" question YESNOCANCEL \"The file C:\\VARNOWIN\\WORD.VPF "
                               "already exists.  Do you want to overwrite it?\""));
        EXPECT_EQ(Read("VARNOWIN/WORD.VPF").find("Parameters=-new") != std::string::npos, c.saved) << c.answer;
        EXPECT_EQ(run.Logged("result EDITBEGINNER CANCEL"), c.editorStaysOpen) << c.answer;
    }
}

TEST_F(FrontEndEditorTest, BeginnerKeepsOtherFieldsButDerivesTheArchiveFromTheExecutable) {
    Write("VARNOWIN/WORD.VPF", kWordFile);
    RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "click * 1", "answer YES", "close", "answer YES"});
    std::string saved = Read("VARNOWIN/WORD.VPF");
    EXPECT_NE(saved.find("CompressionType=ARJ\r\n"), std::string::npos);
    EXPECT_NE(saved.find("CompressionOptions=m2\r\n"), std::string::npos);
    EXPECT_NE(saved.find("CompressedFileDrive=C:\r\nCompressedFileDirectory=\\APPS\r\nCompressedFileName=WORD\r\n"),
              std::string::npos);
}

TEST_F(FrontEndEditorTest, AdvancedLevelShowsTheArchiveInTheExecutablesDirectory) {
    UseLevel("ADVANCED");
    Write("VARNOWIN/WORD.VPF", kWordFile);
    auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "click * 2", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("dialog EDITADVANCED \"Edit .VPF File\""));
    EXPECT_TRUE(run.Logged("control 1103 edit \"c:\\apps\\word.arj\""));
    EXPECT_TRUE(run.Logged("control 1106 radio \"ARJ\" checked"));
    EXPECT_TRUE(run.Logged("control 201 button \"Floppy\" disabled"));
}

TEST_F(FrontEndEditorTest, ExecutableMustBeAFullPathWhenTheFocusMovesOn) {
    auto run = RunWindow({"menu 24329", "set * 1101 word.exe", "set * 1102 x", "answer OK", "set * 1101 c:\\w\\word.exe",
                          "set * 1102 y", "click * 2", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("box \"Error!\" exclamation OK \"Field text must be a full pathname such as "
                           "C:\\WINWORD\\WORD.EXE or C:\\AMIPRO\\AMIPRO.EXE\""));
    // The focus stayed in the field: the parameters were not typed after the refusal.
    EXPECT_TRUE(run.standardError.find("\"set * 1102 x\" skipped") != std::string::npos) << run.standardError;
}

TEST_F(FrontEndEditorTest, FileThatCannotBeFoundOpensTheEditorWithDefaults) {
    auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\NONE.VPF", "answer OK", "click * 2", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("box \"Error!\" none OK \"The file C:\\VARNOWIN\\NONE.VPF could not be found!\""));
    EXPECT_TRUE(run.Logged("control 1114 radio \"Windows App\" checked"));
}

TEST_F(FrontEndEditorTest, PathLongerThanItsFieldIsRefusedNotCut) {
    std::string longPath = "c:\\" + std::string(250, 'a') + "\\w.exe";
    auto run = RunWindow({"menu 24329", "set * 1101 " + longPath, "click * 1", "answer OK", "click * 2", "close",
                          "answer YES"});
    EXPECT_TRUE(run.Logged("characters this field holds. Please shorten it."));
    EXPECT_FALSE(Exists("VARNOWIN/UNTITLED.VPF"));
}

}  // namespace
