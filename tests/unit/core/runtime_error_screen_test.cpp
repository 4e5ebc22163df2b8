// The run-time error screen: which failure gives which code, and the fatal-signal paths run
// for real in child processes (plain build only: the sanitizers own these signals in theirs).
#include "processor/core/runtime_error_screen.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "processor/core/runtime_failure.h"
#include "tests/unit/core/child_process.h"
#include "tests/unit/core/run_to_end.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature. The test is nested because a compiler
// without that macro could not parse the call, even behind a defined() in the same condition.
#define UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC's way of saying the same. If both branches apply, the second definition is identical to the
// first, which the language allows.
#define UNDER_SANITIZER 1
#endif

namespace core {
namespace {

// Checks the run-time error screen from the mapping of a failure to the finished display. The
// first tests call the mapping functions directly, with exceptions, signal numbers and addresses.
// The next shows prepared reports through RunUntilEnded in this process. The last raises real
// faults in child processes and searches their screen log, since a fault needs handlers installed
// and ends the process it strikes; it is left out of address-sanitizer builds.
TEST(RuntimeErrorScreen, ExceptionsMapToCodes) {
    struct Case {
        // An exception_ptr lets one table hold unrelated types, even a thrown int. overflow_error
        // and underflow_error derive from runtime_error, so code that looked for the base first
        // would give 217 for them instead of 205 and 206.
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
    // This line and the next differ only in the last argument, which alone decides between stack
    // overflow (202) and a bad pointer (204).
    EXPECT_EQ(RuntimeCodeForSignal(SIGSEGV, SEGV_MAPERR, true), 202);
    EXPECT_EQ(RuntimeCodeForSignal(SIGSEGV, SEGV_MAPERR, false), 204);
    EXPECT_EQ(RuntimeCodeForSignal(SIGBUS, BUS_ADRERR, false), 204);
    // The signal is the same as above, but this si_code reports a hardware memory error, so it has
    // a code of its own.
    EXPECT_EQ(RuntimeCodeForSignal(SIGBUS, BUS_MCEERR_AR, false), 162);
}

TEST(RuntimeErrorScreen, AddressesSplitIntoSegmentAndOffset) {
    RuntimeErrorReport none = SplitAddress(5, 0);
    EXPECT_EQ(none.segment, 0u);
    EXPECT_EQ(none.offset, 0u);
}

TEST(RuntimeErrorScreen, ScreenForAnExceptionEndsWithCodeZero) {
    struct Case {
        // The fields are code, segment and offset: {203, 1, 2} must show "Code = 203" and "Address
        // = 1:2".
        RuntimeErrorReport report;
        std::vector<std::string> shown;
        // Code 217 shows only the general message, so the text "Code = " must be absent from its
        // screen.
        bool codeShown;
    } cases[] = {
        {{203, 1, 2}, {"Address = 1:2", "Code = 203", "Message = Heap overflow error"}, true},
        {{1008, 0, 0}, {"Address = 0:0", "Code = 1008", "Message = EMS Memory Swap Error"}, true},
        {{217, 0, 0}, {"Unknown (or Unhandled) Error!"}, false},
    };
    for (const Case& c : cases) {
        core_test::RunEnd end = core_test::RunUntilEnded([&] { ShowRuntimeErrorScreen(c.report); });
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(end.Shows(" Error! ")) << end.screens;
        for (const std::string& text : c.shown) EXPECT_TRUE(end.Shows(text)) << text << end.screens;
        EXPECT_EQ(end.Shows("Code = "), c.codeShown);
    }
}

#ifndef UNDER_SANITIZER

// Volatile forces real loads at run time. With constants the compiler could fold the division
// away, or reason about the recursion and drop it.
volatile int zero = 0;
volatile int numerator = 7;
// At 512 bytes or more a frame, reaching this depth would take about a tebibyte of stack, so the
// overflow comes long before the limit does.
volatile int depthLimit = INT_MAX;

// The volatile array keeps each frame large, and adding frame[0] after the call keeps it from
// being a tail call, which could become a loop that never uses up the stack.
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
             // Address 16 lies in the lowest page, which is normally unmapped, so the write raises
             // SIGSEGV. Volatile hides the constant from the optimizer.
             volatile uintptr_t bad = 16;
             *reinterpret_cast<volatile int*>(bad) = 1;
         },
         "Code = 204", "Message = Invalid pointer operation"},
        {"stack overflow", [] { Recurse(0); }, "Code = 202", "Message = Stack overflow error"},
        {"mapping past the end of a file",
         [] {
             // The file has no bytes, so mapping a page of it succeeds but the read lies past its
             // end and raises SIGBUS, not SIGSEGV. The expected code is still 204.
             FILE* empty = tmpfile();
             void* map = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(empty), 0);
             volatile char c = *static_cast<volatile char*>(map);
             (void)c;
         },
         "Code = 204", "Message = Invalid pointer operation"},
    };
    for (const Case& c : cases) {
        core_test::ChildEnd end = core_test::RunInChild([&] {
            // Installed inside the child's body, so the handlers are in place before the fault and
            // the test process keeps its own.
            InstallRuntimeErrorScreen();
            c.fault();
        });
        const std::string& log = end.screenLog;
        EXPECT_EQ(end.exitCode, 0) << c.name << " signal " << end.signal;
        EXPECT_NE(log.find(" Error! "), std::string::npos) << c.name << log;
        EXPECT_NE(log.find("A run-time error has occurred."), std::string::npos) << c.name << log;
        // Only the label is checked, because the address depends on where the code was loaded.
        EXPECT_NE(log.find("Address = "), std::string::npos) << c.name << log;
        EXPECT_NE(log.find(c.code), std::string::npos) << c.name << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << log;
    }
}

#endif

}  // namespace
}  // namespace core
