// The processor's screens: message boxes, questions, the title screen, the status and progress
// screens, the scan indicator and the child-output teletype, all drawn into one 80x25 cell
// screen (a code page 437 character and an attribute per cell).
//
// Back ends. When standard output is a terminal (and VARNO_HEADLESS is not "1") the screen is
// drawn on it with ANSI/VT sequences and keys and mouse clicks come from it in raw mode. A
// terminal of any size works: a larger one shows the screen at its top left, a smaller one the
// element that has the focus with a notice on its bottom row (viewport.h), and a resize draws the
// screen again at once, also while a key is awaited or a child shown on it prints nothing. The
// terminal is put back as it was found on every way out (normal exit, EndFromSignal, the
// terminating signals SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGABRT where nobody else handles them;
// Ctrl+Z gives it back while the processor is stopped, and it is taken and drawn again on
// continuing). Otherwise nothing is drawn and keys come from VARNO_KEYS (see headless_backend.h);
// when that list is used up every key is Esc. VARNO_SCREEN_LOG=FILE appends a snapshot of the
// screen to FILE each time a key is awaited, each time a screen element is created or removed, and
// at exit (screen_log.h).
//
// Every operation here is single-threaded and modal: a box is built, answered, erased and
// disposed of before the call returns. The screen is set up on first use; InitializeScreen()
// does it explicitly (the processor calls it at start-up, before any signal handler may draw).
//
// Drawing from a signal handler. ShowTitleScreen, ShowMessageBox, ShowErrorBox, RestoreScreen
// and ExitWithCode allocate nothing and write only with write(2) into memory prepared by
// InitializeScreen(), so a fatal-signal handler (the run-time error screen) may call them once
// it has called BeginSignalDrawing(). It then ends with EndFromSignal(code), which puts the
// terminal back, appends the exit snapshot and calls _exit(code). The handler should run on
// an alternate signal stack of at least 64 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dos {
struct ChildOptions;
}

