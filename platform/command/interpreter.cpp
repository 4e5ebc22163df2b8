// The command interpreter's running of lines, programs and batch files (see interpreter.h);
// the internal commands are in internal_commands.cpp.
#include "platform/command/interpreter.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "platform/command/command_text.h"
#include "platform/command/program_search.h"

namespace command {
namespace {

std::string StartErrorMessage(dos::Error error) {
    switch (error) {
        case dos::kErrFileNotFound:
        case dos::kErrPathNotFound: return "Bad command or file name";
        case dos::kErrAccessDenied: return "Access denied";
        case dos::kErrNotEnoughMemory: return "Program too big to fit in memory";
        case dos::kErrBadFormat: return "Error in EXE file";
        default: return "EXEC failure";
    }
}

// Reads one line of standard input a byte at a time, so nothing past it is taken from a
// program or PAUSE that reads the same input later. False at its end with nothing read.
bool ReadInputLine(std::string* line) {
    line->clear();
    char c;
    ssize_t got;
    while ((got = read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') *line += c;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return got == 1 || !line->empty();
}

}  // namespace

void Interpreter::Fail(std::string_view message) {
    ReportMessage(message);
    exitCode_ = 1;
}

std::string Interpreter::Prompt() const {
    std::string directory;
    if (dos::GetCurrentDirectory(0, &directory) != dos::kOk) directory = std::string(1, dos::GetCurrentDrive()) + ":";
    return directory + ">";
}

void Interpreter::RunCommandLine(std::string_view line) {
    std::string_view text = TrimLeft(line);
    while (!text.empty() && text.front() == '@') text = TrimLeft(text.substr(1));
    OutputSink console;
    ExecuteLine(text, nullptr, console);
}

void Interpreter::RunInteractive() {
    bool terminal = isatty(STDIN_FILENO) != 0;
    OutputSink console;
    std::string line;
    while (!Stopped()) {
        if (terminal) console.Write(Prompt());
        if (!ReadInputLine(&line)) break;
        RunCommandLine(line);
    }
}

void Interpreter::ExecuteLine(std::string_view line, BatchFrame* frame, OutputSink& out) {
    std::string_view text = TrimLeft(line);
    if (text.empty() || text.front() == ':' || MatchInternalCommand(text, "REM")) return;
    std::string command;
    Redirection redirection;
    if (!ExtractRedirection(text, &command, &redirection)) {
        Fail("Syntax error");
        return;
    }
    if (redirection.target.empty()) {
        ExecuteCommand(command, frame, out);
        return;
    }
    OutputSink redirected;
    if (redirected.Open(redirection.target, redirection.append) != dos::kOk) {
        Fail("File creation error");
        return;
    }
    ExecuteCommand(command, frame, redirected);
    if (redirected.TakeWriteFailure()) Fail("Insufficient disk space");
}

void Interpreter::ExecuteCommand(std::string_view command, BatchFrame* frame, OutputSink& out) {
    command = TrimLeft(command);
    if (command.empty() || ChangeDrive(command)) return;
    if (auto args = MatchInternalCommand(command, "ECHO")) return Echo(*args, out);
    if (MatchInternalCommand(command, "REM")) return;
    if (auto args = MatchInternalCommand(command, "CD")) return ChangeDirectory(*args, out);
    if (auto args = MatchInternalCommand(command, "CHDIR")) return ChangeDirectory(*args, out);
    if (auto args = MatchInternalCommand(command, "SET")) return Set(*args, out);
    if (auto args = MatchInternalCommand(command, "CALL")) return RunProgram(*args, true, frame, out);
    if (auto args = MatchInternalCommand(command, "EXIT")) return Exit(*args);
    if (auto args = MatchInternalCommand(command, "GOTO")) return GoTo(*args, frame);
    if (auto args = MatchInternalCommand(command, "IF")) return If(*args, frame, out);
    if (MatchInternalCommand(command, "PAUSE")) return Pause(out);
    if (MatchInternalCommand(command, "SHIFT")) return Shift(frame);
    RunProgram(command, false, frame, out);
}

void Interpreter::RunProgram(std::string_view command, bool called, BatchFrame* frame, OutputSink& out) {
    CommandWord program = SplitProgramWord(command);
    if (program.word.empty()) return;
    FoundProgram found;
    if (FindProgram(program.word, &found) != dos::kOk) {
        Fail("Bad command or file name");
        return;
    }
    if (!found.batch) {
        RunChild(found.path, program.tail, out);
        return;
    }
    std::vector<std::string> parameters{program.word};
    for (std::string& word : SplitWords(program.tail)) parameters.push_back(std::move(word));
    if (frame != nullptr && !called) {
        frame->chained = true;
        frame->ended = true;
        frame->chainPath = found.path;
        frame->chainParameters = std::move(parameters);
        return;
    }
    RunBatch(found.path, std::move(parameters), out);
}

void Interpreter::RunChild(const std::string& path, std::string_view tail, OutputSink& out) {
    dos::ChildResult result = dos::RunChild(path, tail, out.ChildOptionsFor());
    if (result.startError != dos::kOk) {
        Fail(StartErrorMessage(result.startError));
        return;
    }
    exitCode_ = result.exitWord & 0xFF;
    int type = result.exitWord >> 8;
    if (type != 0 && terminationType_ == 0) {
        terminationType_ = type;
        terminationSignal_ = type == 1 ? SIGINT : (exitCode_ > 0 && exitCode_ < NSIG ? exitCode_ : SIGTERM);
    }
}

void Interpreter::RunBatch(const std::string& path, std::vector<std::string> parameters, OutputSink& out) {
    if (batchDepth_ >= kMaxBatchDepth) {
        Fail("Batch files nested too deeply");
        return;
    }
    ++batchDepth_;
    BatchFrame frame;
    std::string current = path;
    frame.parameters = std::move(parameters);
    while (true) {
        if (frame.file.Open(current) != dos::kOk) {
            Fail("Batch file missing");
            break;
        }
        std::string line;
        while (!frame.ended && !Stopped() && frame.file.ReadLine(&line)) RunBatchLine(line, frame, out);
        if (!frame.chained || Stopped()) break;
        current = std::move(frame.chainPath);
        frame.parameters = std::move(frame.chainParameters);
        frame.shift = 0;
        frame.chained = false;
        frame.ended = false;
    }
    --batchDepth_;
}

void Interpreter::RunBatchLine(std::string_view raw, BatchFrame& frame, OutputSink& out) {
    size_t first = std::min(frame.shift, frame.parameters.size());
    std::vector<std::string> parameters(frame.parameters.begin() + static_cast<std::ptrdiff_t>(first),
                                        frame.parameters.end());
    std::string line = SubstituteBatchText(raw, parameters,
                                           [](std::string_view name) { return dos::GetEnvironment(name); });
    std::string_view text = TrimLeft(line);
    if (text.empty() || text.front() == ':') return;
    bool quiet = false;
    while (!text.empty() && text.front() == '@') {
        quiet = true;
        text = TrimLeft(text.substr(1));
    }
    if (echo_ && !quiet) out.WriteLine(Prompt() + std::string(text));
    ExecuteLine(text, &frame, out);
}

}  // namespace command
