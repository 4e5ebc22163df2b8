// DECOMPRESS runs of programs stored by the outside archivers. The fixture archiver stands in
// for ARJ.EXE, LHA.EXE, PKZIP.EXE and PKUNZIP.EXE in the home directory: it logs every command
// line with its current directory, extracts and lists its own archives and ends with the exit
// code a test picks. The archive lies in C:\ARC, the program in C:\APP, so the directory each
// run starts in shows. The runs are the real processor's, headless, with NetworkMultitasker on
// so that the decompress marker (C:\V\APP.DSF) is made and must be cleaned up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "tests/e2e/processor_run.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::EnvironmentChanges;
using varno_test::ProcessorRun;

constexpr char kUnknown[] = "Unknown (or Unhandled) Error!";
constexpr char kKeptNotice[] = "Some files may not have been extracted";

// A compression type, its archive's extension and its extraction command line as logged
// (tool, current directory, arguments).
struct Kind {
    const char* type;
    const char* extension;
    const char* listing;
    const char* extraction;
};
const Kind kArj = {"ARJ", ".ARJ", "ARJ.EXE\tC:\\ARC\tl\tC:\\ARC\\APP.ARJ",
                   "ARJ.EXE\tC:\\APP\tx\t-r\t-jf\t-jyC\tC:\\ARC\\APP.ARJ"};
const Kind kLha = {"LHA", ".LZH", "LHA.EXE\tC:\\ARC\tl\tC:\\ARC\\APP.LZH", "LHA.EXE\tC:\\APP\tx\tC:\\ARC\\APP.LZH"};
const Kind kZip = {"ZIP", ".ZIP", "PKUNZIP.EXE\tC:\\ARC\t-vb\tC:\\ARC\\APP.ZIP",
                   "PKUNZIP.EXE\tC:\\APP\t-d\tC:\\ARC\\APP.ZIP"};

// One member of a fixture archive: a directory when its name ends in '/'.
struct Member {
    std::string name;
    std::string content;
};

std::string ArchiveText(const std::vector<Member>& members) {
    std::string text = "VARNO FIXTURE ARCHIVE\n";
    for (const Member& m : members) {
        text += m.name.back() == '/' ? "D " + m.name + "\n"
                                     : "F " + std::to_string(m.content.size()) + " " + m.name + "\n" + m.content + "\n";
    }
    return text;
}

const std::vector<Member> kMembers = {
    {"README.TXT", "read me\r\n"}, {"SUB/", ""}, {"SUB/DATA.BIN", std::string(5000, 'd')}};

class OutsideDecompressTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"V", "APP", "ARC", "scratch"}) fs::create_directories(Host(dir));
        scratch_ = Host("scratch");
        for (const char* tool : {"ARJ.EXE", "LHA.EXE", "PKZIP.EXE", "PKUNZIP.EXE"}) {
            fs::copy_file(FIXTURE_ARCHIVER, Host(std::string("V/") + tool));
        }
        Settings("");
    }

    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }
    std::string Read(const std::string& relative) const { return varno_test::ReadHostFile(Host(relative)); }
    bool Exists(const std::string& relative) const { return fs::exists(Host(relative)); }

    void Settings(const std::string& lines) {
        varno_test::WriteHostFile(Host("V/VARNOWIN.INI"),
                                  "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=YES\r\n" + lines);
    }

    // A Windows program (the DECOMPRESS run ends after the decompression) in C:\APP whose
    // archive is C:\ARC\APP + the extension, holding `members`.
    void Program(const Kind& kind, const std::string& lines = "", const std::vector<Member>& members = kMembers) {
        kind_ = kind;
        varno_test::WriteHostFile(Host("V/APP.VPF"),
                                  "Varno Professional For Windows - Varno Information File\r\nVIFVersion=2.02\r\n"
                                  "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=APP.EXE\r\n"
                                  "ApplicationType=WINDOWS\r\nCompressedFileName=APP\r\nCompressedFileDrive=C:\r\n"
                                  "CompressedFileDirectory=\\ARC\r\nCompressionType=" +
                                      std::string(kind.type) + "\r\n" + lines);
        varno_test::WriteHostFile(Archive(), ArchiveText(members));
    }

    std::string Archive() const { return Host(std::string("ARC/APP") + kind_.extension); }
    std::string ArchiveDos() const { return std::string("C:\\ARC\\APP") + kind_.extension; }

    // Each run is a new launch: the number files and locks an earlier one left (it was never
    // compressed again) go first.
    void ForgetEarlierLaunches() {
        for (const auto& entry : fs::directory_iterator(Host("V"))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("APP.", 0) == 0 && name != "APP.VPF" && name != "APP.SKM") fs::remove(entry.path());
        }
    }

    ProcessorRun Decompress(EnvironmentChanges environment = {}, const std::string& keys = "") {
        ForgetEarlierLaunches();
        varno_test::WriteHostFile(Host("V/S.VSF"), "");
        environment["VARNO_FIXTURE_LOG"] = scratch_ + "/fixture.log";
        if (!keys.empty()) environment["VARNO_KEYS"] = keys;
        fs::remove(scratch_ + "/fixture.log");
        return varno_test::RunVarnoProcessor({"DECOMPRESS", "C:\\V\\", "APP.VPF", "S.VSF", "I.IID"}, environment,
                                             scratch_);
    }

    // The fixture's log, one run a line.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::istringstream in(varno_test::ReadHostFile(scratch_ + "/fixture.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string Signal() const { return Read("V/S.VSF"); }

    uint8_t Attributes(const std::string& dosPath) const {
        uint8_t attributes = 0;
        dos::GetAttributes(dosPath, &attributes);
        return attributes & (dos::kAttrReadOnly | dos::kAttrHidden);
    }

    bool Extracted() const { return Exists("APP/README.TXT") && Exists("APP/SUB/DATA.BIN"); }

    // A run that ended through the reporting path: the message shown, the result line last in
    // the signal file, no marker left, the archive where it was.
    void ExpectReported(const ProcessorRun& run, const std::string& message, const std::string& resultLine,
                        const std::string& label) {
        EXPECT_EQ(run.exitCode, 0) << label;
        EXPECT_TRUE(run.Shows(message)) << label << "\n" << run.screenLog;
        const std::string signal = Signal();
        EXPECT_TRUE(signal.size() >= resultLine.size() &&
                    signal.compare(signal.size() - resultLine.size(), resultLine.size(), resultLine) == 0)
            << label << ": " << signal;
        EXPECT_FALSE(Exists("V/APP.DSF")) << label;
        EXPECT_TRUE(fs::exists(Archive())) << label;
    }

    void ExpectCleanRun(const ProcessorRun& run, const std::string& label) {
        EXPECT_EQ(run.exitCode, 0) << label;
        EXPECT_FALSE(run.Shows(" Error! ")) << label << "\n" << run.screenLog;
        EXPECT_EQ(Signal().find("ERROR"), std::string::npos) << label << ": " << Signal();
        EXPECT_FALSE(Exists("V/APP.DSF")) << label;
    }

    varno_test::TempDrives drives_;
    std::string scratch_;
    Kind kind_ = kZip;
};

TEST_F(OutsideDecompressTest, EachArchiverListsAndExtractsInItsDirectoryAndTheArchiveGoes) {
    for (const Kind& kind : {kArj, kLha, kZip}) {
        for (const char* dir : {"APP", "V/APP.DSF"}) fs::remove_all(Host(dir));
        fs::create_directories(Host("APP"));
        Program(kind);
        ProcessorRun run = Decompress({}, "");
        ExpectCleanRun(run, kind.type);
        EXPECT_EQ(Log(), (std::vector<std::string>{kind.listing, kind.extraction})) << kind.type;
        EXPECT_EQ(Read("APP/README.TXT"), "read me\r\n") << kind.type;
        EXPECT_EQ(Read("APP/SUB/DATA.BIN"), std::string(5000, 'd')) << kind.type;
        EXPECT_FALSE(fs::exists(Archive())) << kind.type;
        EXPECT_TRUE(run.Shows(std::string("Decompressing program using ") +
                              (kind.type == std::string("ZIP") ? "PKUNZIP" : kind.type) + ".  Please wait!"))
            << run.screenLog;
    }
}

