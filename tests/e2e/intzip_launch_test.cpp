// A program managed with the built-in ZIP engine, launched again and again the way the front
// end launches a Windows program: a DECOMPRESS run, the program (here: the test changing the
// tree as a program would), and a COMPRESS run. After every launch the archive holds, byte for
// byte and mode for mode, what the program left, Info-ZIP's unzip accepts it, and no loose
// file whose content the archive does not hold is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <tuple>

#include "platform/dos/dos.h"
#include "tests/e2e/processor_run.h"
#include "tests/support/drive_files.h"
#include "tests/support/settings_text.h"

namespace {

namespace fs = std::filesystem;
using varno_test::EnvironmentChanges;
using varno_test::ProcessorRun;

const std::string kIni = varno_test::GlobalSettingsText({"NetworkMultitasker=NO"});
const std::string kProgram = varno_test::ProgramInformationText(
    {"ProgramDrive=C:", "ProgramDirectory=\\APP", "ProgramName=Prog.exe", "ApplicationType=WINDOWS",
     "CompressedFileName=APP", "CompressionType=INTZIP"});

using varno_test::FileTree;
using varno_test::PatternText;

class IntZipLaunchTest : public ::testing::Test, protected varno_test::DriveFiles {
protected:
    void SetUp() override {
        fs::create_directories(Host("V"));
        fs::create_directories(Host("APP"));
        Write("V/VARNOWIN.INI", kIni);
        UseProgramSettings("");
        scratch_ = drives_.Root() + "/scratch";
        fs::create_directories(scratch_);
        PlantProgram();
    }

    std::string App(const std::string& relative) const { return Host("APP/" + relative); }

    void UseProgramSettings(const std::string& extraLines) {
        Write("V/APP.VPF", kProgram + extraLines);
    }

    void Put(const std::string& relative, const std::string& content, unsigned mode = 0644) {
        Write("APP/" + relative, content);
        chmod(App(relative).c_str(), mode);
    }

