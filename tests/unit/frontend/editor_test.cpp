// The editor dialog driven in-process: name derivation at each level, the controls that
// depend on the compression type, and the messages that turn options off.
#include <gtest/gtest.h>

#include "frontend/editor_dialog.h"
#include "frontend/resources.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/frontend/headless_ui.h"

namespace {

using frontend::EditorDialog;
using frontend::EditorLevel;

// Each test builds an EditorDialog over the shared frontEnd_ and calls Start before it touches a
// control. SetText and SetChecked put values in directly, while UserSetText, UserClick and
// MoveFocus act as the user would and can be refused. Results are read back from three places: the
// dialog's controls, the record in frontEnd_.editor, and the UI log. The dialog writes to that
// record, so a change made in one dialog is still there for the next one in the same test unless
// the record is replaced.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        frontEnd_.homeDirectory = "C:\\VARNOWIN\\";
        frontEnd_.editor = frontend::NewFileRecord();
    }
    // Declared first because members are built in order: its constructor sets the environment
    // variables for headless running before the drives and any dialog exist.
    varno_test::HeadlessUi ui_;
    varno_test::TempDrives drives_{"C"};
    frontend::FrontEnd frontEnd_;
};

// An empty name becomes untitled.vpf in the home directory. "C:PROG" has a drive but no backslash,
// so it gains the extension but not the home directory. "PROG.TXT" keeps its own extension, and
// the result is in lower case.
TEST_F(EditorTest, FileNameDerivation) {
    struct Case {
        const char* typed;
        const char* derived;
    };
    for (const Case c : {Case{"", "c:\\varnowin\\untitled.vpf"}, Case{"C:PROG", "c:prog.vpf"},
                         Case{"PROG.TXT", "c:\\varnowin\\prog.txt"}, Case{"d:\\x\\y", "d:\\x\\y.vpf"}}) {
        EditorDialog editor(frontEnd_, EditorLevel::kBeginner);
        editor.Start();
        editor.SetText(frontend::kEdFileName, c.typed);
        editor.DeriveNames();
        EXPECT_EQ(editor.Text(frontend::kEdFileName), c.derived) << c.typed;
    }
}

// The level decides where the archive name ends up and how its extension is written: upper case in
// the record below Advanced, lower case in the Advanced control. With no compression the extension
// is empty but the dot stays, as in "word.".
TEST_F(EditorTest, ArchiveFollowsTheExecutableAndTheCompressionTypeAtEachLevel) {
    struct Case {
        EditorLevel level;
        int compression;      // radio to click, 0 for none
        const char* typedArchive;  // Advanced only
        const char* archive;  // the record's path, or 1103 on the Advanced level
    };
    const Case cases[] = {
        {EditorLevel::kBeginner, 0, "", "c:\\apps\\word.ZIP"},
        {EditorLevel::kIntermediate, frontend::kEdArj, "", "c:\\apps\\word.ARJ"},
        {EditorLevel::kIntermediate, frontend::kEdNone, "", "c:\\apps\\word."},
        {EditorLevel::kIntermediate, frontend::kEdLha, "", "c:\\apps\\word.LZH"},
        {EditorLevel::kAdvanced, frontend::kEdLha, "d:\\store\\old.zip", "d:\\store\\old.lzh"},
        {EditorLevel::kAdvanced, frontend::kEdPkzip, "", "c:\\apps\\word.zip"},
    };
    for (const Case& c : cases) {
        // Without a new record, the compression type and paths left by the previous case would
        // decide this one's result.
        frontEnd_.editor = frontend::NewFileRecord();
        EditorDialog editor(frontEnd_, c.level);
        editor.Start();
        ASSERT_TRUE(editor.UserSetText(frontend::kEdExecutable, "C:\\APPS\\WORD.EXE"));
        // Set before the radio click so that the old extension has to be replaced:
        // "d:\store\old.zip" becomes "old.lzh" for LHA, with its directory kept. An empty text is
        // filled from the executable's path instead.
        if (c.level == EditorLevel::kAdvanced) editor.SetText(frontend::kEdCompressedFile, c.typedArchive);
        if (c.compression) {
            ASSERT_TRUE(editor.UserClick(c.compression));
        }
        editor.DeriveNames();
        std::string archive = c.level == EditorLevel::kAdvanced ? editor.Text(frontend::kEdCompressedFile)
                                                                : frontEnd_.editor.compressedFilePath;
        EXPECT_EQ(archive, c.archive) << c.compression;
        EXPECT_EQ(frontEnd_.editor.parentDirectory, "c:\\apps");
        EXPECT_EQ(frontEnd_.editor.launchDirectory, "c:\\apps");
    }
}

// Below the root the directory has no closing backslash, and the root follows the same pattern:
// "c:\word.exe" gives "c:" and not "c:\".
TEST_F(EditorTest, ExecutableInTheRootGivesTheBareDrive) {
    EditorDialog editor(frontEnd_, EditorLevel::kBeginner);
    editor.Start();
    editor.UserSetText(frontend::kEdExecutable, "c:\\word.exe");
    editor.DeriveNames();
    EXPECT_EQ(frontEnd_.editor.parentDirectory, "c:");
    EXPECT_EQ(frontEnd_.editor.launchDirectory, "c:");
}

