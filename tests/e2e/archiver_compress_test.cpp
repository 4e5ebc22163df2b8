// The outside archivers' compress runs, with the fixture archiver installed as ARJ.EXE, LHA.EXE,
// PKZIP.EXE and PKUNZIP.EXE in the home directory: every command line and the directory it
// runs in, byte for byte; the compress marker gone on every way out; the floppy rules; and
// PKZIP's update mode with files added, changed and deleted.
//
// Each test is one launch of a Windows program (a DECOMPRESS run, the test changing the tree as
// the program would, a COMPRESS run); the fixture logs every archiver run of the COMPRESS run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "tests/e2e/processor_run.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::EnvironmentChanges;
using varno_test::ProcessorRun;

constexpr char kProgram[] =
    "Varno Professional For Windows - Varno Information File\r\n"
    "VIFVersion=2.02\r\n"
    "ProgramDrive=C:\r\n"
    "ProgramDirectory=\\APP\r\n"
    "ProgramName=Prog.exe\r\n"
    "ApplicationType=WINDOWS\r\n"
    "CompressedFileName=APP\r\n";

// An archive in the fixture's own format: members in order, a directory's name ending in '/'.
using Members = std::vector<std::pair<std::string, std::string>>;

std::string FixtureArchive(const Members& members) {
    std::string text = "VARNO FIXTURE ARCHIVE\n";
    for (const auto& [name, content] : members) {
        if (name.back() == '/') {
            text += "D " + name + "\n";
        } else {
            text += "F " + std::to_string(content.size()) + " " + name + "\n" + content + "\n";
        }
    }
    return text;
}

Members ReadFixtureArchive(const std::string& text) {
    Members members;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.rfind("D ", 0) == 0) {
            members.emplace_back(line.substr(2), "");
            continue;
        }
        const size_t blank = line.find(' ', 2);
        std::string content(std::stoul(line.substr(2, blank - 2)), '\0');
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        in.get();
        members.emplace_back(line.substr(blank + 1), content);
    }
    return members;
}

// The program as it lies loose before its first compression.
const Members kProgramFiles = {
    {"Prog.exe", "program image"}, {"README", "read me\n"}, {"data/", ""}, {"data/Records.DAT", "records"}};

