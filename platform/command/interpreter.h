// The command interpreter: runs command lines and batch files with DOS semantics over the DOS
// layer. Every path, the current drive and directories, PATH and the start of programs go
// through platform/dos; nothing is ever handed to a shell.
//
// ERRORLEVEL is the exit code of the last program run. Internal commands leave it as it is,
// and so do the interpreter's own failures ("Bad command or file name", "Label not found",
// "Syntax error", "File not found", ...), as on DOS, so "IF ERRORLEVEL" after them still sees
// the last program's code. The interpreter's exit code is ERRORLEVEL, except that when one of
// its own failures came after the last program it ran (or no program ran) and ERRORLEVEL is
// 0, it ends with 1: "/C" of a command that could not be carried out never ends as a success
// for the caller that judges it. "EXIT n" ends with n. A child ended by an interrupt or a
// signal stops every batch file, and the interpreter ends with the same termination.
//
// REM lines are skipped whole, so a '>' in a remark creates no file.
//
// A command whose first word is in double quotes runs the program named between them (see
// command_text.h), also after CALL: the launch quotes a program path that holds blanks.
//
// Internal commands are found before any program, so a host program of the same name (dir,
// time, mkdir, ...) never runs in their place. Their messages go to standard error; what a
// batch file may read (listings, "1 file(s) copied", prompts) goes to standard output.
//
// Batch files: "%0".."%9", "%NAME%" and "%%" are replaced in batch lines only (a "/C" command
// line is taken as it stands, as DOS takes it). Echo is on at the start; an echoed line is
// shown after the prompt "C:\DIR>". A batch file named without CALL from a batch file takes the
// place of the running one, which does not resume; with CALL it returns. CALLs nest at most
// kMaxBatchDepth deep ("Batch files nested too deeply" beyond that, instead of running out of
// stack). EXIT ends the interpreter from any depth; "EXIT n" ends it with exit code n.
//
// Ctrl-C: while a child runs, only the child takes it (the DOS layer ignores it in the
// waiting parent). A child that dies of it (or of another signal) ends every batch file, and
// the interpreter then ends by the same signal, so its parent sees the same termination; a
// child that handles Ctrl-C itself and ends normally lets the run go on. Ctrl-C while no child
// runs ends the interpreter by the interrupt (at PAUSE after the terminal is set back).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/batch_file.h"
#include "platform/command/output_sink.h"

namespace command {

class Interpreter {
public:
    static constexpr int kMaxBatchDepth = 64;

    // Runs one command line, as given after "/C".
    void RunCommandLine(std::string_view line);
    // Reads command lines from standard input until EXIT or its end.
    void RunInteractive();

    int ExitCode() const { return failedAfterProgram_ && errorLevel_ == 0 ? 1 : errorLevel_; }
    // 0, or how the run was ended: 1 by an interrupt, 2 by another signal; and the signal.
    int TerminationType() const { return terminationType_; }
    int TerminationSignal() const { return terminationSignal_; }

private:
    struct BatchFrame {
        BatchFile file;
        std::vector<std::string> parameters;  // %0 first
        size_t shift = 0;
        bool ended = false;
        // A batch file named without CALL: it replaces this one.
        bool chained = false;
        std::string chainPath;
        std::vector<std::string> chainParameters;
    };

    // True once EXIT ran or the run was interrupted: nothing more is run.
    bool Stopped() const { return exitRequested_ || terminationType_ != 0; }
    void Fail(std::string_view message);

    void RunBatch(const std::string& path, std::vector<std::string> parameters, OutputSink& out);
    void RunBatchLine(std::string_view raw, BatchFrame& frame, OutputSink& out);
    // One line: redirection, then the command.
    void ExecuteLine(std::string_view line, BatchFrame* frame, OutputSink& out);
    void ExecuteCommand(std::string_view command, BatchFrame* frame, OutputSink& out);
    void RunProgram(std::string_view command, bool called, BatchFrame* frame, OutputSink& out);
    void RunChild(const std::string& path, std::string_view tail, OutputSink& out);

    // Internal commands; `args` is the text after the command's name.
    // internal_commands.cpp: the batch language and the environment.
    void Echo(std::string_view args, OutputSink& out);
    void ChangeDirectory(std::string_view args, OutputSink& out);
    void Set(std::string_view args, OutputSink& out);
    void Path(std::string_view args, OutputSink& out);
    void PromptCommand(std::string_view args);
    void Exit(std::string_view args);
    void GoTo(std::string_view args, BatchFrame* frame);
    void If(std::string_view args, BatchFrame* frame, OutputSink& out);
    void Pause(OutputSink& out);
    void Shift(BatchFrame* frame);
    bool ChangeDrive(std::string_view command);
    // for_command.cpp
    void For(std::string_view args, BatchFrame* frame, OutputSink& out);
    // screen_commands.cpp: CLS, VER, VOL, DATE, TIME.
    void ClearScreen(OutputSink& out);
    void Version(OutputSink& out);
    void Volume(std::string_view args, OutputSink& out);
    void Date(std::string_view args, OutputSink& out);
    void Time(std::string_view args, OutputSink& out);
    // Asks `question` until the answer is empty, refusing each new value with `refusal`.
    void RefuseNewValues(std::string_view given, std::string_view question, std::string_view refusal,
                         OutputSink& out);
    // dir_command.cpp
    void Dir(std::string_view args, OutputSink& out);
    // copy_command.cpp
    void Copy(std::string_view args, BatchFrame* frame, OutputSink& out);
    // file_commands.cpp: TYPE, DEL/ERASE, REN/RENAME, MD/MKDIR, RD/RMDIR.
    void Type(std::string_view args, OutputSink& out);
    void Delete(std::string_view args, OutputSink& out);
    void Rename(std::string_view args);
    void MakeDirectory(std::string_view args);
    void RemoveDirectory(std::string_view args);

    // Shows `question`, reads the answer; nothing at the end of the input.
    std::optional<std::string> Ask(std::string_view question, OutputSink& out);
    // Splits an internal command's parameters from its switches ("/W", "/A:H"), which come
    // back upper-cased without their '/'.
    static void SplitSwitches(std::string_view args, std::vector<std::string>* parameters,
                              std::vector<std::string>* switches);

    std::string Prompt() const;

    int errorLevel_ = 0;
    bool failedAfterProgram_ = false;
    bool inFor_ = false;
    bool echo_ = true;
    bool exitRequested_ = false;
    int terminationType_ = 0;
    int terminationSignal_ = 0;
    int batchDepth_ = 0;
};

}  // namespace command
