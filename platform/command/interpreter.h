// The command interpreter: runs command lines and batch files with DOS semantics over the DOS
// layer. Every path, the current drive and directories, PATH and the start of programs go
// through platform/dos; nothing is ever handed to a shell.
//
// Exit code: the exit code of the last program run (a batch file's is that of its last
// program). Internal commands leave it as it is, except that a failure the interpreter reports
// itself ("Bad command or file name", "Invalid directory", "Invalid drive",
// "Label not found", "Syntax error", a redirection file that cannot be made or that fills the
// disk, a program that cannot be started) sets it to 1, so "/C" of a command that could not be carried out never
// ends as a success. A program's exit code replaces it again. A child ended by an interrupt
// or a signal stops every batch file, and the interpreter ends with the same termination.
//
// REM lines are skipped whole, so a '>' in a remark creates no file.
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

    int ExitCode() const { return exitCode_; }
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
    void Echo(std::string_view args, OutputSink& out);
    void ChangeDirectory(std::string_view args, OutputSink& out);
    void Set(std::string_view args, OutputSink& out);
    void Exit(std::string_view args);
    void GoTo(std::string_view args, BatchFrame* frame);
    void If(std::string_view args, BatchFrame* frame, OutputSink& out);
    void Pause(OutputSink& out);
    void Shift(BatchFrame* frame);
    bool ChangeDrive(std::string_view command);

    std::string Prompt() const;

    int exitCode_ = 0;
    bool echo_ = true;
    bool exitRequested_ = false;
    int terminationType_ = 0;
    int terminationSignal_ = 0;
    int batchDepth_ = 0;
};

}  // namespace command