namespace textui {

// ---- Set-up and the terminal ------------------------------------------------------------

// Chooses the back end, opens the screen log and takes over the terminal. Idempotent.
void InitializeScreen();

// Hands the real terminal to a program that draws on it itself (the managed program and its
// IN/OUT commands): the terminal goes back to its normal state. ReclaimTerminal() takes it over
// again and redraws the whole screen. Both do nothing in the headless back end.
void ReleaseTerminal();
void ReclaimTerminal();

// True once no key can come any more (the VARNO_KEYS list is used up, or the terminal's input
// has ended): every key read is then Esc. A dialog that stays open on Esc must end by itself
// when this is true, or it would wait forever.
bool KeysExhausted();

// ---- Message boxes ----------------------------------------------------------------------

// Alignment codes: every line from column 3 of the box, or each line centred.
enum class Alignment : char { kLeft = 'L', kCentre = 'C' };

// Button sets: 1 "O&k"; 2 "&Yes" "&No"; 3 "&Yes" "&No" "&Cancel".
enum ButtonSet : int { kButtonsOk = 1, kButtonsYesNo = 2, kButtonsYesNoCancel = 3 };

// Results: 1 "&Yes" or "O&k"; 2 "&No"; 3 "&Cancel", Esc, the close box, or an error of the kit.
enum BoxResult : int { kResultYes = 1, kResultNo = 2, kResultCancel = 3 };

// The longest message text a box takes; anything after it (or after a zero character) is
// ignored. A carriage return ends a line, two in a row leave an empty line, a line feed is
// ignored. At most ten lines of at most 63 columns; an eleventh line shows "Attempted to
// display too many lines." and ends the run with exit code 1 (ExitWithCode).
inline constexpr size_t kMessageTextLimit = 1536;

// Shows a centred box with `title` in its top border (shown unchanged: callers put a blank
// before and after it), the word-wrapped `text` and the buttons of `buttons`; returns 1, 2 or 3.
// The box is removed again before it returns.
int ShowMessageBox(std::string_view title, std::string_view text, Alignment alignment,
                   ButtonSet buttons);

// A one-button box for a short message of the screen machinery itself. Returns when it is closed
// by "O&k", Enter, Esc or the close box; never ends the run by itself.
void ShowErrorBox(std::string_view title, std::string_view text);

// ---- The questions of the compress and decompress sequences ----------------------------

// The program facts the questions show. Texts as the settings hold them: drives with their colon
// ("C:"), directories beginning with "\" ("\APPS\WP").
enum class ArchiveKind : int { kNone = 0, kArj = 1, kIntZip = 2, kLha = 3, kZip = 4 };
struct PromptFacts {
    std::string programDrive;
    std::string programDirectory;
    std::string programName;
    std::string compressedFileDrive;
    std::string archivePath;    // the archive path without extension
    ArchiveKind compressionType = ArchiveKind::kZip;
};

// Each asks its Yes/No question over the title screen, restores the screen and returns true
// for Yes; No, Esc and the close box give false. The caller decides what declining does.
// "Query For Compression": whether the program is to be compressed.
bool QueryForCompression(const PromptFacts& facts);
// "Insert Floppy Diskette" before compressing to diskettes / first in a decompress from them.
bool AskFirstDiskette(const PromptFacts& facts);
bool AskLastDiskette(const PromptFacts& facts);

// ---- Screens ----------------------------------------------------------------------------

// The shaded background with the product's title window.
void ShowTitleScreen();
// The one-row title bar (columns 3 to 76, row 3) holding `status`, cut to 74 columns.
void ShowStatusBar(std::string_view status);
// A child program writes to the whole screen from row 7, under a five-row band and the title bar.
void PrepareChildScreen(std::string_view status);
// A child program is confined to columns 3 to 76, rows 8 to 22, attribute 70h.
void PrepareWindowedChildScreen(std::string_view status);
// The internal engine's progress screen: an optional percentage bar and an output window that
// becomes the current text window (WriteText writes there).
void PrepareProgressScreen(std::string_view status, bool withBar);

// The counters the internal engine keeps for the percentage bar.
struct ProgressCounters {
    uint32_t filesDone = 0;
    uint32_t filesTotal = 0;
    uint32_t removeTotal = 0;
};
// Redraws the bar and "Percent Complete = nnn%": kinds 1 and 2 divide filesDone by filesTotal,
// kind 3 by removeTotal (a total of 0 shows 0%; the bar never runs past its 50 cells).
void ShowPercentComplete(int counterKind, const ProgressCounters& counters);

// The activity indicator while a list is scanned (codes as the settings hold them).
enum class ScanMode : int { kNone = 0, kFileCount = 1, kTwirlingBars = 2 };
void ScanIndicatorStart(ScanMode mode);
void ScanIndicatorStep();

// The full screen becomes the text window, attribute 07h, the normal cursor; content stays.
void RestoreScreen();
// Clears the screen to blanks in 07h and ends the run with `code`: throws RunEnded(code)
// (run_ended.h), which the processor's main turns into its exit code; nothing else is cleaned
// up. Drawn from a signal handler it ends the process at once instead (EndFromSignal).
[[noreturn]] void ExitWithCode(int code);

// ---- Text output into the current text window -------------------------------------------

// Writes code page 437 text the way a DOS console does into the current text window: CR, LF,
// BS, TAB and scrolling, plus the common ANSI cursor sequences; other control codes are
// ignored. Valid UTF-8 from host programs is shown through its code page 437 equivalents.
void WriteText(std::string_view text);
// The function to pass as dos::ChildOptions::onOutput: a child's output goes to WriteText.
std::function<void(const char* data, size_t size)> ChildOutputSink();
// Shows a child's output on the screen: sets `options`' onOutput to ChildOutputSink() and its
// wake descriptor and callback, so that a terminal resize while the child prints nothing draws
// the screen again at once. The output kind stays the caller's choice.
void ShowChildOutput(dos::ChildOptions& options);

// The 80 code page 437 characters of screen row `row` (1 to 25; "" for any other row), as a
// child's output left them there (the disk-space estimate reads an archiver's totals this way).
std::string ReadScreenRow(int row);

// ---- Signal handlers --------------------------------------------------------------------

// Async-signal-safe. Marks the screen as drawn from a signal handler: the terminal gets a full
// redraw, and ExitWithCode ends with _exit.
void BeginSignalDrawing();
// Async-signal-safe. Puts the terminal back, appends the exit snapshot, _exit(code).
[[noreturn]] void EndFromSignal(int code);

}  // namespace textui
