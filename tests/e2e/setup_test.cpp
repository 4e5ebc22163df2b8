// The installer SETUP.EXE driven headless in a test drive: a fresh install from the real
// distribution (after which the installed front end starts and shows its window), and the
// edge cases of the dialogs, the copy and the Program Manager group over a small source
// directory whose files name themselves.
#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/frontend_fixture.h"

namespace {

using varno_test::FrontEndRun;
using varno_test::ReadHostFile;
using varno_test::WriteHostFile;

// Every file the installer copies: its name in the source, where it lands on drive C:.
struct ShippedFile {
    // Relative to the source directory; in the small source of SetUp this string is also the
    // content of the file, so a target read back tells which source it came from.
    const char* source;
    // Relative to the host directory of drive C. The VARNOWIN/ prefix holds only for the
    // destination the installer proposes; tests that choose another one name their targets
    // themselves.
    const char* target;
};
// Twenty files: BWCC.DLL and VARNOPRC.PIF go to the Windows directories, the other eighteen to the
// destination. The four adapters lose their subdirectory on the way. The error counts in
// SourceAsDestinationLeavesEveryFileAsItWas depend on this split, so a new entry may change them.
constexpr ShippedFile kShipped[] = {
    {"BWCC.DLL", "WINDOWS/SYSTEM/BWCC.DLL"},  {"FILE_ID.DIZ", "VARNOWIN/FILE_ID.DIZ"},
    {"PACKING.LST", "VARNOWIN/PACKING.LST"},  {"PKZIP204.WRN", "VARNOWIN/PKZIP204.WRN"},
    {"README.1ST", "VARNOWIN/README.1ST"},    {"TRIPLE.HOW", "VARNOWIN/TRIPLE.HOW"},
    {"VENDOR.DOC", "VARNOWIN/VENDOR.DOC"},    {"WHATSNEW.DOC", "VARNOWIN/WHATSNEW.DOC"},
    {"VARNOPRC.EXE", "VARNOWIN/VARNOPRC.EXE"}, {"VARNOPRC.PIF", "WINDOWS/VARNOPRC.PIF"},
    {"VARNOPRC.REV", "VARNOWIN/VARNOPRC.REV"}, {"VARNOWIN.EXE", "VARNOWIN/VARNOWIN.EXE"},
    {"VARNOWIN.HLP", "VARNOWIN/VARNOWIN.HLP"}, {"VARNOWIN.INI", "VARNOWIN/VARNOWIN.INI"},
    {"VARNOWIN.REV", "VARNOWIN/VARNOWIN.REV"}, {"COMMAND.COM", "VARNOWIN/COMMAND.COM"},
    {"adapters/PKZIP.EXE", "VARNOWIN/PKZIP.EXE"}, {"adapters/PKUNZIP.EXE", "VARNOWIN/PKUNZIP.EXE"},
    {"adapters/ARJ.EXE", "VARNOWIN/ARJ.EXE"},   {"adapters/LHA.EXE", "VARNOWIN/LHA.EXE"},
};

// These constants are pieces of the run log in its own notation: box, title, icon, buttons, text.
// They have to match character for character.
constexpr char kDone[] = "box \"Done!\" exclamation OK \"The installation process has been completed successfully!\"";
constexpr char kNotCompleted[] =
    "box \"Error!\" exclamation OK \"The installation process was NOT completed successfully!\"";
// The blanks just inside the inner quotes belong to the message.
constexpr char kSameFile[] = "box \"Error!\" exclamation OK \" Same Source and Target files! \"";

size_t Occurrences(const std::string& text, const std::string& part) {
    // Each search resumes one character after the last hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa". kSameFile cannot overlap itself, so its count is the number of boxes.
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each test builds a script of dialog actions, runs SETUP.EXE with it through RunSetup, then
// checks the run log and the files on the temporary drive C. The tests differ mainly in the
// destination and in the answers they script.
class SetupTest : public varno_test::DriveCTest {
protected:
    // WINDOWS/SYSTEM has to exist beforehand, because the installer refuses Windows directories
    // that are missing. No destination is created here, so a test that names a new one must also
    // answer the creation question.
    void SetUp() override {
        std::filesystem::create_directories(Host("WINDOWS/SYSTEM"));
        // A small source: each file holds its own name; one keeps an old time stamp.
        for (const ShippedFile& file : kShipped) Write(std::string("SRC/") + file.source, file.source);
        // Access time, then modification time. The seconds are even, so the stamp can also be held
        // exactly in the two-second steps of DOS file times.
        struct timeval times[2] = {{981173106, 0}, {981173106, 0}};  // 3 February 2001
        utimes(Host("SRC/README.1ST").c_str(), times);
    }

    // Follows from the XDG_DATA_HOME that RunSetup sets; the two paths must change together.
    std::string MenuDirectory() const { return drives_.Root() + "/xdg/applications"; }

    // Runs SETUP.EXE with the about box closed, then `script`.
    FrontEndRun RunSetup(std::vector<std::string> script, varno_test::EnvironmentChanges changes = {}) {
        // The about box opens before anything else, so its click has to come ahead of the caller's
        // lines.
        script.insert(script.begin(), "click ABOUTBOX 1");
        // Keeps the menu entry inside the temporary directory instead of the menu of the user
        // running the tests. emplace adds a variable only if the caller has not set it already.
        changes.emplace("XDG_DATA_HOME", drives_.Root() + "/xdg");
        changes.emplace("VARNOWIN", std::nullopt);
        return varno_test::RunHeadlessProgram(varno_test::DistDirectory() + "/SETUP.EXE", {}, script,
                                              drives_.Root() + "/scratch", changes);
    }

    // Start Install with the given source and destination, the Windows directories as proposed.
    static std::vector<std::string> Install(const std::string& source, const std::string& destination,
                                            std::vector<std::string> answers) {
        // Only builds the script, for RunSetup to play. The paths must be set before button 1 is
        // clicked, and `answers` follows in the order the dialogs appear: the creation question if
        // the destination is missing, WINDIR, then the boxes of the copy.
        std::vector<std::string> script = {"menu 1"};
        // An empty source leaves field 1100 as the installer proposes it.
        if (!source.empty()) script.push_back("set INSTALL 1100 " + source);
        script.push_back("set INSTALL 1101 " + destination);
        script.push_back("click INSTALL 1");
        for (std::string& answer : answers) script.push_back(std::move(answer));
        return script;
    }
};

TEST_F(SetupTest, FreshInstallCopiesTheDistributionAndTheInstalledFrontEndStarts) {
    // The source field is left alone, so the files come from the directory the installer itself
    // proposes. The answers are: create C:\VARNOWIN, accept the Windows directories, create the
    // group.
    auto run = RunSetup({"menu 1", "click INSTALL 1", "answer YES", "click WINDIR 1", "answer YES"});
    // The line breaks inside the expected text make this a check of order as well: the window, the
    // about box and its first control must follow one another directly.
    EXPECT_TRUE(run.Logged("window \"OBLT Setup Utility v1.00\"\ndialog ABOUTBOX \"About\"\ncontrol 1100 static "
                           "\"OBLT Setup Utility v1.00\""));
    EXPECT_TRUE(run.Logged("control 1101 edit \"C:\\VARNOWIN\\\""));
    EXPECT_TRUE(run.Logged("box \"Create Directory?\" question YESNO \"The destination directory C:\\VARNOWIN does "
                           "not exist.  Create it?\""));
    EXPECT_TRUE(run.Logged("dialog STATUS \"Please Wait!\""));
    EXPECT_TRUE(run.Logged("control 1101 static \"C:\\WINDOWS\\SYSTEM\\BWCC.DLL\""));
    EXPECT_TRUE(run.Logged("box \"Confirm\" question YESNO \"Create a Program Manager group and icon now?\""));
    EXPECT_TRUE(run.Logged(kDone)) << run.log;
    std::string dist = varno_test::DistDirectory();
    for (const ShippedFile& file : kShipped) {
        ASSERT_TRUE(Exists(file.target)) << file.target;
        EXPECT_EQ(Read(file.target), ReadHostFile(dist + "/" + file.source)) << file.target;
    }

    // The menu entry starts the front end in its home directory.
    std::string entry = ReadHostFile(MenuDirectory() + "/Varno-Pro-For-Windows/VARNOWIN.desktop");
    // The menu entry is read by the host desktop, so it has to hold host paths, not DOS ones.
    std::string home = Host("VARNOWIN");
    EXPECT_NE(entry.find("Exec=\"" + home + "/VARNOWIN.EXE\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Path=" + home + "\n"), std::string::npos) << entry;

    // Runs the copy just installed, not the one in the distribution, so it shows that the
    // installed set is enough to start from.
    auto frontEnd = varno_test::RunHeadlessProgram(Host("VARNOWIN/VARNOWIN.EXE"), {},
                                                   {"click ABOUTBOX 1", "close", "answer YES"},
                                                   drives_.Root() + "/frontend", {{"VARNOWIN", std::nullopt}});
    EXPECT_EQ(frontEnd.exitCode, 0) << frontEnd.standardError;
    EXPECT_TRUE(frontEnd.Logged("window \"Varno Pro For Windows\"")) << frontEnd.log;
}

TEST_F(SetupTest, DestinationIsTakenAsADirectoryHoweverItIsTyped) {
    struct Case {
        const char* typed;
        const char* lands;           // the host directory the files land in
        std::vector<std::string> answers;  // to the creation question
    };
    // Only the first case finds its directory in place, which is why it alone has no answer to the
    // creation question.
    std::filesystem::create_directories(Host("APP"));
    const Case cases[] = {
        {"C:\\APP", "APP", {}},                              // existing, no trailing backslash
        {"C:\\NEW\\DEEP\\HOME\\", "NEW/DEEP/HOME", {"answer YES"}},  // every missing level made
        {"REL", "REL", {"answer YES"}},                      // relative to the current directory
    };
    for (const Case& c : cases) {
        std::vector<std::string> answers = c.answers;
        // Common to all cases: accept the Windows directories, decline the group.
        answers.insert(answers.end(), {"click WINDIR 1", "answer NO"});
        auto run = RunSetup(Install("C:\\SRC\\", c.typed, answers));
        EXPECT_TRUE(run.Logged(kDone)) << c.typed << "\n" << run.log;
        EXPECT_EQ(Read(std::string(c.lands) + "/VARNOPRC.REV"), "VARNOPRC.REV") << c.typed;
        // The content names the adapters subdirectory, the target does not: the file was taken
        // from there and put directly into the destination.
        EXPECT_EQ(Read(std::string(c.lands) + "/PKZIP.EXE"), "adapters/PKZIP.EXE") << c.typed;
    }
}

TEST_F(SetupTest, RefusedDirectoryCreationKeepsTheInstallDialogOpen) {
    // The NO returns to INSTALL, where a second destination is typed and accepted. OTHER is
    // created before WINDIR appears, so it remains although WINDIR is then cancelled.
    auto run = RunSetup(Install("C:\\SRC\\", "C:\\NOPE", {"answer NO", "set INSTALL 1101 C:\\OTHER", "click INSTALL 1",
                                                          "answer YES", "click WINDIR 2"}));
    EXPECT_FALSE(Exists("NOPE"));
    EXPECT_TRUE(Exists("OTHER"));
    // WINDIR cancelled: INSTALL stays open, then the script ends it and nothing is copied.
    EXPECT_TRUE(run.Logged("result WINDIR CANCEL\nresult INSTALL CANCEL\n")) << run.log;
    EXPECT_FALSE(Exists("OTHER/VARNOPRC.EXE"));
    EXPECT_FALSE(run.Logged("dialog STATUS"));
}

TEST_F(SetupTest, APathLongerThanItsFieldIsRefusedNotCut) {
    // 3 + 130 = 133 characters, five more than the field holds. The box must quote the path in
    // full, which a shortened copy could not do.
    std::string tooLong = "C:\\" + std::string(130, 'A');
    auto run = RunSetup(Install("C:\\SRC\\", tooLong, {}));
    EXPECT_TRUE(run.Logged("box \"Error!\" exclamation OK \"The path " + tooLong +
                           " is longer than the 128 characters this field holds.\"\nresult box OK\nresult INSTALL "
                           "CANCEL"))
        << run.log;
    // The refusal comes before the creation question, so no directory with a shortened name can be
    // offered.
    EXPECT_FALSE(run.Logged("Create it?"));
}

TEST_F(SetupTest, MissingWindowsDirectoriesKeepTheirDialogOpen) {
    struct Case {
        const char* windows;
        const char* system;
        const char* missing;
    };
    // One case for each field. The second is typed with a trailing backslash, yet the message
    // names the directory without it.
    const Case cases[] = {
        {"C:\\NOWIN", "C:\\WINDOWS\\SYSTEM", "C:\\NOWIN"},
        {"C:\\WINDOWS\\", "C:\\WINDOWS\\NOSYS\\", "C:\\WINDOWS\\NOSYS"},
    };
    for (const Case& c : cases) {
        auto run = RunSetup({"menu 1", "set INSTALL 1100 C:\\SRC\\", "set INSTALL 1101 C:\\SRC2", "click INSTALL 1",
                             "answer YES", std::string("set WINDIR 1100 ") + c.windows,
                             std::string("set WINDIR 1101 ") + c.system, "click WINDIR 1", "answer OK"});
        EXPECT_TRUE(run.Logged(std::string("box \"Error!\" stop OK \"The directory ") + c.missing +
                               " does not exist.\"\nresult box OK\nresult WINDIR CANCEL"))
            << run.log;
        EXPECT_FALSE(Exists("SRC2/VARNOPRC.EXE"));
    }
}

TEST_F(SetupTest, TheWindowsDirectoriesProposedFollowTheDosVersion) {
    struct Case {
        const char* version;
        const char* windows;
        const char* system;
    };
    // OS2 does not exist on the test drive, so the second proposal can only follow from the
    // version, not from a look at the disk.
    const Case cases[] = {
        {"6.22", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\"},
        {"20.30", "C:\\OS2\\MDOS\\WINOS2\\", "C:\\OS2\\MDOS\\WINOS2\\SYSTEM\\"},
    };
    for (const Case& c : cases) {
        auto run = RunSetup(Install("C:\\SRC\\", "C:\\SRC2", {"answer YES"}), {{"VARNO_DOS_VERSION", c.version}});
        EXPECT_TRUE(run.Logged(std::string("dialog WINDIR \"Windows Directory\"\ncontrol -1 static \"Enter the path to "
                                           "your Windows directory.\"\ncontrol 1100 edit \"") +
                               c.windows + "\"\ncontrol -1 static \"Enter the path to your Windows System "
                                           "directory.\"\ncontrol 1101 edit \"" + c.system + "\""))
            << c.version << "\n" << run.log;
    }
}

TEST_F(SetupTest, ExistingSettingsFileIsReplacedOnlyOnYes) {
    struct Case {
        const char* answer;
        const char* settings;  // VARNOWIN.INI afterwards
    };
    const Case cases[] = {{"answer NO", "OLD SETTINGS"}, {"answer YES", "VARNOWIN.INI"}};
    for (const Case& c : cases) {
        // Written anew for each case, since a YES replaces it. It also creates HOME, so the script
        // needs no answer to a creation question.
        Write("HOME/VARNOWIN.INI", "OLD SETTINGS");
        auto run = RunSetup(Install("C:\\SRC\\", "C:\\HOME\\", {"click WINDIR 1", c.answer, "answer NO"}));
        EXPECT_TRUE(run.Logged("box \"Warning!\" question YESNO \"The file C:\\HOME\\VARNOWIN.INI already exists.  "
                               "Overwrite it?  (We recommend no.)\""))
            << run.log;
        EXPECT_EQ(Read("HOME/VARNOWIN.INI"), c.settings) << c.answer;
        EXPECT_EQ(Read("HOME/VARNOWIN.REV"), "VARNOWIN.REV");
        // Keeping the old settings is not a failure: the installation counts as completed with
        // either answer.
        EXPECT_TRUE(run.Logged(kDone)) << c.answer;
    }
}

TEST_F(SetupTest, SourceAsDestinationLeavesEveryFileAsItWas) {
    struct Case {
        const char* source;
        const char* destination;
        varno_test::EnvironmentChanges changes;
        const char* settingsAnswer;
        // Fourteen of the shipped files would land on themselves: eleven before VARNOWIN.INI, that
        // file, and two after it. With NO it is skipped before the comparison, which leaves 13.
        // The adapters come from a subdirectory and the two Windows files go elsewhere, so these
        // six raise no error.
        size_t sameFileErrors;
    };
    // D: is a second DOS name of C:\SRC: other names, one host directory.
    std::string twoNames = "C=" + drives_.Host('C') + ";D=" + Host("SRC");
    const Case cases[] = {
        {"C:\\SRC\\", "c:\\src", {}, "answer NO", 13},
        {"C:\\SRC\\", "c:\\Src\\", {}, "answer YES", 14},
        {"D:\\", "C:\\SRC", {{"VARNO_DRIVES", twoNames}}, "answer YES", 14},
    };
    for (const Case& c : cases) {
        // Eleven files before VARNOWIN.INI meet themselves; each error box takes an OK.
        std::vector<std::string> answers(12, "answer OK");
        // Twelve entries with the first replaced: one click for WINDIR, then eleven OKs, so that
        // the settings answer meets its own question.
        answers.front() = "click WINDIR 1";
        answers.push_back(c.settingsAnswer);
        auto run = RunSetup(Install(c.source, c.destination, answers), c.changes);
        EXPECT_EQ(Occurrences(run.log, kSameFile), c.sameFileErrors) << c.destination << "\n" << run.log;
        EXPECT_TRUE(run.Logged(kNotCompleted));
        // The group is offered only after a copy without errors.
        EXPECT_FALSE(run.Logged("Create a Program Manager group"));
        // A file opened for writing onto itself would be emptied before it was read; the contents
        // show that this did not happen.
        for (const ShippedFile& file : kShipped) EXPECT_EQ(Read(std::string("SRC/") + file.source), file.source);
        EXPECT_EQ(Read("WINDOWS/SYSTEM/BWCC.DLL"), "BWCC.DLL");
        EXPECT_EQ(Read("WINDOWS/VARNOPRC.PIF"), "VARNOPRC.PIF");
    }
}

TEST_F(SetupTest, FailedCopiesAreReportedAndLeaveTheOldTargets) {
    // Two separate failures: a target that is write-protected and a source that is gone. HOME
    // exists through this write, so WINDIR is the only dialog to answer.
    Write("HOME/VARNOPRC.REV", "OLD REVISIONS");
    chmod(Host("HOME/VARNOPRC.REV").c_str(), 0444);
    std::filesystem::remove(Host("SRC/TRIPLE.HOW"));
    auto run = RunSetup(Install("C:\\SRC\\", "C:\\HOME", {"click WINDIR 1"}));
    EXPECT_TRUE(run.Logged("box \"Error!\" exclamation OK \"Could not open the source file!\"")) << run.log;
    EXPECT_TRUE(run.Logged("box \"Error!\" exclamation OK \"Could not create the target file!\""));
    EXPECT_TRUE(run.Logged(kNotCompleted));
    EXPECT_EQ(Read("HOME/VARNOPRC.REV"), "OLD REVISIONS");
    EXPECT_FALSE(Exists("HOME/TRIPLE.HOW"));
    EXPECT_EQ(Read("HOME/VARNOWIN.REV"), "VARNOWIN.REV");  // the files after a failure still follow
    for (const auto& entry : std::filesystem::directory_iterator(Host("HOME")))
        EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();  // no temporary copy left behind
}

TEST_F(SetupTest, CopiesKeepTheSourceDateAndTime) {
    // README.1ST carries the stamp from 2001 set in SetUp. With a fresh source, a copy stamped
    // with the current time could pass unnoticed.
    RunSetup(Install("C:\\SRC\\", "C:\\HOME", {"answer YES", "click WINDIR 1", "answer NO"}));
    struct stat source {}, target {};
    ASSERT_EQ(stat(Host("SRC/README.1ST").c_str(), &source), 0);
    ASSERT_EQ(stat(Host("HOME/README.1ST").c_str(), &target), 0);
    EXPECT_EQ(target.st_mtime, source.st_mtime);
}

TEST_F(SetupTest, WithoutAWritableMenuTheGroupFailsAfterTheFilesAreInstalled) {
    // A regular file now stands where the menu's parent directory should be, so no directory can
    // be created below it, whatever rights the test runs with.
    WriteHostFile(drives_.Root() + "/xdg", "not a directory");
    auto run = RunSetup(Install("C:\\SRC\\", "C:\\HOME", {"answer YES", "click WINDIR 1", "answer YES"}));
    // The whole sequence is matched at once: both link errors, each confirmed, then the closing
    // box, which must say that the files themselves were installed.
    EXPECT_TRUE(run.Logged("box \"Error\" exclamation OK \"Cannot establish DDE link to Program Manager.\"\n"
                           "result box OK\n"
                           "box \"Error\" exclamation OK \"Program Manager DDE execute failed.\"\n"
                           "result box OK\n"
                           "box \"Error!\" exclamation OK \"The program files were installed successfully, but "
                           "Setup could not create a group and/or item within Program Manager.\""))
        << run.log;
    EXPECT_EQ(Read("HOME/VARNOWIN.EXE"), "VARNOWIN.EXE");
}

}  // namespace
