// The run-time error screen: exception mapping, fatal-signal handlers and the screen itself.
#include "processor/core/runtime_error_screen.h"

#include <link.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "processor/core/message_catalogue.h"
#include "processor/core/runtime_error_codes.h"
#include "processor/core/runtime_failure.h"
#include "processor/textui/textui.h"

// In a sanitizer build the sanitizer reports the fatal signals itself.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNO_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Turns a failure of the processor's own code into the run-time error screen, by two paths.
// Exceptions go through ReportForException to ShowRuntimeErrorScreen, which builds its text on the
// spot. Fatal signals reach FatalSignalHandler, which must not allocate memory, so it joins texts
// prepared earlier with the address in a static buffer. Both paths use the same code list and
// SplitAddress. InstallRuntimeErrorScreen must run before a failure for the image base, the
// prepared texts and the handlers to be ready.
#define VARNO_UNDER_SANITIZER 1
#endif
#ifdef VARNO_UNDER_SANITIZER
constexpr bool kSanitizerOwnsFatalSignals = true;
#else
constexpr bool kSanitizerOwnsFatalSignals = false;
#endif

namespace core {
namespace {

constexpr char kErrorTitle[] = " Error! ";
// Not in the code list, so its message number is 0 and the fallback text is shown.
constexpr int kUnhandledException = 217;
constexpr uintptr_t kStackReach = 64 * 1024;

// Taken off failure addresses so that the shown address does not depend on where the program was
// loaded. It is 0 until InstallRuntimeErrorScreen sets it.
uintptr_t imageBase = 0;

// ---- Texts prepared for the signal path ----------------------------------------------------

// The screen text of one code, split around the address so that the handler only has to put
// the two numbers in between.
struct PreparedText {
    int code = 0;
    char head[kMessageBufferSize + 1] = {};  // up to and including "Address = "
    char tail[kMessageBufferSize + 1] = {};  // from the line after the address on
    bool hasAddress = false;
};

// Holds every code RuntimeCodeForSignal gives for the three handled signals. A new code there
// needs an entry here, or the handler shows the fallback text.
constexpr int kSignalCodes[] = {162, 200, 202, 204, 205, 206, 207};
PreparedText preparedTexts[std::size(kSignalCodes)];
// Room for a full head and tail; the 32 extra hold two numbers of up to 10 digits, the colon and
// the closing zero.
char signalText[2 * kMessageBufferSize + 32];
alignas(16) char alternateStack[256 * 1024];

void Prepare(PreparedText& prepared, int code) {
    prepared.code = code;
    std::string text = NumberedMessageText(RuntimeErrorMessageNumber(code), code, {});
    const std::string marker = "Address = 0:0";
    size_t at = text.find(marker);
    prepared.hasAddress = at != std::string::npos;
    // The marker has 13 characters, and taking off the 3 of "0:0" keeps "Address = " in the head.
    // The text is at most kMessageBufferSize long, so the zeroed buffer still ends in a zero.
    size_t headLength = prepared.hasAddress ? at + marker.size() - 3 : text.size();
    std::memcpy(prepared.head, text.data(), headLength);
    if (prepared.hasAddress) {
        std::string tail = text.substr(at + marker.size());
        std::memcpy(prepared.tail, tail.data(), tail.size());
    }
}

// Async-signal-safe decimal writing.
char* AppendDecimal(char* out, uint32_t value) {
    // The largest 32-bit value, 4294967295, has 10 digits.
    char digits[10];
    int count = 0;
    // The body runs at least once so that 0 is written as "0". Digits come out lowest first and
    // are copied back in reverse.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

char* AppendText(char* out, const char* text) {
    while (*text) *out++ = *text++;
    return out;
}

const char* ComposeSignalText(const RuntimeErrorReport& report) {
    for (const PreparedText& prepared : preparedTexts) {
        if (prepared.code != report.code) continue;
        char* out = AppendText(signalText, prepared.head);
        if (prepared.hasAddress) {
            out = AppendDecimal(out, report.segment);
            *out++ = ':';
            out = AppendDecimal(out, report.offset);
            out = AppendText(out, prepared.tail);
        }
        *out = '\0';
        return signalText;
    }
    return kFallbackText;
}

// ---- Fatal signals ---------------------------------------------------------------------------

void ProgramCounters(void* rawContext, uintptr_t* instruction, uintptr_t* stack) {
    auto* context = static_cast<ucontext_t*>(rawContext);
#if defined(__x86_64__)
    *instruction = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
    *stack = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    *instruction = static_cast<uintptr_t>(context->uc_mcontext.pc);
    *stack = static_cast<uintptr_t>(context->uc_mcontext.sp);
#else
    (void)context;
    *instruction = 0;
    *stack = 0;
#endif
}

void FatalSignalHandler(int signalNumber, siginfo_t* info, void* rawContext) {
    uintptr_t instruction = 0;
    uintptr_t stack = 0;
    ProgramCounters(rawContext, &instruction, &stack);
    auto faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    // A fault within 64 KB of the stack pointer on either side counts as a stack overflow. A null
    // pointer access lies far from it and becomes 204; an unknown stack pointer (0) is never near.
    bool nearStack = stack != 0 && faultAddress + kStackReach >= stack &&
                     faultAddress <= stack + kStackReach;
    int code = RuntimeCodeForSignal(signalNumber, info->si_code, nearStack);
    RuntimeErrorReport report = SplitAddress(code, instruction);
    textui::BeginSignalDrawing();
    textui::ShowTitleScreen();
    textui::ShowMessageBox(kErrorTitle, ComposeSignalText(report), textui::Alignment::kLeft,
                           textui::kButtonsOk);
    textui::RestoreScreen();
    textui::EndFromSignal(0);
}

int FindImageBase(dl_phdr_info* info, size_t, void* base) {
    *static_cast<uintptr_t*>(base) = info->dlpi_addr;
    return 1;  // the first object is the program itself
}

void InstallSignalHandlers() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    // After a stack overflow the normal stack has no room for the handler, so it runs on this one
    // through SA_ONSTACK.
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = FatalSignalHandler;
    // SA_RESETHAND restores the default action on entry, so the same signal raised again inside
    // the handler ends the process instead of entering it again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE}) sigaction(signalNumber, &action, nullptr);
}

// An exception that could not be propagated (out of a noexcept function or a destructor): the
// screen, then the process ends here since a terminate handler must not return.
void TerminateHandler() {
    std::exception_ptr failure = std::current_exception();
    // std::terminate can also be called with no exception active; ReportForException needs a
    // non-null pointer to rethrow.
    ShowRuntimeErrorScreen(failure ? ReportForException(failure)
                                   : RuntimeErrorReport{kUnhandledException, 0, 0});
    std::exit(0);
}

}  // namespace

void InstallRuntimeErrorScreen() {
    dl_iterate_phdr(FindImageBase, &imageBase);
    // The texts must be complete before the handlers are installed, because the handler cannot
    // build them.
    for (size_t i = 0; i < std::size(kSignalCodes); ++i) Prepare(preparedTexts[i], kSignalCodes[i]);
    std::set_terminate(TerminateHandler);
    if (!kSanitizerOwnsFatalSignals) InstallSignalHandlers();
}

RuntimeErrorReport ReportForException(const std::exception_ptr& failure) {
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. Only RunTimeFailure
        // carries an address; the others show 0:0.
        std::rethrow_exception(failure);
    } catch (const RunTimeFailure& e) {
        return SplitAddress(e.Code(), e.Address());
    } catch (const std::bad_alloc&) {
        return {203, 0, 0};
    } catch (const std::out_of_range&) {
        return {201, 0, 0};
    } catch (const std::length_error&) {
        return {201, 0, 0};
    } catch (const std::range_error&) {
        return {201, 0, 0};
    } catch (const std::overflow_error&) {
        return {205, 0, 0};
    } catch (const std::underflow_error&) {
        return {206, 0, 0};
    } catch (const std::invalid_argument&) {
        return {106, 0, 0};
    } catch (...) {
        return {kUnhandledException, 0, 0};
    }
}