TEST_F(OutsideDecompressTest, ZipKeepRuleSortedExtractionAndSelection) {
    // Update mode keeps the archive, read-only; decompress-only deletes it and says so.
    Program(kZip, "UpdateOption=YES\r\n");
    Settings("SortedExtraction=YES\r\nAccurateFileSizeCalculation=LEVEL1\r\n");
    ProcessorRun run = Decompress();
    ExpectCleanRun(run, "update mode");
    EXPECT_EQ(Log(), (std::vector<std::string>{"PKUNZIP.EXE\tC:\\APP\t-d\t-en\tC:\\ARC\\APP.ZIP"}));
    EXPECT_TRUE(Extracted());
    EXPECT_EQ(Attributes(ArchiveDos()), dos::kAttrReadOnly);

    fs::remove_all(Host("APP/SUB"));
    Program(kZip, "UpdateOption=YES\r\nCompressDecompressOnly=YES\r\n");
    run = Decompress();
    EXPECT_TRUE(Extracted());
    EXPECT_FALSE(fs::exists(Archive()));
    EXPECT_NE(Signal().find("CompressDecompress=DECOMPRESSED\r\n"), std::string::npos) << Signal();
    EXPECT_FALSE(Exists("V/APP.DSF"));

    // Selection: the lists the run wrote (named in the signal file) go to the listing and the
    // extraction; only the selected member is extracted and the archive stays.
    fs::remove_all(Host("APP"));
    fs::create_directories(Host("APP"));
    Settings("");
    Program(kZip, "SelectiveExtraction=YES\r\nExtractFile=*.TXT\r\nSelectiveExclusion=YES\r\nExcludeFile=*.BIN\r\n");
    run = Decompress();
    ExpectCleanRun(run, "selective");
    const std::string signal = Signal();
    auto listNamed = [&signal](const std::string& key) {
        const size_t at = signal.find(key);
        return at == std::string::npos ? std::string() : signal.substr(at + key.size(), signal.find('\r', at) - at - key.size());
    };
    const std::string extraction = listNamed("SelectiveExtractionSignalFile=");
    const std::string exclusion = listNamed("SelectiveExclusionSignalFile=");
    ASSERT_FALSE(extraction.empty()) << signal;
    ASSERT_FALSE(exclusion.empty()) << signal;
    const std::string selection = "\t@" + extraction + "\t-x@" + exclusion;
    EXPECT_EQ(Log(), (std::vector<std::string>{std::string(kZip.listing) + selection,
                                               std::string(kZip.extraction) + selection}));
    EXPECT_TRUE(Exists("APP/README.TXT"));
    EXPECT_FALSE(Exists("APP/SUB/DATA.BIN"));
    EXPECT_EQ(Attributes(ArchiveDos()), dos::kAttrReadOnly);

    // A selective program needs PKZIP for its compress run: missing, the run stops first.
    fs::remove(Host("V/PKZIP.EXE"));
    run = Decompress();
    ExpectReported(run, "PKZIP.EXE could not be found in any of the following areas:", "Error=ERROR\r\n",
                   "no PKZIP");
}

