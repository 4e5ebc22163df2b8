// The run-time error screen: which failure gives which code, and the fatal-signal paths run
// for real in child processes (plain build only: the sanitizers own these signals in theirs).
#include "processor/core/runtime_error_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>

#include "processor/core/runtime_failure.h"
#include "processor/textui/textui.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_SANITIZER 1
#endif

namespace core {
namespace {

TEST(RuntimeErrorScreen, ExceptionsMapToCodes) {
    struct Case {
        std::exception_ptr failure;
        int code;
    } cases[] = {
        {std::make_exception_ptr(RunTimeFailure(5, "open")), 5},
        {std::make_exception_ptr(RunTimeFailure(101, "write")), 101},
        {std::make_exception_ptr(std::bad_alloc()), 203},
        {std::make_exception_ptr(std::out_of_range("x")), 201},
        {std::make_exception_ptr(std::length_error("x")), 201},
        {std::make_exception_ptr(std::overflow_error("x")), 205},
        {std::make_exception_ptr(std::underflow_error("x")), 206},
        {std::make_exception_ptr(std::invalid_argument("x")), 106},
        {std::make_exception_ptr(std::runtime_error("x")), 217},
        {std::make_exception_ptr(42), 217},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportForException(c.failure).code, c.code);
}

TEST(RuntimeErrorScreen, SignalsMapToCodes) {
    EXPECT_EQ(RuntimeCodeForSignal(SIGFPE, FPE_INTDIV, false), 200);
    EXPECT_EQ(RuntimeCodeForSignal(SIGFPE, FPE_FLTDIV, false), 200);
    EXPECT_EQ(RuntimeCodeForSignal(SIGFPE, FPE_FLTOVF, false), 205);
    EXPECT_EQ(RuntimeCodeForSignal(SIGFPE, FPE_FLTUND, false), 206);
    EXPECT_EQ(RuntimeCodeForSignal(SIGFPE, FPE_FLTINV, false), 207);
    EXPECT_EQ(RuntimeCodeForSignal(SIGSEGV, SEGV_MAPERR, true), 202);
    EXPECT_EQ(RuntimeCodeForSignal(SIGSEGV, SEGV_MAPERR, false), 204);
    EXPECT_EQ(RuntimeCodeForSignal(SIGBUS, BUS_ADRERR, false), 204);
    EXPECT_EQ(RuntimeCodeForSignal(SIGBUS, BUS_MCEERR_AR, false), 162);
}

TEST(RuntimeErrorScreen, AddressesSplitIntoSegmentAndOffset) {
    RuntimeErrorReport none = SplitAddress(5, 0);
    EXPECT_EQ(none.segment, 0u);
    EXPECT_EQ(none.offset, 0u);
}

#ifndef UNDER_SANITIZER

// Runs `fault` in a child process that has the screen and the handlers installed, and
// returns the screen log; `*status` receives the wait status.
std::string RunFaultingChild(const std::function<void()>& fault, int* status) {
    std::string log = (std::filesystem::temp_directory_path() /
                       ("varno-rte-" + std::to_string(getpid()) + ".log")).string();
    std::filesystem::remove(log);
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        setenv("VARNO_HEADLESS", "1", 1);
        setenv("VARNO_KEYS", "Enter", 1);
        setenv("VARNO_SCREEN_LOG", log.c_str(), 1);
        textui::InitializeScreen();
        InstallRuntimeErrorScreen();
        fault();
        _exit(99);
    }
    waitpid(child, status, 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    return text.str();
}

volatile int zero = 0;
volatile int numerator = 7;
volatile int depthLimit = INT_MAX;

int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == depthLimit) return 0;
    return Recurse(depth + 1) + frame[0];
}

TEST(RuntimeErrorScreen, FatalSignalsShowTheScreenAndEndWithCodeZero) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* code;
        const char* message;
    } cases[] = {
        {"division by zero", [] { volatile int x = numerator / zero; (void)x; }, "Code = 200",
         "Message = Division by zero"},
        {"bad pointer",
         [] {
             volatile uintptr_t bad = 16;
             *reinterpret_cast<volatile int*>(bad) = 1;
         },
         "Code = 204", "Message = Invalid pointer operation"},
        {"stack overflow", [] { Recurse(0); }, "Code = 202", "Message = Stack overflow error"},
        {"mapping past the end of a file",
         [] {
             FILE* empty = tmpfile();
             void* map = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(empty), 0);
             volatile char c = *static_cast<volatile char*>(map);
             (void)c;
         },
         "Code = 204", "Message = Invalid pointer operation"},
    };
    for (const Case& c : cases) {
        int status = 0;
        std::string log = RunFaultingChild(c.fault, &status);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << " status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        EXPECT_NE(log.find(" Error! "), std::string::npos) << c.name << log;
        EXPECT_NE(log.find("A run-time error has occurred."), std::string::npos) << c.name << log;
        EXPECT_NE(log.find("Address = "), std::string::npos) << c.name << log;
        EXPECT_NE(log.find(c.code), std::string::npos) << c.name << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << log;
    }
}

#endif

}  // namespace
}  // namespace core
