// The front doors of the window kit's services: each writes its UI log lines and hands the
// work to the back end in force.
#include "platform/win/ui.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/win/back_end.h"
#include "platform/win/dialog.h"
#include "platform/win/main_window.h"

namespace win {

namespace {

// Turns a request for a dialog, message box, file choice or help page into a call on one shared
// back end, and writes text lines to a log around it. A dialog is started first, then logged, then
// handed on, so the log shows its controls as set-up left them. The word functions fix the log's
// spellings, and Quoted keeps a text with line breaks on one log line. The back end and the log
// descriptor are created at first use and then kept, so a later change to their environment
// variables has no effect.
std::string_view IconWord(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::kNone: return "none";
        case BoxIcon::kQuestion: return "question";
        case BoxIcon::kExclamation: return "exclamation";
        case BoxIcon::kInformation: return "information";
        case BoxIcon::kStop: return "stop";
    }
    return "none";
}

std::string_view ButtonsWord(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::kOk: return "OK";
        case BoxButtons::kOkCancel: return "OKCANCEL";
        case BoxButtons::kYesNo: return "YESNO";
        case BoxButtons::kYesNoCancel: return "YESNOCANCEL";
        case BoxButtons::kRetryCancel: return "RETRYCANCEL";
        case BoxButtons::kAbortRetryIgnore: return "ABORTRETRYIGNORE";
    }
    return "OK";
}

std::string AnswerWord(int answer) {
    switch (answer) {
        case kIdOk: return "OK";
        case kIdCancel: return "CANCEL";
        case kIdAbort: return "ABORT";
        case kIdRetry: return "RETRY";
        case kIdIgnore: return "IGNORE";
        case kIdYes: return "YES";
        case kIdNo: return "NO";
        // A dialog may end with a number outside the seven named answers; 120, for example, is
        // logged as "120".
        default: return std::to_string(answer);
    }
}

void LogDialog(const Dialog& dialog) {
    LogLine("dialog " + std::string(dialog.Name()) + " " + Quoted(dialog.Resource().caption));
    for (const ControlState& control : dialog.Controls()) {
        std::string line = "control " + std::to_string(control.resource->id) + " " +
                           std::string(ControlKindWord(control.resource->kind)) + " " +
                           Quoted(dialog.ShownText(control));
        // Only departures from the plain state are written: an unchecked, enabled control gets
        // neither word.
        if (control.checked) line += " checked";
        if (!control.enabled) line += " disabled";
        LogLine(line);
    }
}

}  // namespace

void LogLine(std::string_view line) {
    // Runs once. With no path, or a file that cannot be opened, the descriptor stays negative and
    // later calls return at once. O_APPEND puts each write at the file's current end, so processes
    // sharing a log do not overwrite each other, and O_CLOEXEC keeps the descriptor out of
    // programs started by exec.
    static int descriptor = [] {
        const char* path = std::getenv("VARNO_UI_LOG");
        if (!path || !*path) return -1;
        return open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    if (descriptor < 0) return;
    std::string text(line);
    text.push_back('\n');
    // Text and line break go out in one call, so another appending process cannot get between
    // them. The result is dropped because logging must not disturb the program.
    ssize_t ignored = write(descriptor, text.data(), text.size());
    (void)ignored;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            // Skips the LF of a CR LF pair, so "a\r\nb" shows one "\n" while "a\r\rb" shows two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            quoted += "\\n";
        } else if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

int RunModalDialog(Dialog& dialog) {
    dialog.Start();
    LogDialog(dialog);
    // Start may already end the dialog; the back end is then not asked to run it, though its
    // controls and result are still logged.
    int result = dialog.Ended() ? dialog.Result() : CurrentBackEnd().RunDialog(dialog);
    LogLine("result " + std::string(dialog.Name()) + " " + AnswerWord(result));
    return result;
}

void ShowModelessDialog(Dialog& dialog) {
    dialog.Start();
    LogDialog(dialog);
    CurrentBackEnd().ShowModeless(dialog, true);
}

void CloseModelessDialog(Dialog& dialog) { CurrentBackEnd().ShowModeless(dialog, false); }

void UpdateModelessDialog(Dialog& dialog) {
    // Start is not called again here, as that would repeat the set-up of a dialog already on show.
    LogDialog(dialog);
    CurrentBackEnd().ShowModeless(dialog, true);
}

int ShowMessageBox(std::string_view caption, std::string_view text, BoxIcon icon,
                   BoxButtons buttons) {
    LogLine("box " + Quoted(caption) + " " + std::string(IconWord(icon)) + " " +
            std::string(ButtonsWord(buttons)) + " " + Quoted(text));
    int answer = CurrentBackEnd().MessageBox(caption, text, icon, buttons);
    LogLine("result box " + AnswerWord(answer));
    return answer;
}

std::optional<std::string> ChooseFile(std::string_view caption, std::string_view mask) {
    // Logged as a dialog of its own, FILEOPEN, with its caption.
    LogLine("dialog FILEOPEN " + Quoted(caption));
    std::optional<std::string> chosen = CurrentBackEnd().ChooseFile(caption, mask);
    LogLine(std::string("result FILEOPEN ") + (chosen ? "OK" : "CANCEL"));
    return chosen;
}

void ShowHelp(std::string_view dosPath, std::string_view keyword) {
    LogLine("help " + Quoted(dosPath) + " " + (keyword.empty() ? std::string("INDEX") : Quoted(keyword)));
    std::string host;
    // When the DOS path cannot be mapped, the back end is still called, with an empty host path.
    if (dos::HostPath(dosPath, dos::Purpose::kRead, &host) != dos::kOk) host.clear();
    CurrentBackEnd().ShowHelp(host, keyword);
}

std::string HelpAnchor(std::string_view keyword) {
    if (keyword.empty()) return "index";
    std::string anchor;
    for (char c : keyword) {
        // The casts matter because isalnum and tolower are undefined for negative char values. In
        // the else branch a dash is added only after a letter or digit, so " (" gives one dash and
        // leading punctuation none; the loop below removes a trailing dash.
        if (std::isalnum(static_cast<unsigned char>(c))) anchor.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        else if (!anchor.empty() && anchor.back() != '-') anchor.push_back('-');
    }
    while (!anchor.empty() && anchor.back() == '-') anchor.pop_back();
    return anchor;
}

void RunMessageLoop(MainWindow& window) { CurrentBackEnd().RunMessageLoop(window); }

ScreenSize GetScreenSize() { return CurrentBackEnd().Screen(); }

bool HasDesktop() { return CurrentBackEnd().IsDesktop(); }

BackEnd& CurrentBackEnd() {
    static std::unique_ptr<BackEnd> backEnd = [] {
        const char* choice = std::getenv("VARNO_UI");
        BackEnd* chosen = nullptr;
        // Only the exact, lower-case "headless" skips the desktop attempt. A null from that
        // attempt falls through to the headless back end.
        if (!choice || std::string_view(choice) != "headless") chosen = MakeDesktopBackEnd();
        if (!chosen) chosen = MakeHeadlessBackEnd();
        return std::unique_ptr<BackEnd>(chosen);
    }();
    return *backEnd;
}

}  // namespace win