TEST_F(EditorTest, ControlsThatDependOnTheCompressionType) {
    struct Case {
        int radio;
        bool compression, floppy, update, query, test;  // enabled
    };
    using namespace frontend;
    const Case cases[] = {
        {kEdArj, true, false, false, true, true},  {kEdIntZip, true, false, true, true, false},
        {kEdLha, false, false, false, true, true}, {kEdNone, false, false, false, false, false},
        {kEdPkzip, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        EditorDialog editor(frontEnd_, EditorLevel::kAdvanced);
        editor.Start();
        // The boxes are checked before the click, since otherwise an unchecked box afterwards
        // would not show that disabling had cleared it.
        for (int box : {kEdUpdateOption, kEdQueryOption, kEdTestIntegrity}) editor.SetChecked(box, true);
        editor.UserClick(c.radio);
        EXPECT_EQ(editor.IsEnabled(kEdCompressionButton), c.compression) << c.radio;
        EXPECT_EQ(editor.IsEnabled(kEdFloppyButton), c.floppy) << c.radio;
        EXPECT_EQ(editor.IsEnabled(kEdUpdateOption), c.update) << c.radio;
        EXPECT_EQ(editor.IsEnabled(kEdQueryOption), c.query) << c.radio;
        EXPECT_EQ(editor.IsEnabled(kEdTestIntegrity), c.test) << c.radio;
        // A disabled box is also cleared.
        EXPECT_EQ(editor.IsChecked(kEdUpdateOption), c.update) << c.radio;
    }
}

// Only Selective Extraction is on at the start, so its message must come once and the one for
// Selective Exclusion not at all. The PKZIP options "ex" must also have given way to "m1" after
// both clicks.
TEST_F(EditorTest, LeavingPkzipTurnsSelectiveOptionsOffWithOneMessageEach) {
    frontEnd_.editor.program.compressionType = settings::CompressionType::kZip;
    frontEnd_.editor.program.compressionOptions = "ex";
    frontEnd_.editor.program.selectiveExtraction = true;
    EditorDialog editor(frontEnd_, EditorLevel::kIntermediate);
    editor.Start();
    // A second object marks the log's present end, so Log() leaves out whatever Start wrote. Both
    // objects read the same file.
    varno_test::HeadlessUi afterSetUp;
    editor.UserClick(frontend::kEdArj);
    // The option is already off by now, so this second change of type must add no further message.
    editor.UserClick(frontend::kEdLha);
    std::string log = afterSetUp.Log();
    EXPECT_FALSE(frontEnd_.editor.program.selectiveExtraction);
    EXPECT_EQ(frontEnd_.editor.program.compressionOptions, "m1");
    size_t first = log.find("Selective Extraction can only be used in combination with PKUNZIP.");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from one character past the first hit finds a second copy of the message, if there
    // is one.
    EXPECT_EQ(log.find("Selective Extraction can only", first + 1), std::string::npos);
    EXPECT_EQ(log.find("Selective Exclusion"), std::string::npos);
}

TEST_F(EditorTest, WindowsApplicationTurnsTsrCommandsOff) {
    frontEnd_.editor.program.applicationType = settings::ApplicationType::kDos;
    frontEnd_.editor.program.useTSRPreCommands = true;
    frontEnd_.editor.program.useTSRPostCommands = true;
    EditorDialog editor(frontEnd_, EditorLevel::kBeginner);
    editor.Start();
    varno_test::HeadlessUi afterSetUp;
    // Clicking the DOS type must leave the commands alone, which shows that the Windows choice is
    // what turns them off and not just any click on a type.
    editor.UserClick(frontend::kEdDosApp);
    EXPECT_TRUE(frontEnd_.editor.program.useTSRPreCommands);
    editor.UserClick(frontend::kEdWindowsApp);
    EXPECT_FALSE(frontEnd_.editor.program.useTSRPreCommands);
    EXPECT_FALSE(frontEnd_.editor.program.useTSRPostCommands);
    EXPECT_NE(afterSetUp.Log().find("\"TSR Post-Program Commands cannot be used in combination with a Windows "
                                    "Application.  TSR Post-Program Commands will now be disabled.\""),
              std::string::npos);
}

TEST_F(EditorTest, MaximumUsersRangeIsCheckedWhenTheFocusMovesOnButNotForOkOrCancel) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Both ends of the range are tried from inside and outside: 1 and 99 pass, 0 and 100 do not. A
    // leading plus sign is accepted.
    for (const Case c : {Case{"0", false}, Case{"1", true}, Case{"99", true}, Case{"100", false}, Case{"+7", true}}) {
        EditorDialog editor(frontEnd_, EditorLevel::kAdvanced);
        editor.Start();
        // Made anew for each case, so a range message from an earlier value is not taken for this
        // one's.
        varno_test::HeadlessUi ui;
        // Typing an out-of-range number succeeds; the refusal comes from MoveFocus below.
        ASSERT_TRUE(editor.UserSetText(frontend::kEdMaximumUsers, c.typed));
        EXPECT_EQ(editor.MoveFocus(frontend::kEdParameters), c.accepted) << c.typed;
        EXPECT_EQ(ui.Log().find("\"Value is not in the range 1 to 99.\"") != std::string::npos, !c.accepted);
        // The bad value is still in the field here, yet the focus may go to Cancel, so a user can
        // leave the dialog without correcting it.
        EXPECT_TRUE(editor.MoveFocus(win::kIdCancel)) << c.typed;
    }
    // Letters are not taken by a number field.
    EditorDialog editor(frontEnd_, EditorLevel::kAdvanced);
    editor.Start();
    editor.UserSetText(frontend::kEdMaximumUsers, "1x2");
    EXPECT_EQ(editor.Text(frontend::kEdMaximumUsers), "12");
}

}  // namespace