TEST_F(OutsideDecompressTest, ExitCodesAtTheTableBoundariesEndTheRunWithTheirMessage) {
    struct Case {
        const Kind* kind;
        const char* exit;  // VARNO_FIXTURE_EXIT
        const char* message;
    } cases[] = {
        {&kArj, "x=1!", "ARJ.EXE has reported an error #1"},
        {&kArj, "x=9!", "Error #9 = \"Not An ARJ Archive\""},
        {&kArj, "x=10!", kUnknown},
        {&kArj, "l=7", "ARJ.EXE has reported an error #7"},  // the listing is judged as ARJ
        {&kLha, "x=1!", "LHA.EXE has reported an error #1"},
        {&kLha, "x=2!", "Error #2 = \"Fatal Error.  Process"},  // no recovery for LHA
        {&kLha, "x=3!", "LHA.EXE has reported an error #3"},
        {&kLha, "x=4!", kUnknown},
        {&kZip, "x=2!", "Error #2 - 3 = \"Error in .ZIP File\""},
        {&kZip, "x=8!", "Error #4 - 8 = \"Insufficient Memory\""},
        {&kZip, "x=10!", "PKUNZIP.EXE has reported an error #10"},
        {&kZip, "x=51!", "PKUNZIP.EXE has reported an error #51"},
        {&kZip, "x=255!", "User Pressed Control-C or Control-Break."},
        {&kZip, "x=12!", kUnknown},
        {&kZip, "v=11", "PKUNZIP.EXE has reported an error #11"},  // a listing asks nothing
        {&kZip, "x=INT!", kUnknown},  // ended by Ctrl-C: no exit code of the table
    };
    for (const Case& c : cases) {
        Program(*c.kind);
        const std::string label = std::string(c.kind->type) + " " + c.exit;
        ProcessorRun run = Decompress({{"VARNO_FIXTURE_EXIT", c.exit}});
        ExpectReported(run, c.message, "ExitCodeError=ERROR\r\n", label);
        EXPECT_FALSE(run.Shows("Do you want to continue program execution now?")) << label;
        EXPECT_FALSE(Exists("APP/README.TXT")) << label;
    }
}

TEST_F(OutsideDecompressTest, RecoveryQuestionsAfterPkunzipAndArjErrors) {
    struct Case {
        const Kind* kind;
        const char* exit;
        const char* keys;
        const char* question;
        const char* refusal;  // the message after No; "" when Yes goes on
    } cases[] = {
        {&kZip, "x=11", "Y", "PKUNZIP.EXE has reported an error #1 or an error #11.", ""},
        {&kZip, "x=1", "Y", "PKUNZIP.EXE has reported an error #1 or an error #11.", ""},
        {&kZip, "x=11", "N", "PKUNZIP.EXE has reported an error #1 or an error #11.",
         "Error #11 = \"No Files Found to Extract/View etc.\""},
        {&kArj, "x=2", "Y", "ARJ.EXE has reported an error #2 (fatal error).", ""},
        {&kArj, "x=2", "Esc", "ARJ.EXE has reported an error #2 (fatal error).", "Error #2 = \"Fatal Error\""},
    };
    for (const Case& c : cases) {
        fs::remove_all(Host("APP"));
        fs::create_directories(Host("APP"));
        fs::remove(Host("V/APP.SKM"));
        Program(*c.kind, "", kMembers);
        const std::string label = std::string(c.kind->type) + " " + c.exit + " " + c.keys;
        ProcessorRun run = Decompress({{"VARNO_FIXTURE_EXIT", c.exit}}, c.keys);
        EXPECT_TRUE(run.Shows(c.question)) << label << "\n" << run.screenLog;
        EXPECT_TRUE(Extracted()) << label;  // the archiver's work is on disk either way
        if (*c.refusal) {
            ExpectReported(run, c.refusal, "ExitCodeError=ERROR\r\n", label);
            continue;
        }
        // Yes: the run goes on, but the archive (which may hold what was not extracted) stays,
        // read-only, the user is told, and update mode will delete nothing from a ZIP archive.
        EXPECT_EQ(run.exitCode, 0) << label;
        EXPECT_EQ(Signal().find("ERROR"), std::string::npos) << label << ": " << Signal();
        EXPECT_FALSE(Exists("V/APP.DSF")) << label;
        EXPECT_TRUE(run.Shows(kKeptNotice)) << label << "\n" << run.screenLog;
        EXPECT_EQ(Attributes(ArchiveDos()), dos::kAttrReadOnly) << label;
        EXPECT_EQ(Exists("V/APP.SKM"), c.kind == &kZip) << label;
    }
}

