// The internal commands of the batch language and the environment: ECHO, CD/CHDIR, a drive
// change, SET, PATH, PROMPT, EXIT, GOTO, IF, PAUSE and SHIFT (CALL and REM are handled where
// lines are run, in interpreter.cpp).
//
// - ECHO alone shows "ECHO is on"/"ECHO is off"; "ECHO ON"/"ECHO OFF" switch; "ECHO." (or
//   another delimiter right after the name) writes the rest, an empty line for nothing.
// - CD alone shows the current directory, "CD X:" that of drive X; "CD path" changes the
//   directory of the drive the path names without changing the current drive.
// - SET alone lists the environment (PATH in DOS form, COMSPEC included); "SET NAME=VALUE"
//   sets NAME in upper case, an empty value removes it. PATH is kept on the host in host form
//   (each DOS directory through the drive map, ':'-separated) so host programs started later
//   find their own programs; a directory on a drive that is not mapped is left out.
// - PATH alone shows "PATH=..." ("No Path" when there is none); "PATH ;" removes it; "PATH
//   dirs" sets it in upper case, as SET PATH= would.
// - PROMPT alone goes back to the default prompt; "PROMPT text" sets PROMPT as written.
// - IF [NOT] ERRORLEVEL n / EXIST file / string1==string2, followed by a command. "EXIST" also
//   takes the "DIR\NUL" form, true when DIR is a directory. Strings compare case-sensitively.
// - PAUSE writes "Press any key to continue . . ." and waits for one key from standard input
//   (a single key press on a terminal; the end of the input also goes on).
#include <cctype>
#include <csignal>
#include <cstdlib>

#include "platform/command/command_text.h"
#include "platform/command/console_input.h"
#include "platform/command/interpreter.h"
#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"

extern char** environ;

namespace command {
namespace {

// The first word of `text`; `text` is left at what follows it.
std::string_view TakeWord(std::string_view* text) {
    std::string_view rest = TrimLeft(*text);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    *text = rest.substr(end);
    return rest.substr(0, end);
}

// The host form of a DOS PATH value.
std::string HostSearchPath(std::string_view dosPath) {
    std::string hostPath;
    size_t start = 0;
    while (start <= dosPath.size()) {
        size_t end = dosPath.find(';', start);
        if (end == std::string_view::npos) end = dosPath.size();
        std::string_view entry = Trim(dosPath.substr(start, end - start));
        std::string host;
        if (!entry.empty() && dos::HostPath(entry, dos::Purpose::kRead, &host) == dos::kOk) {
            if (!hostPath.empty()) hostPath += ':';
            hostPath += host;
        }
        start = end + 1;
    }
    return hostPath;
}

bool SetVariable(const std::string& name, const std::string& value) {
    if (value.empty()) return unsetenv(name.c_str()) == 0;
    std::string stored = name == "PATH" ? HostSearchPath(value) : value;
    return setenv(name.c_str(), stored.c_str(), 1) == 0;
}

}  // namespace

bool Interpreter::ChangeDrive(std::string_view command) {
    command = Trim(command);
    if (command.size() != 2 || command[1] != ':' || !std::isalpha(static_cast<unsigned char>(command[0]))) {
        return false;
    }
    if (dos::SetCurrentDrive(dos::AsciiUpper(command[0])) != dos::kOk) {
        Fail("Invalid drive");
    }
    return true;
}

void Interpreter::Echo(std::string_view args, OutputSink& out) {
    if (!args.empty() && !IsBlank(args.front())) {
        out.WriteLine(args.substr(1));
        return;
    }
    std::string_view text = Trim(args);
    if (dos::AsciiEqualsIgnoringCase(text, "ON")) {
        echo_ = true;
    } else if (dos::AsciiEqualsIgnoringCase(text, "OFF")) {
        echo_ = false;
    } else if (text.empty()) {
        out.WriteLine(echo_ ? "ECHO is on" : "ECHO is off");
    } else {
        out.WriteLine(TrimLeft(args));
    }
}

void Interpreter::ChangeDirectory(std::string_view args, OutputSink& out) {
    std::string_view target = Trim(args);
    if (target.empty() || (target.size() == 2 && target[1] == ':')) {
        std::string directory;
        if (dos::GetCurrentDirectory(target.empty() ? 0 : target[0], &directory) != dos::kOk) {
            Fail("Invalid drive");
            return;
        }
        out.WriteLine(directory);
        return;
    }
    dos::Error error = dos::ChangeDirectory(target);
    if (error == dos::kErrInvalidDrive) {
        Fail("Invalid drive");
    } else if (error != dos::kOk) {
        Fail("Invalid directory");
    }
}

void Interpreter::Set(std::string_view args, OutputSink& out) {
    std::string_view text = TrimLeft(args);
    if (text.empty()) {
        bool comspecListed = false;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string_view variable(*entry);
            std::string_view name = variable.substr(0, variable.find('='));
            std::string value = dos::GetEnvironment(name);
            if (name.empty() || value.empty()) continue;
            comspecListed = comspecListed || name == "COMSPEC";
            out.WriteLine(std::string(name) + "=" + value);
        }
        std::string comspec = dos::GetEnvironment("COMSPEC");
        if (!comspecListed && !comspec.empty()) out.WriteLine("COMSPEC=" + comspec);
        return;
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        Fail("Syntax error");
        return;
    }
    if (!SetVariable(dos::AsciiUpper(text.substr(0, equals)), std::string(text.substr(equals + 1)))) {
        Fail("Out of environment space");
    }
}

