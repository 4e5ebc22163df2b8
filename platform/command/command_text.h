// Text handling of the command interpreter: the pieces of a command line before anything runs.
//
// - Batch substitution: "%%" is a percent sign, "%0".."%9" are the batch parameters, "%NAME%"
//   is the environment variable NAME (upper-cased for the lookup; unset gives ""). A '%' that
//   opens no complete form is dropped, as DOS drops it.
// - Pipes: a line is cut at every '|' into the commands of a pipeline; each of them may carry
//   its own redirections.
// - Redirection: ">FILE" and ">>FILE" send standard output to a file, "<FILE" takes standard
//   input from one. The target is the word after the operator; the last one of a kind on a
//   line wins. Quotes are not special, as in DOS.
// - Parameters (of batch files, FOR sets and the internal commands) are split at blanks, tabs
//   and the DOS delimiters ',', ';' and '='.
// - Words: the first word of a command ends at a blank; an internal command's name also ends
//   at one of "\./;,=+" so that "CD\DIR", "CD..", "DIR/W" and "ECHO." work as in DOS.
// - A program's name in double quotes: a command whose first word opens with '"' names the
//   program up to the closing quote, blanks included (a host directory reached through Z: may
//   hold blanks), and the rest are its parameters, as later command interpreters read it. DOS
//   read no quotes there, and no DOS batch file writes any, so nothing else reads differently.
//   A quoted name is always a program, never an internal command.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

bool IsBlank(char c);
std::string_view TrimLeft(std::string_view text);
std::string_view Trim(std::string_view text);
// Whether a redirection target names `device` ("NUL", "NUL:", "nul").
bool NamesDevice(std::string_view target, std::string_view device);

// Splits at blanks, tabs, ',', ';' and '=', dropping empty words.
std::vector<std::string> SplitParameters(std::string_view text);
// The commands of a pipeline, in order (one for a line without '|'), each as written.
std::vector<std::string_view> SplitPipeline(std::string_view line);

// A whole non-negative decimal number, or nothing.
std::optional<unsigned long> ParseNumber(std::string_view text);

using EnvironmentLookup = std::function<std::string(std::string_view name)>;

// Replaces the batch forms in one line. `parameters[0]` is %0; missing parameters give "".
std::string SubstituteBatchText(std::string_view line, const std::vector<std::string>& parameters,
                                const EnvironmentLookup& environment);

struct Redirection {
    std::string target;   // the file, as written ("" when output is not redirected)
    bool append = false;  // ">>"
    std::string input;    // "<FILE": the file, as written ("" when input is not redirected)
};

// Takes the redirections out of `line`. False when an operator names no file.
bool ExtractRedirection(std::string_view line, std::string* rest, Redirection* redirection);

// The first word of a command and the text after it (its leading blank kept). A quoted first
// word gives the name between the quotes (to the end when the closing quote is missing).
struct CommandWord {
    std::string word;     // the program's name, without quotes
    std::string written;  // the first word as written (a batch file's %0)
    std::string tail;
    bool quoted = false;
};
CommandWord SplitProgramWord(std::string_view command);

// When `command` begins with the internal command `name` (any case) followed by its end or a
// delimiter, gives the text after the name; otherwise nothing.
std::optional<std::string_view> MatchInternalCommand(std::string_view command, std::string_view name);

}  // namespace command