    // Sets a file's modification time `seconds` away from now.
    void Touch(const std::string& relative, long seconds) {
        fs::last_write_time(App(relative), fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }

    // Data files in subdirectories, long mixed-case names, a file without extension, an empty
    // file and an executable.
    void PlantProgram() {
        Put("Prog.exe", "\x7f" "ELF program image " + PatternText(5000, 1), 0755);
        Put("README", "Read me first.\n");
        Put("Empty.cfg", "");
        Put("data/Records.DAT", PatternText(40000, 2));
        Put("data/Sub Dir/A Rather Long Mixed-Case Name.Settings", PatternText(3000, 3));
        Put("lib/Makefile", "all:\n");
        Put("lib/Makefile.am", "SUBDIRS = .\n");
        Put("NAME", "no extension\n");
        Put("NAME.TXT", "with extension\n");
    }

    FileTree Loose() const { return Tree("APP", "APP.ZIP"); }

    // What the archive holds, as Info-ZIP's unzip extracts it.
    FileTree Archived() { return varno_test::UnzippedTree(App("APP.ZIP"), scratch_ + "/unzipped"); }

    bool UnzipAccepts() {
        varno_test::ChildResult test = varno_test::RunChild({"unzip", "-tqq", App("APP.ZIP")});
        return test.exitCode == 0;
    }

    // A signal file and an instance file as the front end makes them for one launch of a user.
    void MakeHandOffFiles(const std::string& user = "") {
        for (const std::string& name : {"S" + user + ".VSF", "I" + user + ".IID"}) {
            WriteWithAttributes("V/" + name, "", dos::kAttrReadOnly | dos::kAttrHidden);
        }
    }

    ProcessorRun Run(const std::string& mode, const std::string& keys = "", EnvironmentChanges environment = {},
                     const std::string& user = "") {
        if (!keys.empty()) environment["VARNO_KEYS"] = keys;
        return varno_test::RunVarnoProcessor(
            {mode, "C:\\V\\", "APP.VPF", "S" + user + ".VSF", "I" + user + ".IID"}, environment, scratch_);
    }

    // One launch: DECOMPRESS, the program, COMPRESS. Both runs must end cleanly.
    void Launch(const std::function<void()>& program = [] {}, const std::string& keys = "") {
        MakeHandOffFiles();
        decompress_ = Run("DECOMPRESS", keys);
        ASSERT_EQ(decompress_.exitCode, 0) << decompress_.screenLog;
        ASSERT_FALSE(decompress_.Shows(" Error! ")) << decompress_.screenLog;
        afterDecompress_ = Loose();
        program();
        left_ = Loose();
        compress_ = Run("COMPRESS");
        ASSERT_EQ(compress_.exitCode, 0) << compress_.screenLog;
        ASSERT_FALSE(compress_.Shows(" Error! ")) << compress_.screenLog;
    }

    // The archive holds what the program left, unzip accepts it, and no loose file is left.
    void ExpectArchiveHoldsWhatTheProgramLeft() {
        EXPECT_EQ(Archived(), left_);
        EXPECT_TRUE(UnzipAccepts());
        EXPECT_EQ(Loose(), FileTree{});
    }

    std::string scratch_;
    ProcessorRun decompress_;
    ProcessorRun compress_;
    FileTree afterDecompress_;
    FileTree left_;
    std::string listFile_;
};

TEST_F(IntZipLaunchTest, FirstLaunchCompressesTheLooseTreeAndLaterLaunchesRoundTrip) {
    const FileTree original = Loose();
    Launch();
    ExpectArchiveHoldsWhatTheProgramLeft();
    EXPECT_EQ(left_, original);
    EXPECT_TRUE(compress_.Shows("Compressing program using Internal ZIP.  Please wait!"));
    EXPECT_TRUE(compress_.Shows("Percent Complete = 100%")) << compress_.screenLog;
    EXPECT_TRUE(compress_.Shows("Moving : C:\\APP\\lib\\Makefile.am")) << compress_.screenLog;
    EXPECT_TRUE(fs::is_directory(App("data/Sub Dir")));

    Launch([&] {
        EXPECT_FALSE(fs::exists(App("APP.ZIP")));  // extracted whole: the archive is gone
        Put("new/Added File.txt", "added by the program\n");
        Put("README", "Changed by the program.\n");
        fs::remove(App("data/Records.DAT"));
    });
    EXPECT_EQ(afterDecompress_, original);
    EXPECT_TRUE(decompress_.Shows("Decompressing program using Internal ZIP.  Do NOT interrupt!"));
    EXPECT_TRUE(decompress_.Shows("Inflating: data\\Records.DAT")) << decompress_.screenLog;
    ExpectArchiveHoldsWhatTheProgramLeft();

    Launch();
    EXPECT_EQ(afterDecompress_, left_);
    ExpectArchiveHoldsWhatTheProgramLeft();
}

TEST_F(IntZipLaunchTest, UpdateModeAddsChangesAndDeletesMembersByExactName) {
    UseProgramSettings("UpdateOption=YES\r\n");
    Launch();
    ExpectArchiveHoldsWhatTheProgramLeft();

    Launch([&] {
        EXPECT_TRUE(fs::exists(App("APP.ZIP")));
        EXPECT_EQ(Attributes("APP/APP.ZIP"), dos::kAttrReadOnly);
        Put("README", "Changed by the program.\n");
        Touch("README", 10);
        Put("new/Added File.txt", "added\n");
        // Names that a pattern would take for more than themselves.
        fs::remove(App("lib/Makefile"));
        fs::remove(App("NAME"));
    });
    ExpectArchiveHoldsWhatTheProgramLeft();
    EXPECT_EQ(Archived().count("lib/Makefile.am"), 1u);
    EXPECT_EQ(Archived().count("NAME.TXT"), 1u);
    for (const char* list : {"V/APP.OFL", "V/APP.NFL", "V/APP.DFL"}) EXPECT_FALSE(Exists(list)) << list;

    Launch();  // nothing changed: nothing deleted, nothing lost
    ExpectArchiveHoldsWhatTheProgramLeft();
}

TEST_F(IntZipLaunchTest, SelectiveRunKeepsTheArchiveAndNeverRemovesWhatItDoesNotHold) {
    UseProgramSettings("SelectiveExtraction=YES\r\nExtractFile=README\r\n");
    Launch();
    const FileTree first = Archived();

    Launch([&] {
        // The selection list the decompress wrote and named for the compress run.
        const std::string signal = Read("V/S.VSF");
        const size_t named = signal.find("SelectiveExtractionSignalFile=C:\\V\\");
        ASSERT_NE(named, std::string::npos) << signal;
        listFile_ = signal.substr(named + 35, 12);
        EXPECT_EQ(Read("V/" + listFile_), "README\r\n");
        Put("README", "Changed and newer.\n");
        Touch("README", 10);
        // Changed, but with a time stamp older than its member's: the refresh passes it by.
        Put("data/Records.DAT", "changed in place\n");
        Touch("data/Records.DAT", -100000);
    });
    EXPECT_EQ(afterDecompress_, first);  // the engine extracts every member
    EXPECT_TRUE(UnzipAccepts());
    const FileTree archived = Archived();
    EXPECT_EQ(archived.at("README"), left_.at("README"));
    EXPECT_EQ(archived.at("data/Records.DAT"), first.at("data/Records.DAT"));
    EXPECT_EQ(Loose(), (FileTree{{"data/Records.DAT", left_.at("data/Records.DAT")}}));
    EXPECT_FALSE(Exists("V/" + listFile_));  // the compress run ended the launch
}

TEST_F(IntZipLaunchTest, DuplicateFileQuestionReplacesOnlyOnYes) {
    Launch();
    struct Case {
        const char* keys;
        bool replaced;
    } cases[] = {{"N", false}, {"Esc", false}, {"Esc Y", true}, {"Y", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string archived = Archived().at("README").content;
        const std::string loose = std::string("a loose copy before ") + c.keys + "\n";
        Put("README", loose);
        Launch([] {}, c.keys);
        EXPECT_TRUE(decompress_.Shows(" Duplicate File Detected ")) << decompress_.screenLog;
        EXPECT_TRUE(decompress_.Shows("File exists on disk.  Extract anyway?"));
        EXPECT_TRUE(decompress_.Shows("On disk...      README"));
        EXPECT_EQ(afterDecompress_.at("README").content, c.replaced ? archived : loose);
        EXPECT_TRUE(UnzipAccepts());
    }
}

TEST_F(IntZipLaunchTest, DuplicateFileQuestionShowsANameBeyondAsciiOneCellACharacter) {
    // "Données-日本語-ファイル名😀.txt": 22 characters, so shown as ".." and its last 18.
    const std::string name =
        "Donn\xC3\xA9" "es-\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E-\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"
        "\xE5\x90\x8D\xF0\x9F\x98\x80.txt";
    Put(name, "archived\n");
    Launch();
    Put(name, "a loose copy\n");
    Launch([] {}, "N");
    // The name field is 20 cells wide, so the size column stands where it stands for any name.
    EXPECT_TRUE(decompress_.Shows("On disk...      ..\xC3\xA9" "es-???" "-??????.txt             13     "))
        << decompress_.screenLog;
    EXPECT_TRUE(decompress_.Shows("In archive...   ..\xC3\xA9" "es-???" "-??????.txt              9     "));
    EXPECT_EQ(afterDecompress_.at(name).content, "a loose copy\n");
}

// Rewrites the method of every member named `name` (local and central headers) to 99.
void MarkUnknownMethod(const std::string& archive, const std::string& name) {
    std::string bytes = varno_test::ReadHostFile(archive);
    for (const auto& [signature, methodAt, nameAt] :
         {std::tuple{std::string("PK\x03\x04", 4), 8, 30}, std::tuple{std::string("PK\x01\x02", 4), 10, 46}}) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
            if (bytes.compare(at + nameAt, name.size(), name) == 0) bytes[at + methodAt] = 99;
        }
    }
    varno_test::WriteHostFile(archive, bytes);
}

TEST_F(IntZipLaunchTest, ExtractionThatSkipsMembersKeepsTheArchiveAndUpdateModeDeletesNothing) {
    // A tree small enough for every progress line to stay on the screen.
    fs::remove_all(App("data"));
    fs::remove_all(App("lib"));
    UseProgramSettings("UpdateOption=YES\r\n");
    Launch();
    SetAttributes("APP/APP.ZIP", 0);
    MarkUnknownMethod(App("APP.ZIP"), "NAME.TXT");
    UseProgramSettings("");

    MakeHandOffFiles();
    ProcessorRun decompress = Run("DECOMPRESS");
    EXPECT_TRUE(decompress.Shows("Unknown compression method used")) << decompress.screenLog;
    EXPECT_EQ(Attributes("APP/APP.ZIP"), dos::kAttrReadOnly);
    EXPECT_FALSE(fs::exists(App("NAME.TXT")));
    EXPECT_TRUE(fs::exists(App("NAME")));

    UseProgramSettings("UpdateOption=YES\r\n");
    ProcessorRun compress = Run("COMPRESS");
    EXPECT_EQ(compress.exitCode, 0) << compress.screenLog;
    varno_test::ChildResult listing = varno_test::RunChild({"unzip", "-l", App("APP.ZIP")});
    EXPECT_NE(listing.output.find("NAME.TXT"), std::string::npos) << listing.output;
    EXPECT_FALSE(Exists("V/APP.SKM"));
}

TEST_F(IntZipLaunchTest, FailedCompressLeavesTheTreeAsItWas) {
    // A directory whose only file is hidden gives the engine a pattern that finds nothing.
    Put("cache/state.tmp", "hidden state\n");
    ASSERT_TRUE(SetAttributes("APP/CACHE/state.tmp", dos::kAttrHidden));
    const FileTree before = Loose();
    MakeHandOffFiles();
    ASSERT_EQ(Run("DECOMPRESS").exitCode, 0);
    ProcessorRun compress = Run("COMPRESS");
    EXPECT_EQ(compress.exitCode, 0);
    EXPECT_TRUE(compress.Shows("Error compressing ZIP file.  Error Number = 2")) << compress.screenLog;
    EXPECT_EQ(Loose(), before);
}

}  // namespace