class ArchiverCompressTest : public ::testing::Test {
public:
    void SetUp() override {
        fs::current_path(drives_.Host('C'));
        fs::create_directories(Host("V"));
        fs::create_directories(Host("APP"));
        scratch_ = drives_.Root() + "/scratch";
        fs::create_directories(scratch_);
        log_ = scratch_ + "/archivers.log";
        for (const char* tool : {"ARJ.EXE", "LHA.EXE", "PKZIP.EXE", "PKUNZIP.EXE"}) InstallArchiver(tool);
        UseSettings("", "");
        for (const auto& [name, content] : kProgramFiles) Put(name, content);
    }

    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }
    std::string App(const std::string& relative) const { return Host("APP/" + relative); }

    void InstallArchiver(const std::string& tool) {
        fs::copy_file(std::string(std::getenv("VARNO_BIN_DIR")) + "/fixture_archiver", Host("V/" + tool),
                      fs::copy_options::overwrite_existing);
    }

    // The program information file (`program` lines after the common ones) and VARNOWIN.INI
    // (`options` lines in its [OPTIONS] section).
    void UseSettings(const std::string& program, const std::string& options) {
        varno_test::WriteHostFile(Host("V/APP.VPF"), std::string(kProgram) + program);
        varno_test::WriteHostFile(Host("V/VARNOWIN.INI"), "INIVersion=2.02\r\n[OPTIONS]\r\n" + options);
    }

    void Put(const std::string& name, const std::string& content) {
        if (name.back() == '/') {
            fs::create_directories(App(name));
            return;
        }
        fs::create_directories(fs::path(App(name)).parent_path());
        varno_test::WriteHostFile(App(name), content);
    }

    ProcessorRun Run(const std::string& mode, EnvironmentChanges environment) {
        environment["VARNO_FIXTURE_LOG"] = log_;
        return varno_test::RunVarnoProcessor({mode, "C:\\V\\", "APP.VPF", "S.VSF", "I.IID"}, environment, scratch_);
    }

    // One launch: the hand-off files, DECOMPRESS, the program's changes, COMPRESS with the given
    // keys and fixture exit codes. The log then holds the COMPRESS run's archiver runs only.
    void Launch(const std::function<void()>& program, const std::string& keys = "",
                const std::string& fixtureExit = "") {
        for (const char* name : {"V/S.VSF", "V/I.IID"}) varno_test::WriteHostFile(Host(name), "");
        decompress_ = Run("DECOMPRESS", {});
        ASSERT_EQ(decompress_.exitCode, 0) << decompress_.screenLog;
        ASSERT_FALSE(decompress_.Shows(" Error! ")) << decompress_.screenLog;
        program();
        fs::remove(log_);
        EnvironmentChanges environment;
        if (!keys.empty()) environment["VARNO_KEYS"] = keys;
        if (!fixtureExit.empty()) environment["VARNO_FIXTURE_EXIT"] = fixtureExit;
        compress_ = Run("COMPRESS", environment);
        ASSERT_EQ(compress_.exitCode, 0) << compress_.screenLog;
    }

    // The archiver runs of the COMPRESS run, one a line: tool, directory, arguments, TAB between.
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        std::istringstream in(fs::exists(log_) ? varno_test::ReadHostFile(log_) : "");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // A launch of a program kept in `archived` (a ZIP archive in the program directory, kept
    // on disk after extraction in update mode), with `program`'s changes to the tree.
    void LaunchFromArchive(const Members& archived, const std::function<void()>& program) {
        fs::remove_all(Host("APP"));
        fs::create_directories(Host("APP"));
        varno_test::WriteHostFile(App("APP.ZIP"), FixtureArchive(archived));
        Launch(program);
    }

    Members ArchivedNow() const { return ReadFixtureArchive(varno_test::ReadHostFile(App("APP.ZIP"))); }

    std::string SignalText() const { return varno_test::ReadHostFile(Host("V/S.VSF")); }

    // Files the run must not leave in the home directory.
    std::vector<std::string> LeftInHome() const {
        std::vector<std::string> left;
        for (const char* name : {"APP.CSF", "APP.OFL", "APP.NFL", "APP.DFL"}) {
            if (fs::exists(Host(std::string("V/") + name))) left.push_back(name);
        }
        return left;
    }

    varno_test::TempDrives drives_{"CA"};
    std::string scratch_;
    std::string log_;
    ProcessorRun decompress_;
    ProcessorRun compress_;
};

