// The decisions of starting and ending users taken at the same time, each user a forked
// process with its own run context on one shared home directory: the decision lock keeps
// "take my numbers and decide whether to decompress" and "am I the last user / take the
// compress marker" from interleaving. The moments are set by pipes; a sleep only shows that a
// process is still waiting.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "processor/coordination/coordination.h"
#include "processor/core/run_end.h"
#include "processor/core/runtime_failure.h"
#include "processor/textui/textui.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// How a user's process ended.
enum Outcome : int {
    kRunEnded = 0,        // EndRun or FailRun
    kRunTimeFailure = 3,  // an unchecked file operation failed
    kCompressing = 10,    // TakeCompressMarker returned: this user compresses
    kReturned = 11,       // the body returned
};

// One user: a forked process running `body`, which may stop at Pause() until the test lets it
// go on.
class User {
public:
    User(const std::string& screenLog, const std::function<void(User&)>& body) : screenLog_(screenLog) {
        if (pipe(toChild_) != 0 || pipe(fromChild_) != 0) throw std::runtime_error("pipe");
        fflush(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        setenv("VARNO_HEADLESS", "1", 1);
        setenv("VARNO_KEYS", "Enter", 1);
        setenv("VARNO_SCREEN_LOG", screenLog.c_str(), 1);
        textui::InitializeScreen();
        // The run's end comes as the process's exit or as an exception, whichever the
        // processor uses; both count as the end of the run here.
        try {
            body(*this);
        } catch (const core::RunTimeFailure&) {
            _exit(kRunTimeFailure);
        } catch (...) {
            _exit(kRunEnded);
        }
        _exit(kReturned);
    }
    ~User() { Wait(); }

    // In the child: tells the test it got here and waits until the test lets it go on.
    void Pause() {
        char byte = 0;
        if (write(fromChild_[1], &byte, 1) != 1 || read(toChild_[0], &byte, 1) != 1) _exit(99);
    }
    // In the test: true once the child has paused (false when it ended first).
    bool Paused() {
        char byte = 0;
        return read(fromChild_[0], &byte, 1) == 1;
    }
    void Resume() {
        char byte = 0;
        ASSERT_EQ(write(toChild_[1], &byte, 1), 1);
    }
    // True when the process has not ended after `milliseconds`.
    bool StillRunningAfter(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        int status = 0;
        if (ended_ || waitpid(pid_, &status, WNOHANG) != 0) {
            if (!ended_) Record(status);
            return false;
        }
        return true;
    }
    int Wait() {
        int status = 0;
        if (!ended_ && waitpid(pid_, &status, 0) == pid_) Record(status);
        return outcome_;
    }
    std::string ScreenLog() const { return varno_test::ReadHostFile(screenLog_); }

private:
    void Record(int status) {
        ended_ = true;
        outcome_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string screenLog_;
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool ended_ = false;
    int outcome_ = -1;
};

class DecisionsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Host("V")); }

    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }
    std::string Log(const std::string& user) const { return drives_.Root() + "/" + user + ".log"; }
    bool Exists(const std::string& name) const { return fs::exists(Host("V/" + name)); }
    // A number file of a user whose launch is under way.
    void Plant(const std::string& name) {
        std::ofstream(Host("V/" + name)).flush();
        ASSERT_EQ(dos::SetAttributes("C:\\V\\" + name, dos::kAttrReadOnly), 0);
    }

    // The run context of one user of program APP (home C:\V\), holding `userNumber` if given.
    static core::RunContext Context(const std::string& userNumber = "") {
        core::RunContext context;
        context.homeDirectory = "C:\\V\\";
        context.signalFilePath = "C:\\V\\S.VSF";
        context.startDrive = "C:";
        context.programBase = "C:\\V\\APP";
        context.archivePath = "C:\\V\\APP";
        context.compressMarkerPath = "C:\\V\\APP.CSF";
        context.decompressMarkerPath = "C:\\V\\APP.DSF";
        context.selectiveLockPath = "C:\\V\\APP.SXT";
        context.globalSettings.networkMultitasker = "YES";
        context.programSettings.highestProgramNumber = 255;
        if (!userNumber.empty()) context.userNumberPath = "C:\\V\\APP." + userNumber;
        return context;
    }

    // An ending user: the last-user check and the compressor's first step.
    static void End(const std::string& userNumber, User* pauseBetween = nullptr) {
        core::RunContext context = Context(userNumber);
        coordination::CheckLastUser(context);
        if (pauseBetween) pauseBetween->Pause();
        coordination::TakeCompressMarker(context);
        _exit(context.holdsCompressMarker ? kCompressing : kReturned);
    }

    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Host("V"))) {
            std::string name = entry.path().filename().string();
            if (name != "APP.LCK" && name != "S.VSF") names.insert(name);
        }
        return names;
    }

    varno_test::TempDrives drives_;
};