TEST_F(OutsideDecompressTest, ArchiverThatCannotBeStartedOrVanishesAfterBeingFound) {
    // Found but not executable: DOS error 5 at the start of the listing.
    Program(kArj);
    fs::permissions(Host("V/ARJ.EXE"), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::remove);
    ProcessorRun run = Decompress();
    ExpectReported(run, "DOS has reported an error #5", "ExecError=ERROR\r\n", "not executable");
    EXPECT_TRUE(Log().empty());

    // Not there at all: message 26, nothing run.
    Program(kLha);
    fs::remove(Host("V/LHA.EXE"));
    run = Decompress();
    ExpectReported(run, "LHA.EXE could not be found in any of the following areas:", "Error=ERROR\r\n", "missing");

    // Found, then gone: the subdirectory run deletes its own program file, so the extraction
    // that follows cannot start (DOS error 2).
    Program(kZip);
    Settings("ManualSubdirectoryCreationUnderOS2=YES\r\nAccurateFileSizeCalculation=LEVEL1\r\n");
    run = Decompress({{"VARNO_FIXTURE_VANISH", "@"}, {"VARNO_DOS_VERSION", "20.30"}});
    ExpectReported(run, "DOS has reported an error #2", "ExecError=ERROR\r\n", "vanished");
    EXPECT_FALSE(Exists("APP/README.TXT"));
}

TEST_F(OutsideDecompressTest, SubdirectoriesUnderOs2ComeOnlyFromSafeNamesUnderTheProgramParent) {
    Settings("ManualSubdirectoryCreationUnderOS2=YES\r\nAccurateFileSizeCalculation=LEVEL1\r\n");
    std::vector<Member> members = kMembers;
    for (const char* name : {"Sub Two/Deeper/", "../ESCAPE/", "SUB/../../UP/", "/ROOTED/"}) members.push_back({name, ""});
    Program(kZip, "", members);
    // PKUNZIP then fails before extracting anything: the directories are the directory step's.
    ProcessorRun run = Decompress({{"VARNO_DOS_VERSION", "20.30"}, {"VARNO_FIXTURE_EXIT", "x=3!"}});
    EXPECT_TRUE(run.Shows("Creating subdirectories.  Do NOT interrupt!")) << run.screenLog;
    EXPECT_EQ(Log(), (std::vector<std::string>{"PKUNZIP.EXE\tC:\\ARC\tC:\\ARC\\APP.ZIP\t-@C:\\V\\APP.DIR",
                                               kZip.extraction}));
    EXPECT_TRUE(fs::is_directory(Host("APP/SUB")));
    EXPECT_TRUE(fs::is_directory(Host("APP/Sub Two/Deeper")));
    for (const char* outside : {"ESCAPE", "UP", "ROOTED", "ARC/SUB"}) EXPECT_FALSE(Exists(outside)) << outside;
    EXPECT_FALSE(Exists("V/APP.DIR"));
    EXPECT_FALSE(Exists("APP/README.TXT"));

    // Not under OS/2: no directory step.
    run = Decompress({{"VARNO_DOS_VERSION", "6.22"}});
    EXPECT_EQ(Log(), (std::vector<std::string>{kZip.extraction}));
}

// Listings as the archivers print them (only separators and columns matter), for the
// fixture to print instead of its own.
std::string ArjTotals(const std::string& countField, const std::string& totalField) {
    return "------------ ---------- ---------- -----\r\n" + countField + " " + totalField + "\r\n";
}
constexpr char kHugeArjTotals[] = "999999 files";  // 12 columns, then a blank and a 10-column total