void Interpreter::Path(std::string_view args, OutputSink& out) {
    std::string_view value = Trim(args);
    if (!value.empty() && value.front() == '=') value = Trim(value.substr(1));
    if (value.empty()) {
        std::string path = dos::GetEnvironment("PATH");
        out.WriteLine(path.empty() ? "No Path" : "PATH=" + path);
        return;
    }
    if (!SetVariable("PATH", value == ";" ? "" : dos::AsciiUpper(value))) Fail("Out of environment space");
}

void Interpreter::PromptCommand(std::string_view args) {
    std::string_view value = TrimLeft(args);
    if (!value.empty() && value.front() == '=') value.remove_prefix(1);
    if (!SetVariable("PROMPT", std::string(value))) Fail("Out of environment space");
}

void Interpreter::Exit(std::string_view args) {
    if (auto code = ParseNumber(Trim(args))) {
        errorLevel_ = static_cast<int>(*code & 0xFF);
        failedAfterProgram_ = false;
    }
    exitRequested_ = true;
}

void Interpreter::GoTo(std::string_view args, BatchFrame* frame) {
    if (frame == nullptr) return;
    std::string_view label = TakeWord(&args);
    if (!label.empty() && label.front() == ':') label.remove_prefix(1);
    if (label.empty() || !frame->file.JumpToLabel(label)) {
        Fail("Label not found");
        frame->ended = true;
    }
}

void Interpreter::If(std::string_view args, BatchFrame* frame, OutputSink& out) {
    std::string_view rest = args;
    std::string_view word = TakeWord(&rest);
    bool negate = dos::AsciiEqualsIgnoringCase(word, "NOT");
    std::string_view conditionText = negate ? rest : args;
    if (negate) word = TakeWord(&rest);
    bool condition = false;
    if (dos::AsciiEqualsIgnoringCase(word, "ERRORLEVEL")) {
        auto level = ParseNumber(TakeWord(&rest));
        if (!level) {
            Fail("Syntax error");
            return;
        }
        condition = static_cast<unsigned long>(errorLevel_) >= *level;
    } else if (dos::AsciiEqualsIgnoringCase(word, "EXIST")) {
        std::string_view path = TakeWord(&rest);
        if (path.empty()) {
            Fail("Syntax error");
            return;
        }
        condition = dos::Exists(path, dos::Existence::kListedFile);
    } else {
        std::string_view comparison = TrimLeft(conditionText);
        size_t equals = comparison.find("==");
        std::string_view left = equals == std::string_view::npos ? "" : Trim(comparison.substr(0, equals));
        if (left.empty() || left.find_first_of(" \t") != std::string_view::npos) {
            Fail("Syntax error");
            return;
        }
        rest = comparison.substr(equals + 2);
        std::string_view right = TakeWord(&rest);
        condition = left == right;
    }
    std::string_view command = TrimLeft(rest);
    if (command.empty()) {
        Fail("Syntax error");
        return;
    }
    if (condition != negate) ExecuteCommand(command, frame, out);
}

void Interpreter::Pause(OutputSink& out) {
    out.Write("Press any key to continue . . .");
    bool pressed = WaitForKey();
    out.Write("\r\n");
    if (!pressed) {
        terminationType_ = 1;
        terminationSignal_ = SIGINT;
    }
}

void Interpreter::Shift(BatchFrame* frame) {
    if (frame != nullptr) ++frame->shift;
}

}  // namespace command
