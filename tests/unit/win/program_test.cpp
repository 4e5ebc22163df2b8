// Started programs: an argument vector reaches the program whole, and a program counts as
// running until everything it started has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/win/program.h"
#include "tests/support/host_files.h"

namespace {

// Real shell commands are started through StartProgram, waited for with WaitForProgram, and judged
// by their exit status and the files they leave in a temporary directory. Status and usage are
// read after the wait, when the program and its children have ended.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VARNO_UI", "headless", 1);
        // The process id keeps test processes running side by side out of each other's files.
        directory_ = std::filesystem::temp_directory_path() / ("varno-program-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::filesystem::path directory_;
};

TEST_F(ProgramTest, ArgumentsArriveWholeInTheGivenDirectory) {
    std::string out = (directory_ / "out").string();
    int error = 0;
    // After the script, "sh" becomes $0, the output path $1 and "a b;c" $2. Had the last argument
    // been split or read as shell text, the file would not hold it in one piece; the "|" marks
    // where it ends.
    auto program = win::StartProgram({"/bin/sh", "-c", "pwd > \"$1\"; printf '%s|' \"$2\" >> \"$1\"", "sh", out, "a b;c"},
                                     directory_.string(), win::ShowMode::kShow, nullptr, &error);
    ASSERT_TRUE(program);
    win::WaitForProgram(*program);
    EXPECT_EQ(program->exitStatus, 0);
    EXPECT_EQ(varno_test::ReadHostFile(out), directory_.string() + "\na b;c|");
}

TEST_F(ProgramTest, AProgramRunsUntilWhatItLeftBehindHasEnded) {
    std::string late = (directory_ / "late").string();
    int error = 0;
    auto start = std::chrono::steady_clock::now();
    // The outer shell exits with 4 at once, while its background child sleeps for a second before
    // writing the file named by $0. Waiting for the shell alone would find no file.
    auto program = win::StartProgram({"/bin/sh", "-c", "(sleep 1; echo done > \"$0\") & exit 4", late}, "",
                                     win::ShowMode::kShow, nullptr, &error);
    ASSERT_TRUE(program);
    win::WaitForProgram(*program);
    EXPECT_EQ(varno_test::ReadHostFile(late), "done\n") << "the wait lasted until the left-behind child ended";
    // The status is that of the program started, not of the child that ended last.
    EXPECT_EQ(program->exitStatus, 4);
    // The child sleeps for 1000 ms; 900 leaves room for timing differences.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(win::ModuleUsage(*program), 0);
}

TEST_F(ProgramTest, AProgramThatCannotStartGivesItsError) {
    int error = 0;
    // The directory exists but the file does not, and the failure is known from the call itself,
    // not from a later exit status.
    EXPECT_FALSE(win::StartProgram({(directory_ / "none").string()}, "", win::ShowMode::kShow, nullptr, &error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