TEST_F(DecisionsTest, OfTwoUsersEndingTogetherExactlyOneCompresses) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Plant("APP.U00");
        Plant("APP.U01");
        User first(Log("first"), [](User&) { End("U00"); });
        User second(Log("second"), [](User&) { End("U01"); });
        std::multiset<int> outcomes = {first.Wait(), second.Wait()};
        EXPECT_EQ(outcomes, (std::multiset<int>{kRunEnded, kCompressing}));
        // The compressing user gave up its number; the other one's went with its run.
        EXPECT_EQ(Files(), std::set<std::string>{"APP.CSF"});
        dos::SetAttributes("C:\\V\\APP.CSF", 0);
        fs::remove(Host("V/APP.CSF"));
    }
}

TEST_F(DecisionsTest, AnEndingUserWaitsForAStartingUserThatIsThenRefused) {
    Plant("APP.U00");
    User starting(Log("starting"), [](User& self) {
        core::RunContext context = Context();
        context.programSettings.highestProgramNumber = -1;  // admits nobody
        coordination::TakeUserNumber(context);
        self.Pause();
        coordination::TakeProgramNumber(context);
    });
    ASSERT_TRUE(starting.Paused());
    EXPECT_TRUE(Exists("APP.U01"));
    User ending(Log("ending"), [](User&) { End("U00"); });
    EXPECT_TRUE(ending.StillRunningAfter(300)) << "the ending user decided while a start was being decided";
    starting.Resume();
    EXPECT_EQ(starting.Wait(), kRunEnded);
    EXPECT_NE(starting.ScreenLog().find("maximum"), std::string::npos);
    // The refused user is gone: the ending one is the last and compresses.
    EXPECT_EQ(ending.Wait(), kCompressing);
    EXPECT_EQ(Files(), std::set<std::string>{"APP.CSF"});
}

TEST_F(DecisionsTest, AUserStartingAfterTheLastUserCheckKeepsTheProgram) {
    Plant("APP.U00");
    User ending(Log("ending"), [](User& self) { End("U00", &self); });
    ASSERT_TRUE(ending.Paused());  // it found itself the last user
    User starting(Log("starting"), [](User&) {
        core::RunContext context = Context();
        coordination::TakeUserNumber(context);
        coordination::TakeProgramNumber(context);
        coordination::CheckBusyMarkers(context);
        bool decompresses = coordination::EnterDecompression(context);
        _exit(decompresses ? kCompressing : kReturned);
    });
    // It finds the ending user's number file, so the program is decompressed: it runs it.
    EXPECT_EQ(starting.Wait(), kReturned);
    ending.Resume();
    // The ending user sees the new user at the compress marker and leaves the program to it.
    EXPECT_EQ(ending.Wait(), kRunEnded);
    EXPECT_EQ(Files(), (std::set<std::string>{"APP.P00", "APP.U01"}));
}

