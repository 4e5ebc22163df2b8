// The program information file editor run through the menu: saving with the overwrite
// question, the executable field's check, a file that cannot be found, and what the saved file
// holds at each level.
#include "tests/e2e/frontend_fixture.h"

namespace {

using varno_test::FrontEndTest;

// Runs the program information file editor end to end: a scenario puts files on the test drive,
// plays a script of menu, field and button steps, then looks at the log for what was shown and at
// the saved file for what was stored. RunWindow closes the about box first, so a script begins at
// the icon window and finishes with its closing question. Settings and record files must be
// written before the run. This record keeps its archive at D:\STORE\OLD while the program lies in
// C:\APPS, so an archive name derived from the program can be told from the stored one.
constexpr char kWordFile[] =
    "Varno Professional For Windows - Varno Information File\r\n"
    "ProgramDrive=C:\r\nProgramDirectory=\\APPS\r\nProgramName=WORD.EXE\r\n"
    "CompressedFileDrive=D:\r\nCompressedFileDirectory=\\STORE\r\nCompressedFileName=OLD\r\n"
    "CompressionType=ARJ\r\nCompressionOptions=m2\r\n";

class FrontEndEditorTest : public FrontEndTest {
protected:
    // Replaces the whole settings file that SetUp wrote, so it has to come before RunWindow. The
    // key is appended at the end and so falls under [OPTIONS], the last section of kFrontEndIni.
    void UseLevel(const std::string& level) {
        Write("VARNOWIN/VARNOWIN.INI", std::string(varno_test::kFrontEndIni) + "UserInterface=" + level + "\r\n");
    }
};

TEST_F(FrontEndEditorTest, NewFileIsSavedUnderTheDerivedNameWithTheEngineAsCompression) {
    auto run = RunWindow({"menu 24329", "set EDITBEGINNER 1101 c:\\apps\\word.exe", "set EDITBEGINNER 1102 /x Y",
                          "click EDITBEGINNER 1", "close", "answer YES"});
    // No file name was given, so the record is saved as UNTITLED.VPF. Nothing of that name
    // existed, so the script needs no answer between the save and the closing of the window.
    std::string saved = Read("VARNOWIN/UNTITLED.VPF");
    // Each expected line includes its CR LF, so a longer value such as WORDS would not pass for
    // WORD.
    for (const char* line : {"ProgramDrive=C:\r\n", "ProgramDirectory=\\APPS\r\n", "ProgramName=WORD.EXE\r\n",
                             "Parameters=/x Y\r\n", "CompressedFileDirectory=\\APPS\r\n", "CompressedFileName=WORD\r\n",
                             "CompressionType=INTZIP\r\n", "ApplicationType=WINDOWS\r\n", "VIFVersion=2.02\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    }
    // Saving refreshes the icons.
    EXPECT_TRUE(run.Logged("icon \"UNTITLED\" 1 1"));
}

TEST_F(FrontEndEditorTest, OverwriteQuestionAnswers) {
    // `saved` tells whether the new parameters reach the file, `editorStaysOpen` whether the
    // editor is still there after the answer. CANCEL differs from NO only in the second.
    struct Case {
        const char* answer;
        bool saved;
        bool editorStaysOpen;
    };
    for (const Case c : {Case{"YES", true, false}, Case{"NO", false, false}, Case{"CANCEL", false, true}}) {
        // Written afresh on each turn, because the YES turn leaves -new in the file and the later
        // turns would then find it there.
        Write("VARNOWIN/WORD.VPF", kWordFile);
        // The star addresses whichever dialog is open. After the answer, "click * 2" presses
        // Cancel in the editor, which has an effect only if the answer left it open.
        auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "set * 1102 -new", "click * 1",
                              std::string("answer ") + c.answer, "click * 2", "close", "answer YES"});
        EXPECT_TRUE(run.Logged("box \"Overwrite File?\" question YESNOCANCEL \"The file C:\\VARNOWIN\\WORD.VPF "
                               "already exists.  Do you want to overwrite it?\""));
        EXPECT_EQ(Read("VARNOWIN/WORD.VPF").find("Parameters=-new") != std::string::npos, c.saved) << c.answer;
        // With YES or NO the editor has already closed when "click * 2" is played, so a CANCEL
        // result appears in the log only if the editor outlived the question.
        EXPECT_EQ(run.Logged("result EDITBEGINNER CANCEL"), c.editorStaysOpen) << c.answer;
    }
}

TEST_F(FrontEndEditorTest, BeginnerKeepsOtherFieldsButDerivesTheArchiveFromTheExecutable) {
    Write("VARNOWIN/WORD.VPF", kWordFile);
    // The first YES confirms the overwriting, the second the closing of the window. The log is not
    // kept, as only the file matters here.
    RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "click * 1", "answer YES", "close", "answer YES"});
    std::string saved = Read("VARNOWIN/WORD.VPF");
    EXPECT_NE(saved.find("CompressionType=ARJ\r\n"), std::string::npos);
    EXPECT_NE(saved.find("CompressionOptions=m2\r\n"), std::string::npos);
    // The stored D:, \STORE and OLD give way to C:, \APPS and WORD. Searching for the three lines
    // as one text also checks that they stand together in this order.
    EXPECT_NE(saved.find("CompressedFileDrive=C:\r\nCompressedFileDirectory=\\APPS\r\nCompressedFileName=WORD\r\n"),
              std::string::npos);
}

