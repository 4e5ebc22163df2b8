// The rewrite under faults: a disk that fills up (a small tmpfs where this process may mount
// one, and always a file-size limit in a child process) and a writer killed with SIGKILL at
// random moments. After each the archive is the old one byte for byte, or the complete new one,
// or the next open puts the complete copy back; a clean failure leaves no ".!!!".
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/zip/sample_data.h"
#include "tests/unit/zip/write_support.h"

namespace {

using varno_test::ReadHostFile;

class FaultInjection : public ::testing::Test {
protected:
    void SetUp() override {
        // D: holds the files to add, C: the archive.
        for (int i = 0; i < 6; ++i) {
            varno_test::WriteHostFile(drives_.Host('D') + "/SRC/R" + std::to_string(i) + ".BIN",
                                      (std::filesystem::create_directories(drives_.Host('D') + "/SRC"),
                                       varno_test::RandomBytes(400000, i)));
        }
        varno_test::WriteHostFile(drives_.Host('D') + "/SRC/OLD.TXT", varno_test::TextBytes(20000));
        ASSERT_EQ(dos::SetCurrentDrive('D'), 0);
        ASSERT_EQ(dos::ChangeDirectory("D:\\SRC"), 0);
    }

    // Makes C:\A.ZIP holding OLD.TXT and returns its bytes.
    std::vector<uint8_t> MakeOldArchive() {
        EXPECT_EQ(varno_test::AddFiles("C:\\A.ZIP", {"OLD.TXT"}), 0);
        return ReadHostFile(drives_.Host('C') + "/A.ZIP");
    }

    void ExpectOldArchiveAndNoCopy(const std::vector<uint8_t>& old) {
        EXPECT_TRUE(ReadHostFile(drives_.Host('C') + "/A.ZIP") == old);
        EXPECT_FALSE(std::filesystem::exists(drives_.Host('C') + "/A.!!!"));
    }

    varno_test::TempDrives drives_{"CD"};
};

TEST_F(FaultInjection, AFullTmpfsLeavesTheOldArchive) {
    const std::string mountPoint = drives_.Host('C');
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "mounting a tmpfs is not permitted here; the file-size limit test covers a full disk";
    }
    const auto old = MakeOldArchive();
    EXPECT_EQ(varno_test::AddFiles("C:\\A.ZIP", {"*.BIN"}), 101);
    ExpectOldArchiveAndNoCopy(old);
    // Nothing but the archive is left on the small disk.
    size_t entries = 0;
    for (auto it = std::filesystem::directory_iterator(mountPoint); it != std::filesystem::directory_iterator(); ++it) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    umount2(mountPoint.c_str(), MNT_DETACH);
}

TEST_F(FaultInjection, AFileSizeLimitLeavesTheOldArchive) {
    const auto old = MakeOldArchive();
    pid_t child = fork();
    if (child == 0) {
        rlimit limit{1000000, 1000000};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
        _exit(varno_test::AddFiles("C:\\A.ZIP", {"*.BIN"}) == 101 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the add did not fail with 101";
    ExpectOldArchiveAndNoCopy(old);
}

TEST_F(FaultInjection, KillingTheWriterNeverLosesTheArchive) {
    const auto old = MakeOldArchive();
    const std::string archive = drives_.Host('C') + "/A.ZIP";
    auto runAdd = [&] {
        pid_t child = fork();
        if (child == 0) {
            varno_test::AddSettings settings;
            settings.level = 9;
            _exit(varno_test::AddFiles("C:\\A.ZIP", {"*.BIN", "OLD.TXT"}, settings) == 0 ? 0 : 1);
        }
        return child;
    };
    // One undisturbed run gives the complete new archive and the time the add takes.
    auto start = std::chrono::steady_clock::now();
    pid_t child = runAdd();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto duration = std::chrono::steady_clock::now() - start;
    const auto complete = ReadHostFile(archive);
    ASSERT_NE(complete, old);

    std::mt19937 random(12345);
    int sawOld = 0, sawNew = 0, recovered = 0;
    for (int round = 0; round < 10; ++round) {
        varno_test::WriteHostFile(archive, old);
        auto delay = std::chrono::duration_cast<std::chrono::microseconds>(duration) * (random() % 1300) / 1000;  // some after the end
        child = runAdd();
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);

        recovered += std::filesystem::exists(drives_.Host('C') + "/A.!!!");
        // The next open alone puts things right.
        SCOPED_TRACE("round " + std::to_string(round));
        zip::ZipEngine engine;
        EXPECT_EQ(zip::ZipOpen(engine, "C:\\A.ZIP"), 0);
        zip::ZipClose(engine);
        const auto now = ReadHostFile(archive);
        EXPECT_TRUE(now == old || now == complete);
        sawOld += now == old;
        sawNew += now == complete;
        EXPECT_FALSE(std::filesystem::exists(drives_.Host('C') + "/A.!!!"));
    }
    // Most kills land inside the rewrite, where only the copy is complete.
    EXPECT_GT(recovered, 0);
    std::printf("kills: %d old, %d new, %d recovered from the copy\n", sawOld, sawNew, recovered);
}

}  // namespace