namespace {

TEST_F(IntZipLaunchTest, CompressAtADriveRootWritesTheArchiveAndRemovesNothing) {
    std::string settings = kProgram;
    settings.replace(settings.find("ProgramDirectory=\\APP"), 21, "ProgramDirectory=\\");
    Write("V/APP.VPF", settings);
    const FileTree before = Tree();
    MakeHandOffFiles();
    ASSERT_EQ(Run("DECOMPRESS").exitCode, 0);
    ProcessorRun compress = Run("COMPRESS");
    EXPECT_EQ(compress.exitCode, 1);
    EXPECT_TRUE(compress.Shows("Attempt made to delete all files.  Request ignored.")) << compress.screenLog;
    EXPECT_TRUE(Exists("APP.ZIP"));
    for (const auto& [name, file] : before) {
        if (name.rfind("V/", 0) != 0) {
            EXPECT_TRUE(Exists(name)) << name;
        }
    }
}

}  // namespace

namespace {

// A DOS program: one DECOMPRESS run decompresses, runs and compresses it. The program is a host
// script in the tree that adds a line to its log and ends with PROG_EXIT.
TEST_F(IntZipLaunchTest, DosProgramRunsBetweenDecompressAndCompressAndAFailingOneLeavesItsTree) {
    UseProgramSettings("ApplicationType=DOS\r\nUseCommandProcessorForProgram=NO\r\nProgramSwap=NO\r\n");
    Put("Prog.exe", "#!/bin/sh\necho run >> \"Run Log.txt\"\nexit ${PROG_EXIT:-0}\n", 0755);
    auto launch = [&](const std::string& exitCode) {
        MakeHandOffFiles();
        return Run("DECOMPRESS", "", {{"PROG_EXIT", exitCode}});
    };

    FileTree expected = Loose();
    expected["Run Log.txt"] = {"run\n", 0644};
    ProcessorRun first = launch("0");
    ASSERT_EQ(first.exitCode, 0) << first.screenLog;
    EXPECT_FALSE(first.Shows(" Error! ")) << first.screenLog;
    EXPECT_EQ(Loose(), FileTree{});
    EXPECT_EQ(Archived(), expected);

    ProcessorRun second = launch("0");
    ASSERT_EQ(second.exitCode, 0) << second.screenLog;
    EXPECT_TRUE(second.Shows("Decompressing program using Internal ZIP.  Do NOT interrupt!"));
    EXPECT_TRUE(second.Shows("Compressing program using Internal ZIP.  Please wait!"));
    expected["Run Log.txt"].content = "run\nrun\n";
    EXPECT_EQ(Archived(), expected);
    EXPECT_TRUE(UnzipAccepts());
    EXPECT_EQ(Loose(), FileTree{});

    // The program fails: the run ends before compressing, the tree stays as the program left it.
    ProcessorRun failing = launch("3");
    EXPECT_EQ(failing.exitCode, 0);
    EXPECT_TRUE(failing.Shows(" Error! ")) << failing.screenLog;
    EXPECT_NE(Read("V/S.VSF").find("ExitCodeError=ERROR"), std::string::npos);
    expected["Run Log.txt"].content = "run\nrun\nrun\n";
    EXPECT_EQ(Loose(), expected);
}

}  // namespace