// Every compressor's command lines and directories, with the archive made and the loose files
// moved into it.
TEST_F(ArchiverCompressTest, CommandLinesAndDirectoriesOfEachCompressor) {
    struct Case {
        std::string program;
        std::string options;
        std::string archive;  // host path, relative to drive C
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"CompressionType=ARJ\r\n", "", "APP/APP.ARJ",
         {"ARJ.EXE\tC:\\APP\tm\t-r\t-jf\t-js\tC:\\APP\\APP.ARJ\t*.*"}},
        {"CompressionType=ARJ\r\nTestTemporaryArchive=YES\r\nTestArchiveIntegrity=YES\r\n"
         "CompressionOptions=jm\r\nARJCompressionOptions=a1\r\n",
         "", "APP/APP.ARJ",
         {"ARJ.EXE\tC:\\APP\tm\t-r\t-jf\t-js\t-jt\t-jm\t-a1\tC:\\APP\\APP.ARJ\t*.*",
          "ARJ.EXE\tC:\\APP\tt\tC:\\APP\\APP.ARJ"}},
        {"CompressionType=LHA\r\nTestArchiveIntegrity=YES\r\nCompressionOptions=a\r\nLHACompressionOptions=o\r\n"
         "CompressedFileDrive=C:\r\nCompressedFileDirectory=\\ARC\r\n",
         "", "ARC/APP.LZH",
         {"LHA.EXE\tC:\\APP\tm\t/r2x1z2\t/a\t/o\tC:\\ARC\\APP.LZH\t*.*",
          "LHA.EXE\tC:\\ARC\tt\tC:\\ARC\\APP.LZH"}},
        {"CompressionType=ZIP\r\n", "", "APP/APP.ZIP",
         {"PKZIP.EXE\tC:\\APP\t-m\t-rp\tC:\\APP\\APP.ZIP\t*.*"}},
        {"CompressionType=ZIP\r\nTestArchiveIntegrity=YES\r\nCompressionOptions=ex\r\nZIPCompressionOptions=whs\r\n"
         "CompressedFileDrive=C:\r\nCompressedFileDirectory=\\ARC\r\n",
         "SubdirectoryDeletion=NO\r\n", "ARC/APP.ZIP",
         {"PKZIP.EXE\tC:\\APP\t-m-\t-rp\t-ex\t-whs\tC:\\ARC\\APP.ZIP\t*.*",
          "PKUNZIP.EXE\tC:\\ARC\t-t\tC:\\ARC\\APP.ZIP"}},
        // UseCrush names no compressor of its own: the archiver compresses as without it.
        {"CompressionType=ZIP\r\nUseCrush=YES\r\n", "CrushPath=C:\\CRUSH\\\r\n", "APP/APP.ZIP",
         {"PKZIP.EXE\tC:\\APP\t-m\t-rp\tC:\\APP\\APP.ZIP\t*.*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + c.options);
        fs::create_directories(Host("ARC"));
        UseSettings(c.program, c.options);
        Launch([] {});
        EXPECT_EQ(Logged(), c.expected) << compress_.screenLog;
        EXPECT_FALSE(compress_.Shows(" Error! ")) << compress_.screenLog;
        ASSERT_TRUE(fs::exists(Host(c.archive)));
        EXPECT_EQ(ReadFixtureArchive(varno_test::ReadHostFile(Host(c.archive))), kProgramFiles);
        EXPECT_FALSE(fs::exists(App("Prog.exe")));
        EXPECT_EQ(SignalText().find("ERROR"), std::string::npos) << SignalText();
        // The next case starts from the loose program again.
        fs::remove(Host(c.archive));
        for (const auto& [name, content] : kProgramFiles) Put(name, content);
    }
}

// A floppy archive: the first-diskette question, the spanning switch of the format with the
// verify letter joined to it, never "-u", no integrity test, and the archive's attributes
// left alone.
TEST_F(ArchiverCompressTest, FloppyArchiveSpanningSwitchesWithVerify) {
    struct Case {
        std::string program;
        std::string expectedOptions;
    };
    const Case cases[] = {
        {"FloppyFormat=QUICK\r\nFloppyDosVerify=YES\r\nUpdateOption=YES\r\nTestArchiveIntegrity=YES\r\n", "-&fv"},
        {"FloppyFormat=ERASE\r\nFloppyDosVerify=YES\r\nZIPCompressionOptions=ex\r\n", "-ex\t-&wv"},
        {"FloppyFormat=LDFULL\r\nFloppyDosVerify=NO\r\n", "-&ul"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        UseSettings("CompressionType=ZIP\r\nCompressedFileDrive=A:\r\nCompressedFileDirectory=\\\r\n" + c.program, "");
        Launch([] {}, "Y");
        EXPECT_EQ(Logged(), std::vector<std::string>{"PKZIP.EXE\tC:\\APP\t-m\t-rp\t" + c.expectedOptions +
                                                     "\tA:\\APP.ZIP\t*.*"})
            << compress_.screenLog;
        EXPECT_TRUE(fs::exists(drives_.Host('A') + "/APP.ZIP"));
        fs::remove(drives_.Host('A') + "/APP.ZIP");
        for (const auto& [name, content] : kProgramFiles) Put(name, content);
    }
}

// Every way a compress run ends leaves no compress marker behind, with the result line and the
// message of the way it ended; nothing is lost on a failure.
TEST_F(ArchiverCompressTest, CompressMarkerGoneOnEveryWayOut) {
    struct Case {
        std::string name;
        std::string program;
        std::string keys;
        std::string fixtureExit;
        std::string removedTool;
        std::string signal;
        std::string shown;
        bool moved = false;  // the compress run itself went through
    };
    const Case cases[] = {
        {"compressed", "CompressionType=ARJ\r\n", "", "", "", "", "", true},
        {"question declined", "CompressionType=ZIP\r\nQueryOption=YES\r\n", "N", "", "", "", ""},
        {"ARJ in update mode", "CompressionType=ARJ\r\nUpdateOption=YES\r\n", "", "", "", "Error=ERROR\r\n",
         "Update mode is only supported for PKZIP / PKUNZIP."},
        {"LHA missing", "CompressionType=LHA\r\n", "", "", "LHA.EXE", "Error=ERROR\r\n",
         "LHA.EXE could not be found in any of the following areas:"},
        {"ARJ compress fails", "CompressionType=ARJ\r\n", "", "m=2!", "", "ExitCodeError=ERROR\r\n",
         "Error #2 = \"Fatal Error\""},
        {"PKZIP compress fails", "CompressionType=ZIP\r\n", "", "m=7!", "", "ExitCodeError=ERROR\r\n",
         "Error #4 - 11 = \"Insufficient Memory\""},
        // Found, but it cannot be started: a file that is not a program.
        {"ARJ cannot be started", "CompressionType=ARJ\r\n", "", "", "", "ExecError=ERROR\r\n", "DOS has reported an error #"},
        {"PKUNZIP missing for the test", "CompressionType=ZIP\r\nTestArchiveIntegrity=YES\r\n", "", "",
         "PKUNZIP.EXE", "Error=ERROR\r\n", "PKUNZIP.EXE could not be found in any of the following areas:", true},
        {"test fails, no question", "CompressionType=ZIP\r\nTestArchiveIntegrity=YES\r\n", "", "t=11", "",
         "ExitCodeError=ERROR\r\n", "Error #11 = \"No Files Found to Extract/View etc.\"", true},
        {"LHA test fails", "CompressionType=LHA\r\nTestArchiveIntegrity=YES\r\n", "", "t=3", "",
         "ExitCodeError=ERROR\r\n", "Error #3 = \"Failed to Write Temporary Files in the Archive.\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(c.program, "NetworkMultitasker=YES\r\n");
        if (!c.removedTool.empty()) fs::remove(Host("V/" + c.removedTool));
        if (c.name == "ARJ cannot be started") varno_test::WriteHostFile(Host("V/ARJ.EXE"), "not a program");
        Launch([] {}, c.keys, c.fixtureExit);
        EXPECT_EQ(LeftInHome(), std::vector<std::string>{});
        EXPECT_EQ(SignalText().find("ERROR"), SignalText().rfind("ERROR"));  // one result line at most
        EXPECT_NE(SignalText().find(c.signal), std::string::npos) << SignalText();
        if (c.signal.empty()) {
            EXPECT_EQ(SignalText().find("ERROR"), std::string::npos) << SignalText();
        } else {
            EXPECT_TRUE(compress_.Shows(c.shown)) << compress_.screenLog;
        }
        EXPECT_FALSE(compress_.Shows("PKUNZIP.EXE has reported an error #1 or an error #11.")) << compress_.screenLog;
        EXPECT_EQ(fs::exists(App("README")), !c.moved);
        // The next case starts from the loose program again, every archiver installed.
        for (const char* archive : {"APP/APP.ARJ", "APP/APP.LZH", "APP/APP.ZIP"}) fs::remove(Host(archive));
        for (const auto& [name, content] : kProgramFiles) Put(name, content);
        for (const char* tool : {"ARJ.EXE", "LHA.EXE", "PKZIP.EXE", "PKUNZIP.EXE"}) InstallArchiver(tool);
        fs::remove(Host("V/APP.CSF"));
    }
}

// Update mode with PKZIP: the archive was extracted and stays; the program adds, changes and
// deletes files. PKUNZIP lists the old members, PKZIP the files now there, the members of the
// deleted files are deleted, and PKZIP brings the rest up to date with "-u".
TEST_F(ArchiverCompressTest, UpdateModeDeletesTheMembersOfDeletedFiles) {
    const std::string oldList = "PKUNZIP.EXE\tC:\\APP\tC:\\APP\\APP.ZIP\t-@C:\\V\\APP.OFL";
    const std::string newList = "PKZIP.EXE\tC:\\APP\tC:\\APP\\APP.ZIP\t-@C:\\V\\APP.NFL\t-rp\t*.*";
    const std::string remove = "PKZIP.EXE\tC:\\APP\tC:\\APP\\APP.ZIP\t-d\t@C:\\V\\APP.DFL";
    const std::string update = "PKZIP.EXE\tC:\\APP\t-m\t-rp\t-u\tC:\\APP\\APP.ZIP\t*.*";
    const Members archived = {{"Prog.exe", "program image"}, {"README", "read me\n"}, {"data/", ""},
                              {"data/Old.DAT", "old"}, {"data/Records.DAT", "records"}};
    struct Case {
        std::string name;
        std::function<void(ArchiverCompressTest&)> program;
        std::vector<std::string> expectedRuns;
        Members expectedArchive;
    };
    const Case cases[] = {
        {"nothing changed", [](ArchiverCompressTest&) {}, {oldList, newList, update}, archived},
        {"a file added and one changed",
         [](ArchiverCompressTest& t) {
             t.Put("New.TXT", "new");
             t.Put("README", "changed\n");
         },
         {oldList, newList, update},
         {{"Prog.exe", "program image"}, {"README", "changed\n"}, {"data/", ""}, {"data/Old.DAT", "old"},
          {"data/Records.DAT", "records"}, {"New.TXT", "new"}}},
        {"a file deleted",
         [](ArchiverCompressTest& t) { fs::remove(t.App("data/Old.DAT")); },
         {oldList, newList, remove, update},
         {{"Prog.exe", "program image"}, {"README", "read me\n"}, {"data/", ""}, {"data/Records.DAT", "records"}}},
        {"a file deleted after an extraction that was not whole",
         [](ArchiverCompressTest& t) {
             fs::remove(t.App("data/Old.DAT"));
             varno_test::WriteHostFile(t.Host("V/APP.SKM"), "");
         },
         {update}, archived},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings("CompressionType=ZIP\r\nUpdateOption=YES\r\n", "");
        LaunchFromArchive(archived, [&] { c.program(*this); });
        EXPECT_EQ(Logged(), c.expectedRuns) << compress_.screenLog;
        EXPECT_FALSE(compress_.Shows(" Error! ")) << compress_.screenLog;
        EXPECT_EQ(ArchivedNow(), c.expectedArchive);
        EXPECT_EQ(LeftInHome(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(Host("V/APP.SKM")));  // the new archive holds everything again
    }
}

// The old-file list is limited by the selection lists the launch's extraction used, as the
// signal file names them, not by the settings as they read now: an administrator who changes
// the selection meanwhile must not make members that were never extracted look deleted.
TEST_F(ArchiverCompressTest, OldFileListFollowsTheRecordedSelectionNotTheSettingsReadAgain) {
    const Members archived = {{"Prog.exe", "program image"}, {"README", "read me\n"}};
    const std::string update = "CompressionType=ZIP\r\nUpdateOption=YES\r\n";
    const std::string selective = update + "SelectiveExtraction=YES\r\nExtractFile=Prog.exe\r\n";
    const std::string oldList = "PKUNZIP.EXE\tC:\\APP\tC:\\APP\\APP.ZIP\t-@C:\\V\\APP.OFL";
    struct Case {
        std::string name;
        std::string atDecompression;
        std::string atCompression;
        bool listLimited;
    };
    const Case cases[] = {
        {"selection turned on meanwhile", update, selective, false},
        {"selection turned off meanwhile", selective, update, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(c.atDecompression, "");
        LaunchFromArchive(archived, [&] { UseSettings(c.atCompression, ""); });
        ASSERT_FALSE(Logged().empty()) << compress_.screenLog;
        const std::string listRun = Logged()[0];
        EXPECT_EQ(listRun.substr(0, oldList.size()), oldList);
        if (c.listLimited) {
            EXPECT_EQ(listRun.substr(oldList.size(), 7), "\t@C:\\V\\") << listRun;
            EXPECT_EQ(listRun.substr(listRun.size() - 4), ".SXF") << listRun;
        } else {
            EXPECT_EQ(listRun, oldList);
        }
        EXPECT_FALSE(compress_.Shows(" Error! ")) << compress_.screenLog;
        EXPECT_EQ(ArchivedNow(), archived);
    }
}

}  // namespace
