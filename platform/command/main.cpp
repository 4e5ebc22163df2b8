// COMMAND.COM: the command interpreter's program. "/C command line" runs one command line (a
// batch file named there runs to its end) and ends with its exit code; "/K command line" runs
// it and then reads commands from standard input; with neither, commands are read from standard
// input until EXIT or its end. Other arguments before the switch (a directory, /E:, /P) are
// accepted and ignored. The command line is the rest of the arguments joined by single blanks.
#include <csignal>
#include <string>
#include <string_view>

#include "platform/command/interpreter.h"
#include "platform/dos/ascii_text.h"

int main(int argc, char** argv) {
    enum class Mode { kInteractive, kCommand, kCommandThenInteractive } mode = Mode::kInteractive;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (mode == Mode::kInteractive) {
            char option = argument.size() >= 2 && argument[0] == '/'
                              ? dos::AsciiUpper(argument[1])
                              : '\0';
            if (option != 'C' && option != 'K') continue;
            mode = option == 'C' ? Mode::kCommand : Mode::kCommandThenInteractive;
            argument.remove_prefix(2);
            if (argument.empty()) continue;
        }
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += argument;
    }

    command::Interpreter interpreter;
    if (mode != Mode::kInteractive) interpreter.RunCommandLine(commandLine);
    if (mode != Mode::kCommand && interpreter.TerminationType() == 0) interpreter.RunInteractive();
    if (interpreter.TerminationType() != 0) {
        std::signal(interpreter.TerminationSignal(), SIG_DFL);
        std::raise(interpreter.TerminationSignal());
    }
    return interpreter.ExitCode();
}