TEST_F(FrontEndEditorTest, AdvancedLevelShowsTheArchiveInTheExecutablesDirectory) {
    UseLevel("ADVANCED");
    Write("VARNOWIN/WORD.VPF", kWordFile);
    // The editor is left with Cancel, so this checks what is displayed, not what would be saved.
    auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "click * 2", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("dialog EDITADVANCED \"Edit .VPF File\""));
    // The name shown is the program's path with the extension of its compression type:
    // c:\apps\word.exe with ARJ gives word.arj, although the record says D:\STORE\OLD.
    EXPECT_TRUE(run.Logged("control 1103 edit \"c:\\apps\\word.arj\""));
    EXPECT_TRUE(run.Logged("control 1106 radio \"ARJ\" checked"));
    EXPECT_TRUE(run.Logged("control 201 button \"Floppy\" disabled"));
}

TEST_F(FrontEndEditorTest, RightClickOnAnIconEditsItsFileAndLaunchesNothing) {
    UseLevel("ADVANCED");
    Write("VARNOWIN/WORD.VPF", kWordFile);
    Write("VARNOWIN/OTHER.VPF", "");
    // The first step names an icon that does not exist. It is skipped with a note on standard
    // error and the script goes on, so the second right click still opens the editor.
    auto run = RunWindow({"rightclick NONE", "rightclick WORD", "set * 1102 -new", "click * 1", "answer YES", "close",
                          "answer YES"});
    EXPECT_TRUE(run.standardError.find("\"rightclick NONE\" skipped: no icon of that title") != std::string::npos)
        << run.standardError;
    EXPECT_TRUE(run.Logged("dialog EDITADVANCED \"Edit .VPF File\""));
    EXPECT_TRUE(run.Logged("control 1101 edit \"c:\\apps\\word.exe\""));
    EXPECT_TRUE(run.Logged("control 1106 radio \"ARJ\" checked"));
    EXPECT_TRUE(run.Logged("box \"Overwrite File?\" question YESNOCANCEL \"The file C:\\VARNOWIN\\WORD.VPF"));
    EXPECT_NE(Read("VARNOWIN/WORD.VPF").find("Parameters=-new\r\n"), std::string::npos);
    // The other record started empty and must still be empty, which shows that the edit reached
    // only the file of the clicked icon.
    EXPECT_EQ(Read("VARNOWIN/OTHER.VPF"), "");
    EXPECT_FALSE(run.Logged("start \""));
}

TEST_F(FrontEndEditorTest, ExecutableMustBeAFullPathWhenTheFocusMovesOn) {
    // Setting 1102 takes the focus away from 1101, and that is when word.exe, having no drive or
    // directory, is refused. After the OK a full path is typed and the same move to 1102 goes
    // through.
    auto run = RunWindow({"menu 24329", "set * 1101 word.exe", "set * 1102 x", "answer OK", "set * 1101 c:\\w\\word.exe",
                          "set * 1102 y", "click * 2", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("box \"Error!\" exclamation OK \"Field text must be a full pathname such as "
                           "C:\\WINWORD\\WORD.EXE or C:\\AMIPRO\\AMIPRO.EXE\""));
    // The focus stayed in the field: the parameters were not typed after the refusal.
    EXPECT_TRUE(run.standardError.find("\"set * 1102 x\" skipped") != std::string::npos) << run.standardError;
}

TEST_F(FrontEndEditorTest, FileThatCannotBeFoundOpensTheEditorWithDefaults) {
    // Button 998 asks for the help topic on editing while the editor is open; menu 901 asks for
    // the help index once it is closed.
    auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\NONE.VPF", "answer OK", "click * 998", "click * 2",
                          "menu 901", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("help \"C:\\VARNOWIN\\VARNOWIN.HLP\" \"Editing Files\""));
    EXPECT_TRUE(run.Logged("help \"C:\\VARNOWIN\\VARNOWIN.HLP\" INDEX"));
    EXPECT_TRUE(run.Logged("box \"Error!\" none OK \"The file C:\\VARNOWIN\\NONE.VPF could not be found!\""));
    // With no record to read, the editor starts with the Windows application type chosen.
    EXPECT_TRUE(run.Logged("control 1114 radio \"Windows App\" checked"));
}

TEST_F(FrontEndEditorTest, PathLongerThanItsFieldIsRefusedNotCut) {
    // The path is 3 + 250 + 6 = 259 characters long.
    std::string longPath = "c:\\" + std::string(250, 'a') + "\\w.exe";
    auto run = RunWindow({"menu 24329", "set * 1101 " + longPath, "click * 1", "answer OK", "click * 2", "close",
                          "answer YES"});
    EXPECT_TRUE(run.Logged("characters this field holds. Please shorten it."));
    // A path cut to fit would have been saved under this name, so the missing file shows that the
    // save was refused as a whole.
    EXPECT_FALSE(Exists("VARNOWIN/UNTITLED.VPF"));
}

