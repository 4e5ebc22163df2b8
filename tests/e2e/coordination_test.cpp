// Several users of one managed program sharing one home directory, through real processor
// runs as the front end makes them (a Windows program: a DECOMPRESS run, the program, a
// COMPRESS run, each launch with its own signal file): number files and their limits, the
// busy markers, the selective lock, the NetworkMultitasker setting, and files the home
// directory refuses.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "platform/dos/dos.h"
#include "tests/e2e/processor_run.h"
#include "tests/support/drive_files.h"
#include "tests/support/settings_text.h"

namespace {

namespace fs = std::filesystem;
using varno_test::EnvironmentChanges;
using varno_test::ProcessorRun;

const std::string kIni = varno_test::GlobalSettingsText({"NetworkMultitasker=YES", "UseAtomicLockFiles=YES"});
constexpr char kBusyText[] = "This program is currently being ";
constexpr char kUserNumberNotMade[] = "could not create the necessary user number";
constexpr char kProgramNumberNotMade[] = "could not create the necessary program number";

std::string Hex2(int number) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[number >> 4], kDigits[number & 15]};
}

class CoordinationTest : public ::testing::Test, protected varno_test::DriveFiles {
protected:
    void SetUp() override {
        fs::create_directories(Host("V"));
        fs::create_directories(Host("APP"));
        Write("V/VARNOWIN.INI", kIni);
        WriteProgram("ProgramConcurrentAccess=2\r\n");
        Write("APP/APP.EXE", "program");
        scratch_ = drives_.Root() + "/scratch";
        fs::create_directories(scratch_);
    }

    // The program information file: a Windows program compressed as APP, with `extraLines`.
    void WriteProgram(const std::string& extraLines, const std::string& compressionType = "NONE") {
        Write("V/W.VPF", varno_test::ProgramInformationText({"ProgramDrive=C:", "ProgramDirectory=\\APP",
                                                             "ProgramName=APP.EXE", "ApplicationType=WINDOWS",
                                                             "CompressedFileName=APP",
                                                             "CompressionType=" + compressionType}) +
                             extraLines);
    }

    // A read-only file of the home directory, as a processor leaves a number or marker file.
    void Plant(const std::string& name) { WriteWithAttributes("V/" + name, "", dos::kAttrReadOnly); }

    // The files of the program's coordination in the home directory (APP.*), the decision
    // lock file left out.
    std::set<std::string> CoordinationFiles() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Host("V"))) {
            std::string name = entry.path().filename().string();
            if (name.rfind("APP.", 0) == 0 && name != "APP.LCK") names.insert(name);
        }
        return names;
    }

    ProcessorRun Run(const std::string& mode, const std::string& launch, EnvironmentChanges changes = {}) {
        return varno_test::RunVarnoProcessor({mode, "C:\\V\\", "W.VPF", launch + ".VSF", ""},
                                             changes, scratch_);
    }
    // The DECOMPRESS run of a new launch: the front end makes its signal file first.
    ProcessorRun Decompress(const std::string& launch, EnvironmentChanges changes = {}) {
        Write("V/" + launch + ".VSF", "");
        return Run("DECOMPRESS", launch, changes);
    }
    ProcessorRun Compress(const std::string& launch, EnvironmentChanges changes = {}) {
        return Run("COMPRESS", launch, changes);
    }
    std::string Signal(const std::string& launch) { return Read("V/" + launch + ".VSF"); }

    std::string scratch_;
};