std::string Filler(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "Extracting information, please wait.\r\n";
    return text;
}

TEST_F(OutsideDecompressTest, DiskSpaceLevelsPassWithRoomAndRefuseWithoutItOrWithAnUnreadableListing) {
    constexpr char kNoRoom[] = "There may not be enough disk space available";
    constexpr char kUnreadable[] = "Drive information could not be accessed";
    const std::string huge = ArjTotals(kHugeArjTotals, "9999999999");
    std::string everyEntry = "------------ ---------- ---------- ----- ----------------- -------- -----------\r\n";
    for (int i = 0; i < 10000; ++i) everyEntry += "A.TXT                 1\r\n";
    everyEntry += "------------ ---------- ---------- -----\r\n";
    struct Case {
        const char* name;
        const Kind* kind;
        const char* level;
        std::string listing;  // "" = the fixture's own listing of the archive
        const char* message;  // "" = the run goes on and extracts
    } cases[] = {
        {"size of the archive", &kArj, "LEVEL1", "", ""},
        {"screen totals", &kLha, "LEVEL2", "", ""},
        {"capture tail totals", &kZip, "LEVEL3", "", ""},
        {"every entry", &kArj, "LEVEL4", "", ""},
        {"any other level reads every entry", &kZip, "FAST", "", ""},
        {"screen totals, no room", &kArj, "LEVEL2", huge, kNoRoom},
        {"short capture read from its start", &kArj, "LEVEL3", huge, kNoRoom},
        {"long capture: totals in its last 240 bytes", &kArj, "LEVEL3", Filler(10000) + huge, kNoRoom},
        {"long capture: totals before its last 240 bytes", &kArj, "LEVEL3", huge + Filler(10000), kUnreadable},
        {"every entry in whole clusters, no room", &kArj, "LEVEL4", everyEntry, kNoRoom},
        {"garbled on screen", &kArj, "LEVEL2", "@#!garbled\r\n", kUnreadable},
        {"garbled capture", &kLha, "LEVEL3", Filler(100), kUnreadable},
        {"garbled entries", &kZip, "LEVEL4", ArjTotals("   1 files", "         1"), kUnreadable},
        {"totals not a number", &kArj, "LEVEL2", ArjTotals(kHugeArjTotals, "   lots   "), kUnreadable},
    };
    for (const Case& c : cases) {
        fs::remove_all(Host("APP"));
        fs::create_directories(Host("APP"));
        Settings(std::string("AccurateFileSizeCalculation=") + c.level +
                 "\r\nClusterSizeCalculation=MANUAL\r\nClusterSize=2000000000\r\n");
        Program(*c.kind);
        EnvironmentChanges environment;
        if (!c.listing.empty()) {
            varno_test::WriteHostFile(scratch_ + "/listing", c.listing);
            environment["VARNO_FIXTURE_LISTING"] = scratch_ + "/listing";
        }
        ProcessorRun run = Decompress(environment);
        if (*c.message) {
            ExpectReported(run, c.message, "Error=ERROR\r\n", c.name);
            EXPECT_FALSE(Exists("APP/README.TXT")) << c.name;
            EXPECT_EQ(Log().size(), 1u) << c.name;  // the listing only
        } else {
            ExpectCleanRun(run, c.name);
            EXPECT_TRUE(Extracted()) << c.name;
        }
        for (const auto& entry : fs::directory_iterator(Host("V"))) {
            EXPECT_NE(entry.path().extension(), ".RND") << c.name << ": the capture file stays";
        }
    }
}

