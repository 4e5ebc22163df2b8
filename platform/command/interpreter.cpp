// The command interpreter's running of lines, programs and batch files (see interpreter.h);
// the internal commands are in internal_commands.cpp.
#include "platform/command/interpreter.h"

#include <algorithm>
#include <csignal>
#include <memory>

#include "platform/command/command_text.h"
#include "platform/dos/ascii_text.h"
#include "platform/command/console_input.h"
#include "platform/command/display_text.h"
#include "platform/command/program_search.h"
#include "platform/command/standard_input.h"

namespace command {
namespace {

// Turns a line of text into work: the line is split at its pipes, each stage gets its input and
// output set up, and its command is matched against the internal ones or searched for as a program
// or batch file. Batch files send their lines back through the same path. The BatchFrame pointer
// passed down lets a command end or replace the batch file it runs in, and is null outside one.
// The loops test Stopped() between steps, so EXIT or a child's abnormal end unwinds every nesting
// level.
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

}  // namespace

// Leaves errorLevel_ alone and only sets the flag that ExitCode() turns into 1 when errorLevel_ is
// 0. The next child that starts clears the flag again.
void Interpreter::Fail(std::string_view message) {
    ReportMessage(message);
    failedAfterProgram_ = true;
}

std::string Interpreter::Prompt() const { return ExpandPrompt(dos::GetEnvironment("PROMPT")); }

std::optional<std::string> Interpreter::Ask(std::string_view question, OutputSink& out) {
    out.Write(question);
    std::string answer;
    // The outcome is kept until after the echo below, so the line break is written even when the
    // input has ended and the answer is empty.
    bool got = ReadInputLine(&answer);
    // A terminal shows the typed answer itself; an answer read from a file is shown as typed.
    if (!InputIsTerminal()) out.Write(answer + "\r\n");
    if (!got) return std::nullopt;
    return answer;
}

// Switches may be glued to a parameter or to each other: "A.TXT/p/w" gives the parameter "A.TXT"
// and the switches "P" and "W". Both lists are appended to, not cleared.
void Interpreter::SplitSwitches(std::string_view args, std::vector<std::string>* parameters,
                                std::vector<std::string>* switches) {
    for (const std::string& word : SplitParameters(args)) {
        size_t slash = word.find('/');
        // A word without a slash has slash == npos, so substr takes it whole; a word that starts
        // with a slash adds no parameter.
        if (slash != 0) parameters->push_back(word.substr(0, slash));
        while (slash != std::string::npos) {
            size_t next = word.find('/', slash + 1);
            std::string option = dos::AsciiUpper(word.substr(slash + 1, next == std::string::npos ? next : next - slash - 1));
            // A bare "/" or the gap in "//" gives an empty option, which is dropped.
            if (!option.empty()) switches->push_back(option);
            slash = next;
        }
    }
}

void Interpreter::RunCommandLine(std::string_view line) {
    std::string_view text = TrimLeft(line);
    while (!text.empty() && text.front() == '@') text = TrimLeft(text.substr(1));
    OutputSink console;
    // The null frame marks that no batch file is running, so a batch file named here is run by
    // RunBatch instead of being chained.
    ExecuteLine(text, nullptr, console);
}

void Interpreter::RunInteractive() {
    bool terminal = InputIsTerminal();
    OutputSink console;
    std::string line;
    while (!Stopped()) {
        // The prompt is shown only when a terminal supplies the input; lines from a file or pipe
        // are read without it.
        if (terminal) console.Write(Prompt());
        if (!ReadInputLine(&line)) break;
        RunCommandLine(line);
    }
}

void Interpreter::ExecuteLine(std::string_view line, BatchFrame* frame, OutputSink& out) {
    std::string_view text = TrimLeft(line);
    // REM must be caught before the line is split, or a '|' or '>' in the remark would be acted
    // on.
    if (text.empty() || text.front() == ':' || MatchInternalCommand(text, "REM")) return;
    // Stages run one after another, each to its end, with a scratch file carrying the output of
    // one to the next. Each is parsed only when its turn comes, so a syntax error in the second is
    // reported after the first has run.
    std::vector<std::string_view> pipeline = SplitPipeline(text);
    std::unique_ptr<ScratchFile> previousOutput;
    for (size_t i = 0; i < pipeline.size() && !Stopped(); ++i) {
        std::string command;
        Redirection redirection;
        // A blank command is refused only within a pipeline. Alone with a redirection it passes:
        // the target is still opened, and ExecuteCommand then does nothing.
        if (!ExtractRedirection(pipeline[i], &command, &redirection) ||
            (pipeline.size() > 1 && Trim(command).empty())) {
            Fail("Syntax error");
            return;
        }
        InputRedirection input;
        // A named input file takes precedence over the previous stage's output, which is then left
        // unread.
        if (!redirection.input.empty()) {
            if (input.FromFile(redirection.input) != dos::kOk) {
                Fail("File not found");
                return;
            }
        } else if (previousOutput && !input.FromScratch(*previousOutput)) {
            Fail("Intermediate file error during pipe");
            return;
        }
        OutputSink redirected;
        std::unique_ptr<ScratchFile> output;
        if (!redirection.target.empty()) {
            if (redirected.Open(redirection.target, redirection.append) != dos::kOk) {
                Fail("File creation error");
                return;
            }
        } else if (i + 1 < pipeline.size()) {
            output = std::make_unique<ScratchFile>();
            if (!output->IsOpen()) {
                Fail("Intermediate file error during pipe");
                return;
            }
            redirected.OpenScratch(*output);
        }
        // The caller's sink is used only when this stage has neither a target nor a following
        // stage, so a batch file's lines inherit the redirection of the command that started it.
        bool toOut = redirection.target.empty() && !output;
        ExecuteCommand(command, frame, toOut ? out : redirected);
        // Checked after the command because a child's success clears failedAfterProgram_; failing
        // here makes a lost write count even when the child returned 0.
        if (redirected.TakeWriteFailure()) Fail("Insufficient disk space");
        // Kept outside the loop body so the scratch file outlives the next stage that reads it.
        // After a stage with its own target this becomes null, and the next stage gets no piped
        // input.
        previousOutput = std::move(output);
    }
}

void Interpreter::ExecuteCommand(std::string_view command, BatchFrame* frame, OutputSink& out) {
    command = TrimLeft(command);
    // Tested first, so a quoted name goes to the program search even when it spells an internal
    // command.
    if (!command.empty() && command.front() == '"') return RunProgram(command, false, frame, out);
    if (command.empty() || ChangeDrive(command)) return;
    if (auto args = MatchInternalCommand(command, "ECHO")) return Echo(*args, out);
    if (MatchInternalCommand(command, "REM")) return;
    if (auto args = MatchInternalCommand(command, "CD")) return ChangeDirectory(*args, out);
    if (auto args = MatchInternalCommand(command, "CHDIR")) return ChangeDirectory(*args, out);
    if (auto args = MatchInternalCommand(command, "SET")) return Set(*args, out);
    if (auto args = MatchInternalCommand(command, "PATH")) return Path(*args, out);
    if (auto args = MatchInternalCommand(command, "PROMPT")) return PromptCommand(*args);
    // CALL skips the internal commands: its arguments go straight to the program search, and the
    // true flag makes a batch file nest instead of chain.
    if (auto args = MatchInternalCommand(command, "CALL")) return RunProgram(*args, true, frame, out);
    if (auto args = MatchInternalCommand(command, "EXIT")) return Exit(*args);
    if (auto args = MatchInternalCommand(command, "GOTO")) return GoTo(*args, frame);
    if (auto args = MatchInternalCommand(command, "IF")) return If(*args, frame, out);
    if (auto args = MatchInternalCommand(command, "FOR")) return For(*args, frame, out);
    if (MatchInternalCommand(command, "PAUSE")) return Pause(out);
    if (MatchInternalCommand(command, "SHIFT")) return Shift(frame);
    if (MatchInternalCommand(command, "CLS")) return ClearScreen(out);
    if (MatchInternalCommand(command, "VER")) return Version(out);
    if (auto args = MatchInternalCommand(command, "VOL")) return Volume(*args, out);
    if (auto args = MatchInternalCommand(command, "DATE")) return Date(*args, out);
    if (auto args = MatchInternalCommand(command, "TIME")) return Time(*args, out);
    if (auto args = MatchInternalCommand(command, "DIR")) return Dir(*args, out);
    if (auto args = MatchInternalCommand(command, "TYPE")) return Type(*args, out);
    if (auto args = MatchInternalCommand(command, "COPY")) return Copy(*args, frame, out);
    if (auto args = MatchInternalCommand(command, "DEL")) return Delete(*args, out);
    if (auto args = MatchInternalCommand(command, "ERASE")) return Delete(*args, out);
    if (auto args = MatchInternalCommand(command, "REN")) return Rename(*args);
    if (auto args = MatchInternalCommand(command, "RENAME")) return Rename(*args);
    if (auto args = MatchInternalCommand(command, "MD")) return MakeDirectory(*args);
    if (auto args = MatchInternalCommand(command, "MKDIR")) return MakeDirectory(*args);
    if (auto args = MatchInternalCommand(command, "RD")) return RemoveDirectory(*args);
    if (auto args = MatchInternalCommand(command, "RMDIR")) return RemoveDirectory(*args);
    RunProgram(command, false, frame, out);
}

void Interpreter::RunProgram(std::string_view command, bool called, BatchFrame* frame, OutputSink& out) {
    CommandWord program = SplitProgramWord(command);
    // A quoted empty name still goes on to the search; only a command with no word at all is
    // ignored.
    if (program.word.empty() && !program.quoted) return;
    FoundProgram found;
    if (FindProgram(program.word, &found) != dos::kOk) {
        Fail("Bad command or file name");
        return;
    }
    if (!found.batch) {
        RunChild(found.path, program.tail, out);
        return;
    }
    // The name as it was typed becomes %0, not the path that was found.
    std::vector<std::string> parameters{program.written};
    for (std::string& word : SplitParameters(program.tail)) parameters.push_back(std::move(word));
    // Chaining only records the successor and marks the frame as ended. RunBatch picks it up once
    // the current line has unwound, so a chain of any length uses no more stack or batchDepth_.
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
    // The low byte of the exit word is the code and the high byte says how the child ended: 0x0003
    // is a normal end with code 3, while 0x0100 sets type 1 and stops the run.
    errorLevel_ = result.exitWord & 0xFF;
    failedAfterProgram_ = false;
    int type = result.exitWord >> 8;
    // The first abnormal end is kept; later ones cannot replace it.
    if (type != 0 && terminationType_ == 0) {
        terminationType_ = type;
        // For a type other than 1 the low byte is taken as the signal number: 0x020B gives signal
        // 11. Values outside 1 to NSIG - 1 fall back to SIGTERM, so main has a valid signal to
        // raise.
        terminationSignal_ = type == 1 ? SIGINT : (errorLevel_ > 0 && errorLevel_ < NSIG ? errorLevel_ : SIGTERM);
    }
}

void Interpreter::RunBatch(const std::string& path, std::vector<std::string> parameters, OutputSink& out) {
    // The depth is tested before it is raised, so 64 files can be active and the 65th is refused.
    // Every exit past this point must reach the decrement at the end.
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
        // EXIT or an interrupt outranks a recorded chain, so the successor is not started.
        if (!frame.chained || Stopped()) break;
        current = std::move(frame.chainPath);
        frame.parameters = std::move(frame.chainParameters);
        // The frame is reused for the successor, so the shift and both flags must be reset; a
        // leftover ended would stop the new file before its first line.
        frame.shift = 0;
        frame.chained = false;
        frame.ended = false;
    }
    --batchDepth_;
}

void Interpreter::RunBatchLine(std::string_view raw, BatchFrame& frame, OutputSink& out) {
    // Clamped because shift may exceed the number of parameters, which would put the iterator past
    // the end. With parameters A, B, C and a shift of 1, the list passed on is B, C.
    size_t first = std::min(frame.shift, frame.parameters.size());
    std::vector<std::string> parameters(frame.parameters.begin() + static_cast<std::ptrdiff_t>(first),
                                        frame.parameters.end());
    std::string line = SubstituteBatchText(raw, parameters,
                                           [](std::string_view name) { return dos::GetEnvironment(name); });
    // This view points into line, which must therefore live until ExecuteLine returns.
    std::string_view text = TrimLeft(line);
    if (text.empty() || text.front() == ':') return;
    bool quiet = false;
    while (!text.empty() && text.front() == '@') {
        quiet = true;
        text = TrimLeft(text.substr(1));
    }
    // Echo shows the line after substitution and before it runs, so the prompt still has the
    // directory from before a CD on that line.
    if (echo_ && !quiet) out.WriteLine(Prompt() + std::string(text));
    ExecuteLine(text, &frame, out);
}

}  // namespace command