TEST_F(DecisionsTest, AStartingUserIsRefusedAtOnceWhileAnotherDecompresses) {
    std::ofstream(Host("V/APP.ARJ")) << "archive";
    User decompressing(Log("decompressing"), [](User& self) {
        core::RunContext context = Context();
        context.programSettings.compressionType = settings::CompressionType::kArj;
        coordination::TakeUserNumber(context);
        if (!coordination::EnterDecompression(context)) _exit(kReturned);
        self.Pause();  // decompressing, the decision lock held
        core::CleanUp(context, core::kCleanupDecompressMarker);
        coordination::EndStartDecision();
        self.Pause();  // running the program
    });
    ASSERT_TRUE(decompressing.Paused());
    EXPECT_TRUE(Exists("APP.DSF"));

    auto start = [](User&) {
        core::RunContext context = Context();
        context.programSettings.compressionType = settings::CompressionType::kArj;
        coordination::TakeUserNumber(context);
        _exit(coordination::EnterDecompression(context) ? kCompressing : kReturned);
    };
    User refused(Log("refused"), start);
    EXPECT_EQ(refused.Wait(), kRunEnded);
    EXPECT_NE(refused.ScreenLog().find("This program is currently being decompressed."), std::string::npos);
    EXPECT_EQ(Files(), (std::set<std::string>{"APP.ARJ", "APP.DSF", "APP.U00"}));

    // Once the decompression is over the next user finds the program in use and skips it.
    decompressing.Resume();
    ASSERT_TRUE(decompressing.Paused());
    User skipping(Log("skipping"), start);
    EXPECT_EQ(skipping.Wait(), kReturned);
    EXPECT_EQ(Files(), (std::set<std::string>{"APP.ARJ", "APP.U00", "APP.U01"}));
    decompressing.Resume();
}

TEST_F(DecisionsTest, TheCompressMarker) {
    struct Case {
        const char* name;
        std::vector<std::string> planted;
        int outcome;
        std::set<std::string> left;
    } cases[] = {
        {"last user", {"APP.U00"}, kCompressing, {"APP.CSF"}},
        {"another user", {"APP.U00", "APP.U07"}, kRunEnded, {"APP.U07"}},
        {"marker left behind", {"APP.U00", "APP.CSF"}, kRunEnded, {"APP.CSF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : c.planted) Plant(name);
        User user(Log("user"), [](User&) {
            core::RunContext context = Context("U00");
            coordination::TakeCompressMarker(context);
            _exit(context.holdsCompressMarker && context.userNumberPath.empty() ? kCompressing : kReturned);
        });
        EXPECT_EQ(user.Wait(), c.outcome);
        EXPECT_EQ(Files(), c.left);
        if (c.name == std::string("marker left behind")) {
            EXPECT_NE(user.ScreenLog().find("This program is currently being compressed."), std::string::npos);
        }
        for (const std::string& name : Files()) {
            dos::SetAttributes("C:\\V\\" + name, 0);
            fs::remove(Host("V/" + name));
        }
    }
}

TEST_F(DecisionsTest, AnythingPlantedInThePlaceOfTheLockFileNeitherHangsNorStopsARun) {
    std::ofstream(Host("V/OTHER.DAT")) << "someone else's";
    struct Case {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"directory", [&] { fs::create_directory(Host("V/APP.LCK")); }},
        {"link to another file", [&] { fs::create_symlink("OTHER.DAT", Host("V/APP.LCK")); }},
        {"link out of the drive", [&] { fs::create_symlink("/etc/hostname", Host("V/APP.LCK")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        User user(Log("user"), [](User&) {
            core::RunContext context = Context();
            coordination::TakeUserNumber(context);
            coordination::EndStartDecision();
            _exit(kReturned);
        });
        EXPECT_EQ(user.Wait(), kReturned);
        EXPECT_TRUE(Exists("APP.U00"));
        EXPECT_EQ(varno_test::ReadHostFile(Host("V/OTHER.DAT")), "someone else's");
        dos::SetAttributes("C:\\V\\APP.U00", 0);
        fs::remove(Host("V/APP.U00"));
        fs::remove(Host("V/APP.LCK"));
    }
}

}  // namespace