TEST_F(CoordinationTest, NetworkMultitaskerDecidesWhetherAnyFileIsMade) {
    struct Case {
        const char* setting;
        EnvironmentChanges machine;
        bool coordinated;
    } cases[] = {
        {"NO", {}, false},
        {"MAYBE", {}, false},
        {"YES", {{"VARNO_DETECT", ""}}, true},
        {"AUTO", {{"VARNO_DETECT", ""}}, false},
        {"AUTO", {{"VARNO_DETECT", ""}, {"VARNO_DOS_VERSION", "20.30"}}, true},
        {"AUTO", {{"VARNO_DETECT", std::nullopt}}, true},  // the host's default: time slices
        {"AUTO", {{"VARNO_DETECT", "desqview"}}, true},
        {"AUTO", {{"VARNO_DETECT", "windows"}}, true},
        {"AUTO", {{"VARNO_DETECT", "ipx"}}, true},
        {"AUTO", {{"VARNO_DETECT", "network"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + (c.machine.empty() ? "" : c.machine.begin()->second.value_or("unset")));
        Write("V/VARNOWIN.INI", std::string("[OPTIONS]\r\nNetworkMultitasker=") + c.setting + "\r\n");
        ProcessorRun run = Decompress("L", c.machine);
        EXPECT_EQ(run.exitCode, 0) << run.screenLog;
        std::set<std::string> expected;
        if (c.coordinated) expected = {"APP.P00", "APP.U00"};
        EXPECT_EQ(CoordinationFiles(), expected);
        EXPECT_EQ(Signal("L"), c.coordinated ? "ProgramNumberFile=C:\\V\\APP.P00\r\nUserNumberFile=C:\\V\\APP.U00\r\n"
                                             : "ProgramNumberFile=\r\nUserNumberFile=\r\n");
        EXPECT_EQ(Compress("L", c.machine).exitCode, 0);
        EXPECT_TRUE(CoordinationFiles().empty());
        EXPECT_EQ(fs::exists(Host("V/APP.LCK")), c.coordinated);
        fs::remove(Host("V/APP.LCK"));
    }
}

TEST_F(CoordinationTest, TwoUsersTakeTheirOwnNumbersAndTheLastOneEndsTheProgramsUse) {
    ASSERT_EQ(Decompress("A").exitCode, 0);
    ProcessorRun second = Decompress("B");
    ASSERT_EQ(second.exitCode, 0) << second.screenLog;
    EXPECT_EQ(Signal("B"), "ProgramNumberFile=C:\\V\\APP.P01\r\nUserNumberFile=C:\\V\\APP.U01\r\n");
    EXPECT_EQ(CoordinationFiles(), (std::set<std::string>{"APP.P00", "APP.P01", "APP.U00", "APP.U01"}));
    // Number files are made exclusively: empty and read-only.
    EXPECT_EQ(Read("V/APP.U01"), "");
    EXPECT_EQ(Attributes("V/APP.U01"), dos::kAttrReadOnly);

    ProcessorRun first = Compress("A");
    EXPECT_EQ(first.exitCode, 0) << first.screenLog;
    EXPECT_EQ(CoordinationFiles(), (std::set<std::string>{"APP.P01", "APP.U01"}));
    EXPECT_EQ(Compress("B").exitCode, 0);
    EXPECT_TRUE(CoordinationFiles().empty());
    EXPECT_EQ(Signal("B"), "ProgramNumberFile=C:\\V\\APP.P01\r\nUserNumberFile=C:\\V\\APP.U01\r\n");
}

TEST_F(CoordinationTest, PlainCreationWritesTheFilesOwnPath) {
    Write("V/VARNOWIN.INI", "[OPTIONS]\r\nNetworkMultitasker=YES\r\nUseAtomicLockFiles=NO\r\n");
    ASSERT_EQ(Decompress("A").exitCode, 0);
    EXPECT_EQ(Read("V/APP.U00"), "C:\\V\\APP.U00\r\n");
    EXPECT_EQ(Read("V/APP.P00"), "C:\\V\\APP.P00\r\n");
}

TEST_F(CoordinationTest, ProgramNumbersAreLimitedByConcurrentAccess) {
    struct Case {
        const char* concurrentAccess;
        int taken;         // P00 ... before the run
        const char* shown; // the refusal, or nullptr when the run gets the next number
    } cases[] = {
        {"2", 2, "Up to 2 user(s) may use this program"},
        {"2", 1, nullptr},
        {"300", 255, nullptr},  // numbers run up to FF
        {"300", 256, "Up to 300 user(s) may use this program"},
        {"0", 0, "Up to 0 user(s) may use this program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.concurrentAccess) + " with " + std::to_string(c.taken) + " taken");
        for (const auto& entry : fs::directory_iterator(Host("V"))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("APP.", 0) == 0) Remove("V/" + name);
        }
        WriteProgram(std::string("ProgramConcurrentAccess=") + c.concurrentAccess + "\r\n");
        for (int number = 0; number < c.taken; ++number) Plant("APP.P" + Hex2(number));
        ProcessorRun run = Decompress("L");
        EXPECT_EQ(run.exitCode, 0) << run.screenLog;
        if (c.shown) {
            EXPECT_TRUE(run.Shows(c.shown)) << run.screenLog;
            EXPECT_EQ(Signal("L"), "Error=ERROR\r\n");
            EXPECT_FALSE(fs::exists(Host("V/APP.U00")));
        } else {
            EXPECT_FALSE(run.Shows(" Error! ")) << run.screenLog;
            EXPECT_EQ(Signal("L"), "ProgramNumberFile=C:\\V\\APP.P" + Hex2(c.taken) +
                                       "\r\nUserNumberFile=C:\\V\\APP.U00\r\n");
        }
    }
}

TEST_F(CoordinationTest, LeftoversBlockAsTheyShould) {
    // A user number file left behind: the next user takes U01 and, finding U00, never ends
    // the program's use.
    Plant("APP.U00");
    ASSERT_EQ(Decompress("A").exitCode, 0);
    EXPECT_EQ(Signal("A"), "ProgramNumberFile=C:\\V\\APP.P00\r\nUserNumberFile=C:\\V\\APP.U01\r\n");
    ASSERT_EQ(Compress("A").exitCode, 0);
    EXPECT_EQ(CoordinationFiles(), std::set<std::string>{"APP.U00"});

    // Markers left behind refuse every start, keeping nobody's number.
    struct Case {
        const char* marker;
    } cases[] = {{"APP.DSF"}, {"APP.CSF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        Plant(c.marker);
        ProcessorRun run = Decompress("B", {{"VARNO_KEYS", "Enter"}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.Shows(kBusyText)) << run.screenLog;
        EXPECT_EQ(CoordinationFiles(), (std::set<std::string>{"APP.U00", c.marker}));
        Remove(std::string("V/") + c.marker);
    }
}

TEST_F(CoordinationTest, SelectiveOptionsHoldTheProgramForOneUser) {
    struct Case {
        const char* option;
        const char* compressionType;
        bool locks;
    } cases[] = {
        {"SelectiveExclusion=YES\r\nExcludeFile=*.TMP", "ARJ", false},
        {"SelectiveExclusion=YES\r\nExcludeFile=*.TMP", "ZIP", true},
        {"SelectiveExtraction=YES\r\nExtractFile=*.EXE", "INTZIP", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.compressionType);
        for (const char* name : {"APP.SXT", "APP.LCK"}) fs::remove(Host(std::string("V/") + name));
        WriteProgram(std::string(c.option) + "\r\nProgramConcurrentAccess=2\r\n", c.compressionType);
        ProcessorRun first = Decompress("A");
        ASSERT_EQ(first.exitCode, 0);
        ASSERT_FALSE(first.Shows(" Error! ")) << first.screenLog;
        EXPECT_EQ(fs::exists(Host("V/APP.SXT")), c.locks);

        // A second user is refused while the first holds the program; the first's lock stays.
        ProcessorRun second = Decompress("B", {{"VARNO_KEYS", "Enter"}});
        EXPECT_TRUE(second.Shows("Another user is currently accessing")) << second.screenLog;
        EXPECT_EQ(Signal("B"), "ProgramNumberFile=C:\\V\\APP.P01\r\nUserNumberFile=C:\\V\\APP.U01\r\nError=ERROR\r\n");
        EXPECT_EQ(fs::exists(Host("V/APP.SXT")), c.locks);

        ASSERT_EQ(Compress("A").exitCode, 0);
        EXPECT_TRUE(CoordinationFiles().empty());
    }
}

TEST_F(CoordinationTest, ACompressRunThatLostItsUserNumberLineLeavesTheProgramInUse) {
    ASSERT_EQ(Decompress("A").exitCode, 0);
    Write("V/A.VSF", "ProgramNumberFile=C:\\V\\APP.P00\r\n");
    ASSERT_EQ(Compress("A").exitCode, 0);
    // Its own user number counts as another user's: nothing ends the program's use.
    EXPECT_EQ(CoordinationFiles(), std::set<std::string>{"APP.U00"});
}

// A home directory on a small file system with only `freeFiles` files left, as a network
// drive that refuses new files. Needs the right to mount (root); the test is skipped without.
class FullHomeDirectory {
public:
    FullHomeDirectory(const std::string& directory, int freeFiles) : directory_(directory) {
        std::string saved = directory + ".saved";
        fs::rename(directory, saved);
        fs::create_directory(directory);
        if (mount("varno-test", directory.c_str(), "tmpfs", 0, "nr_inodes=64,size=1m") != 0) {
            fs::remove(directory);
            fs::rename(saved, directory);
            return;
        }
        mounted_ = true;
        for (const auto& entry : fs::directory_iterator(saved)) {
            fs::copy(entry.path(), directory + "/" + entry.path().filename().string());
        }
        fs::remove_all(saved);
        // Fill the file system, then free as many files as asked.
        fs::create_directory(directory + "/FILL");
        int filled = 0;
        while (std::ofstream(directory + "/FILL/" + std::to_string(filled)).good()) ++filled;
        fs::remove(directory + "/FILL/" + std::to_string(filled));
        for (int i = 0; i < freeFiles && filled > 0; ++i) fs::remove(directory + "/FILL/" + std::to_string(--filled));
    }
    // The files go back to the directory the test started with.
    ~FullHomeDirectory() {
        if (!mounted_) return;
        fs::remove_all(directory_ + "/FILL");
        std::string saved = directory_ + ".saved";
        fs::create_directory(saved);
        for (const auto& entry : fs::directory_iterator(directory_)) {
            fs::copy(entry.path(), saved + "/" + entry.path().filename().string());
        }
        umount2(directory_.c_str(), MNT_DETACH);
        fs::remove(directory_);
        fs::rename(saved, directory_);
    }
    bool Mounted() const { return mounted_; }

private:
    std::string directory_;
    bool mounted_ = false;
};

TEST_F(CoordinationTest, ExclusiveCreationRefusedByTheHomeDirectory) {
    struct Case {
        int freeFiles;  // the decision lock file takes the first
        const char* shown;
    } cases[] = {{1, kUserNumberNotMade}, {2, kProgramNumberNotMade}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Write("V/L.VSF", "");
        fs::remove(Host("V/APP.LCK"));
        FullHomeDirectory home(Host("V"), c.freeFiles);
        if (!home.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
        // Attributes would take room on the small file system too: keep them out of it.
        ProcessorRun run = Run("DECOMPRESS", "L", {{"VARNO_KEYS", "Enter"}, {"VARNO_NO_XATTR", "1"}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.Shows(c.shown)) << run.screenLog;
        EXPECT_EQ(Signal("L"), "Error=ERROR\r\n");
        EXPECT_TRUE(CoordinationFiles().empty());  // a user number taken is given back
    }
}

}  // namespace

namespace {

// The busy refusals with a program the internal engine keeps compressed, large enough that its
// decompression and compression take a while: a second user starts while the first is in the
// middle of one. The first user's run is stopped (SIGSTOP) as soon as its marker exists, which
// makes it as slow as the test needs, or killed there, as a processor that was cut off. Both
// "being decompressed" refusals (12, 13) and both "being compressed" ones (7, 8) show the same
// text; which one it is shows in the signal file and the files left.
class BusyRefusalTest : public CoordinationTest {
protected:
    void SetUp() override {
        CoordinationTest::SetUp();
        WriteProgram("ProgramConcurrentAccess=2\r\n", "INTZIP");
        Write("APP/DATA/LARGE.DAT", varno_test::PatternText(2 << 20, 5));
        original_ = Tree("APP");
        // The first launch finds no archive and compresses the loose tree.
        ASSERT_EQ(Decompress("FIRST").exitCode, 0);
        ProcessorRun first = Compress("FIRST");
        ASSERT_FALSE(first.Shows(" Error! ")) << first.screenLog;
        ASSERT_EQ(Archived(), original_);
    }

    // Starts a run of launch `launch` and, as soon as `ready` says so, sends it `signal`. False
    // when the run ended before.
    bool StartAndSignalWhen(std::optional<varno_test::StartedProcessor>& run, const std::string& mode,
                            const std::string& launch, const std::function<bool()>& ready, int signal) {
        const std::string scratch = scratch_ + "/" + launch;
        fs::create_directories(scratch);
        run.emplace(varno_test::StartVarnoProcessor({mode, "C:\\V\\", "W.VPF", launch + ".VSF", ""}, {}, scratch));
        while (!ready()) {
            if (run->Ended()) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(run->Pid(), signal);
        return true;
    }

    // True while a run holds the program's decision lock (a byte-range lock on the first byte
    // of its lock file).
    bool DecisionLockHeld() const {
        const int descriptor = open(Host("V/APP.LCK").c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return false;
        struct flock region = {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        region.l_len = 1;
        const bool held = fcntl(descriptor, F_OFD_GETLK, &region) == 0 && region.l_type != F_UNLCK;
        close(descriptor);
        return held;
    }

    // What the archive holds, as Info-ZIP's unzip extracts it.
    varno_test::FileTree Archived() { return varno_test::UnzippedTree(Host("APP/APP.ZIP"), scratch_ + "/unzipped"); }

    varno_test::FileTree original_;
};

constexpr char kBeingDecompressed[] = "This program is currently being decompressed.";
constexpr char kBeingCompressed[] = "This program is currently being compressed.";

TEST_F(BusyRefusalTest, AUserStartingWhileTheProgramIsDecompressedIsRefused) {
    struct Case {
        const char* name;
        int signal;                  // what the first user's decompression gets
        const char* secondsSignal;   // the refused user's signal file
    } cases[] = {
        // 13 while waiting for its decision: the decompressing user holds the decision lock,
        // so the second user is refused before it takes a number.
        {"decompression under way", SIGSTOP, "Error=ERROR\r\n"},
        // 13 from the busy check: the lock went with the processor that was cut off, its
        // marker and numbers stay and block the program until the file cleanup.
        {"decompression cut off", SIGKILL,
         "ProgramNumberFile=C:\\V\\APP.P01\r\nUserNumberFile=C:\\V\\APP.U01\r\nError=ERROR\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<varno_test::StartedProcessor> first;
        Write("V/A.VSF", "");
        ASSERT_TRUE(StartAndSignalWhen(first, "DECOMPRESS", "A", [&] { return Exists("V/APP.DSF"); }, c.signal))
            << "the decompression ended before it could be caught: make the program larger";
        if (c.signal == SIGKILL) {
            EXPECT_EQ(first->Wait().signal, SIGKILL);  // its lock goes with it
        }

        ProcessorRun second = Decompress("B", {{"VARNO_KEYS", "Enter"}});
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_TRUE(second.Shows(kBeingDecompressed)) << second.screenLog;
        EXPECT_EQ(Signal("B"), c.secondsSignal);
        EXPECT_EQ(CoordinationFiles(), (std::set<std::string>{"APP.DSF", "APP.P00", "APP.U00"}));

        if (c.signal == SIGKILL) {
            EXPECT_EQ(Archived(), original_);  // the archive goes only once all is extracted
            continue;
        }
        kill(first->Pid(), SIGCONT);
        ProcessorRun decompressed = first->Wait();
        EXPECT_EQ(decompressed.exitCode, 0);
        EXPECT_FALSE(decompressed.Shows(" Error! ")) << decompressed.screenLog;
        EXPECT_EQ(Tree("APP"), original_);
        EXPECT_EQ(Compress("A").exitCode, 0);
        EXPECT_EQ(Archived(), original_);
        EXPECT_EQ(Tree("APP", "APP.ZIP"), varno_test::FileTree{});
        EXPECT_TRUE(CoordinationFiles().empty());
    }
}

TEST_F(BusyRefusalTest, AUserStartingWhileTheProgramIsCompressedIsRefused) {
    struct Case {
        const char* name;
        int signal;  // what the first user's compression gets
    } cases[] = {{"compression under way", SIGSTOP}, {"compression cut off", SIGKILL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Decompress("A").exitCode, 0);
        ASSERT_EQ(Tree("APP"), original_);
        std::optional<varno_test::StartedProcessor> first;
        // Caught compressing, its decision taken: with the marker it gave up its user number; it
        // keeps its program number until it ends.
        ASSERT_TRUE(StartAndSignalWhen(
            first, "COMPRESS", "A", [&] { return Exists("V/APP.CSF") && !DecisionLockHeld(); }, c.signal))
            << "the compression ended before it could be caught: make the program larger";
        if (c.signal == SIGKILL) {
            EXPECT_EQ(first->Wait().signal, SIGKILL);  // its lock goes with it
        }

        // 8 from the busy check.
        ProcessorRun second = Decompress("B", {{"VARNO_KEYS", "Enter"}});
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_TRUE(second.Shows(kBeingCompressed)) << second.screenLog;
        EXPECT_EQ(Signal("B"), "ProgramNumberFile=C:\\V\\APP.P01\r\nUserNumberFile=C:\\V\\APP.U00\r\nError=ERROR\r\n");
        EXPECT_EQ(CoordinationFiles(), (std::set<std::string>{"APP.CSF", "APP.P00"}));

        if (c.signal == SIGKILL) {
            // Nothing is lost: the loose files go only once the archive holds them (the
            // unfinished archive and the engine's work file stay beside them).
            const varno_test::FileTree loose = Tree("APP", "APP.ZIP");
            for (const auto& [name, file] : original_) {
                EXPECT_TRUE(loose.count(name) && loose.at(name) == file) << name;
            }
            continue;
        }
        kill(first->Pid(), SIGCONT);
        ProcessorRun compressed = first->Wait();
        EXPECT_EQ(compressed.exitCode, 0);
        EXPECT_FALSE(compressed.Shows(" Error! ")) << compressed.screenLog;
        EXPECT_EQ(Archived(), original_);
        EXPECT_EQ(Tree("APP", "APP.ZIP"), varno_test::FileTree{});
        EXPECT_TRUE(CoordinationFiles().empty());
    }
}

// The markers of the decompression and the compression are made exclusively too: a home
// directory that refuses them refuses the run as a busy one would, and loses nothing.
TEST_F(BusyRefusalTest, MarkersTheHomeDirectoryRefuses) {
    {
        // 12: the decision lock file is there already, the two numbers take the last files.
        Write("V/B.VSF", "");
        FullHomeDirectory home(Host("V"), 2);
        if (!home.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
        ProcessorRun run = Run("DECOMPRESS", "B", {{"VARNO_KEYS", "Enter"}, {"VARNO_NO_XATTR", "1"}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.Shows(kBeingDecompressed)) << run.screenLog;
        EXPECT_EQ(Signal("B"), "ProgramNumberFile=C:\\V\\APP.P00\r\nUserNumberFile=C:\\V\\APP.U00\r\nError=ERROR\r\n");
        EXPECT_TRUE(CoordinationFiles().empty());
    }
    EXPECT_EQ(Archived(), original_);
    EXPECT_EQ(Tree("APP", "APP.ZIP"), varno_test::FileTree{});

    // 7: the last user's compress marker cannot be made; the program stays loose, whole.
    ASSERT_EQ(Decompress("A").exitCode, 0);
    {
        FullHomeDirectory home(Host("V"), 0);
        ProcessorRun run = Run("COMPRESS", "A", {{"VARNO_KEYS", "Enter"}, {"VARNO_NO_XATTR", "1"}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.Shows(kBeingCompressed)) << run.screenLog;
        EXPECT_EQ(Signal("A"), "ProgramNumberFile=C:\\V\\APP.P00\r\nUserNumberFile=C:\\V\\APP.U00\r\nError=ERROR\r\n");
        EXPECT_TRUE(CoordinationFiles().empty());
    }
    EXPECT_EQ(Tree("APP"), original_);
}

}  // namespace