int RuntimeCodeForSignal(int signalNumber, int signalCode, bool nearStackPointer) {
    switch (signalNumber) {
        case SIGFPE:
            switch (signalCode) {
                case FPE_INTDIV:
                case FPE_FLTDIV: return 200;
                case FPE_FLTOVF: return 205;
                case FPE_FLTUND: return 206;
                default: return 207;
            }
        case SIGSEGV: return nearStackPointer ? 202 : 204;
        case SIGBUS:
#ifdef BUS_MCEERR_AR
            // These two codes report a memory hardware error, hence 162; other bus errors count as
            // invalid pointers.
            if (signalCode == BUS_MCEERR_AR || signalCode == BUS_MCEERR_AO) return 162;
#endif
            return 204;
        default: return kUnhandledException;
    }
}

RuntimeErrorReport SplitAddress(int code, uintptr_t address) {
    if (address == 0) return {code, 0, 0};
    uintptr_t offset = address >= imageBase ? address - imageBase : address;
    // The low 16 bits become the offset and the rest the segment: 0x22789 past the image base
    // gives segment 2 and offset 0x2789, which the signal path writes as 2:10121.
    return {code, static_cast<uint32_t>(offset >> 16), static_cast<uint32_t>(offset & 0xFFFF)};
}

void ShowRuntimeErrorScreen(const RuntimeErrorReport& report) {
    // A failure while the screen is shown ends the processor the host's own way.
    static bool showing = false;
    // The flag is still set if drawing the screen fails and leads back here, so the process aborts
    // instead of looping.
    if (showing) std::abort();
    showing = true;
    MessageArguments arguments;
    arguments.errorSegment = report.segment;
    arguments.errorOffset = report.offset;
    std::string text =
        NumberedMessageText(RuntimeErrorMessageNumber(report.code), report.code, arguments);
    textui::ShowTitleScreen();
    textui::ShowMessageBox(kErrorTitle, text, textui::Alignment::kLeft, textui::kButtonsOk);
    textui::RestoreScreen();
    showing = false;
}

}  // namespace core