TEST_F(OutsideDecompressTest, NotEnoughSpaceShowsTheFiguresWithinTheirPicture) {
    Settings("AccurateFileSizeCalculation=LEVEL2\r\nClusterSizeCalculation=MANUAL\r\nClusterSize=2000000000\r\n");
    Program(kArj);
    varno_test::WriteHostFile(scratch_ + "/listing", ArjTotals(kHugeArjTotals, "9999999999"));
    ProcessorRun run = Decompress({{"VARNO_FIXTURE_LISTING", scratch_ + "/listing"}});
    EXPECT_TRUE(run.Shows("999,999,999")) << run.screenLog;
    EXPECT_FALSE(run.Shows("9,999,999,999")) << run.screenLog;
}

TEST_F(OutsideDecompressTest, ArchiveOfEmptyMembersNeedsNoSpaceAndPasses) {
    Settings("AccurateFileSizeCalculation=LEVEL4\r\n");
    Program(kZip, "", {{"EMPTY.TXT", ""}, {"SUB/", ""}, {"SUB/NOTHING.DAT", ""}});
    ProcessorRun run = Decompress();
    ExpectCleanRun(run, "empty members");
    EXPECT_TRUE(Exists("APP/EMPTY.TXT"));
    EXPECT_TRUE(Exists("APP/SUB/NOTHING.DAT"));
}

// The 25 rows of the last screen snapshot that shows `text` (empty when none does).
std::vector<std::string> LastScreenShowing(const std::string& screenLog, const std::string& text) {
    std::vector<std::string> rows;
    for (size_t at = screenLog.find("@@ screen"); at != std::string::npos; at = screenLog.find("@@ screen", at + 1)) {
        const size_t next = screenLog.find("@@ screen", at + 1);
        const std::string snapshot = screenLog.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (snapshot.find(text) == std::string::npos) continue;
        rows.clear();
        std::istringstream in(snapshot.substr(snapshot.find('\n') + 1));
        for (std::string row; std::getline(in, row);) rows.push_back(row);
    }
    return rows;
}

TEST_F(OutsideDecompressTest, WindowedExtractionScrollsInsideItsWindowAndOtherRunsUseTheScreen) {
    std::vector<Member> members;
    for (int i = 1; i <= 30; ++i) members.push_back({"F" + std::to_string(i) + ".TXT", "x"});
    struct Case {
        const char* settings;
        int lastRow;            // the screen row (1-based) showing the last member's line
        const char* rowStart;   // what that row starts with, up to the archiver's text
    } cases[] = {
        {"WindowedDecompression=YES\r\nDecompressionSwap=NO\r\n", 21, "\xe2\x96\x91\xe2\x94\x82"},  // "░│"
        {"WindowedDecompression=NO\r\nDecompressionSwap=NO\r\n", 24, ""},
        {"WindowedDecompression=YES\r\nDecompressionSwap=YES\r\n", 24, ""},  // a swapped run is never windowed
    };
    for (const Case& c : cases) {
        fs::remove_all(Host("APP"));
        fs::create_directories(Host("APP"));
        Settings(std::string("AccurateFileSizeCalculation=LEVEL1\r\n") + c.settings);
        Program(kArj, "", members);
        ProcessorRun run = Decompress();
        ExpectCleanRun(run, c.settings);
        const std::vector<std::string> rows = LastScreenShowing(run.screenLog, "Extracting: F30.TXT");
        ASSERT_EQ(rows.size(), 25u) << c.settings << run.screenLog;
        EXPECT_EQ(rows[c.lastRow - 1].rfind(std::string(c.rowStart) + "Extracting: F30.TXT", 0), 0u)
            << c.settings << "\n" << rows[c.lastRow - 1];
        if (*c.rowStart) {
            // Fifteen rows of window, the last one left for the line after F30: F17 at its top,
            // its frame and the status band untouched.
            EXPECT_EQ(rows[7].rfind(std::string(c.rowStart) + "Extracting: F17.TXT", 0), 0u) << rows[7];
            EXPECT_NE(rows[22].find("\xe2\x94\x94"), std::string::npos) << rows[22];  // "└"
            EXPECT_NE(rows[2].find("Decompressing program using ARJ.  Please wait!"), std::string::npos);
        }
    }
}

}  // namespace