TEST_F(FrontEndEditorTest, CompressionSubDialogsFallBackAndStoreTheirChoice) {
    UseLevel("ADVANCED");
    Write("VARNOWIN/WORD.VPF", kWordFile);
    // Button 205 opens the options dialog of the compression type chosen at that moment: COMP_ARJ
    // for the loaded record, then COMP_PKZIP once 1110 has switched the type.
    auto run = RunWindow({"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "click * 205", "click COMP_ARJ 1106",
                          "click COMP_ARJ 1", "click * 1110", "click * 205", "click COMP_PKZIP 1100",
                          "click COMP_PKZIP 1105", "click COMP_PKZIP 1110", "click COMP_PKZIP 1", "click * 1",
                          "answer YES", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("control 1102 radio \"-m2 switch\" checked")) << "the file's own option";
    // PKZIP with an ARJ option in the record opens on the normal method.
    EXPECT_TRUE(run.Logged("control 1103 radio \"en  (Normal Compression) (default)\" checked"));
    std::string saved = Read("VARNOWIN/WORD.VPF");
    EXPECT_NE(saved.find("CompressionType=ZIP\r\n"), std::string::npos) << saved;
    // The option e0 from the PKZIP dialog has taken the place of the m2 that the record was loaded
    // with.
    EXPECT_NE(saved.find("CompressionOptions=e0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ZIPCompressionOptions=3~\r\n"), std::string::npos) << saved;
}

TEST_F(FrontEndEditorTest, SwappingTripPointsAreCheckedAgainstTheirRange) {
    UseLevel("ADVANCED");
    // 655361 is one above the upper limit and is refused when the focus moves to 1103. Then both
    // ends of the range, 655360 and 0, are accepted. The nested dialogs are closed with OK from
    // the inside out, and the record is written only by the last "click * 1".
    auto run = RunWindow({"menu 24329", "set * 1101 c:\\apps\\a.exe", "click * 203", "click ADVANCEDVIF 206",
                          "set SWAPPINGVIF 1101 655361", "set SWAPPINGVIF 1103 0", "answer OK",
                          "set SWAPPINGVIF 1101 655360", "set SWAPPINGVIF 1103 0", "select SWAPPINGVIF 1100 Never Swap",
                          "click SWAPPINGVIF 1", "click ADVANCEDVIF 1", "click * 1", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("box \"Validator\" none OK \"Value is not in the range 0 to 655360.\""));
    EXPECT_TRUE(run.Logged("control 1102 edit \"c:\\apps\" disabled")) << "the parent follows its check box";
    std::string saved = Read("VARNOWIN/UNTITLED.VPF");
    // "Never Swap" is stored as ProgramSwap=NO, and the limit value itself arrives unchanged.
    EXPECT_NE(saved.find("ProgramSwap=NO\r\nProgramTripPoint=655360\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("INFileTripPoint=0\r\n"), std::string::npos) << saved;
}

TEST_F(FrontEndEditorTest, ListDialogsStoreOneEntryALineAndRefuseTooLongLists) {
    UseLevel("ADVANCED");
    // 600 short lines: 1799 characters in the field, 2398 as the file's CR LF lines.
    std::string tooLong = "AB";
    // The doubled backslash leaves a backslash and an n in the script text, which the script turns
    // into a line break in the field. The count starts at 1 because the first entry is already in
    // the string.
    for (int i = 1; i < 600; ++i) tooLong += "\\nAB";
    // The over-long list is refused when IN_OUT is confirmed and the dialog stays open, so the
    // script can empty 1103 and confirm again. In "CD \TWO" the backslash is not followed by an n
    // and stays as typed.
    auto run = RunWindow({"menu 24329", "set * 1101 c:\\apps\\a.exe", "click * 1115", "click * 204",
                          "click SPECIAL2 1201", "check IN_OUT 1100 on", "set IN_OUT 1101 ECHO ONE\\nCD \\TWO",
                          "set IN_OUT 1103 " + tooLong, "click IN_OUT 1", "answer OK", "set IN_OUT 1103 ",
                          "click IN_OUT 1", "click SPECIAL2 1200", "click SELECTIVE 2", "click SPECIAL2 1",
                          "click * 1", "close", "answer YES"});
    // The limit lies between the two lengths, 1799 and 2398, so the refusal shows that the list is
    // measured as it would stand in the file.
    EXPECT_TRUE(run.Logged("This list is longer than 2048 characters."));
    // Selective extraction needs PKZIP: its check boxes are shown disabled.
    EXPECT_TRUE(run.Logged("control 1100 check \"Use Selective Extraction\" disabled"));
    std::string saved = Read("VARNOWIN/UNTITLED.VPF");
    // Two lines typed in one field become two INCommand entries in the order typed.
    EXPECT_NE(saved.find("UseINCommands=YES\r\nINCommand=ECHO ONE\r\nINCommand=CD \\TWO\r\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("ApplicationType=DOS\r\n"), std::string::npos);
}

}  // namespace