namespace {

TEST_F(IntZipLaunchTest, TwoUsersAtOnceTheFirstDecompressesAndTheLastCompresses) {
    Write("V/VARNOWIN.INI", varno_test::GlobalSettingsText({"NetworkMultitasker=YES", "UseAtomicLockFiles=YES"}));
    UseProgramSettings("ProgramConcurrentAccess=2\r\n");
    Launch();
    const FileTree archived = Archived();
    ASSERT_EQ(archived.size(), 9u);

    MakeHandOffFiles("1");
    MakeHandOffFiles("2");
    ProcessorRun first = Run("DECOMPRESS", "", {}, "1");
    ASSERT_EQ(first.exitCode, 0) << first.screenLog;
    EXPECT_TRUE(first.Shows("Decompressing program using Internal ZIP.  Do NOT interrupt!"));
    ProcessorRun second = Run("DECOMPRESS", "", {}, "2");
    ASSERT_EQ(second.exitCode, 0) << second.screenLog;
    EXPECT_FALSE(second.Shows(" Error! ")) << second.screenLog;
    EXPECT_FALSE(second.Shows("Decompressing program"));  // the first user has it decompressed
    EXPECT_EQ(Loose(), archived);

    // The first user ends while the second still runs the program: nothing is compressed.
    ProcessorRun firstEnds = Run("COMPRESS", "", {}, "1");
    EXPECT_EQ(firstEnds.exitCode, 0) << firstEnds.screenLog;
    EXPECT_FALSE(firstEnds.Shows("Compressing program"));
    EXPECT_EQ(Loose(), archived);
    EXPECT_FALSE(fs::exists(App("APP.ZIP")));

    // The last user compresses.
    ProcessorRun secondEnds = Run("COMPRESS", "", {}, "2");
    EXPECT_EQ(secondEnds.exitCode, 0) << secondEnds.screenLog;
    EXPECT_FALSE(secondEnds.Shows(" Error! ")) << secondEnds.screenLog;
    EXPECT_EQ(Archived(), archived);
    EXPECT_TRUE(UnzipAccepts());
    EXPECT_EQ(Loose(), FileTree{});
}

}  // namespace
