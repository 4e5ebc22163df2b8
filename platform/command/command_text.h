// Text handling of the command interpreter: the pieces of a command line before anything runs.
//
// - Batch substitution: "%%" is a percent sign, "%0".."%9" are the batch parameters, "%NAME%"
//   is the environment variable NAME (upper-cased for the lookup; unset gives ""). A '%' that
//   opens no complete form is dropped, as DOS drops it.
// - Redirection: ">FILE" and ">>FILE" send standard output to a file ("NUL" discards it). The
//   target is the word after the operator; the last one on a line wins. '<' and '|' are not
//   operators here: they reach the program as text (there are no pipes and no input redirection).
//   Quotes are not special, as in DOS.
// - Words: the first word of a command ends at a blank; an internal command's name also ends
//   at one of "\./;,=+" so that "CD\DIR", "CD.." and "ECHO." work as in DOS.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/ascii_text.h"

namespace command {

bool IsBlank(char c);
std::string_view TrimLeft(std::string_view text);
std::string_view Trim(std::string_view text);

// Splits at blanks and tabs, dropping empty words.
std::vector<std::string> SplitWords(std::string_view text);

// A whole non-negative decimal number, or nothing.
std::optional<unsigned long> ParseNumber(std::string_view text);

using EnvironmentLookup = std::function<std::string(std::string_view name)>;

// Replaces the batch forms in one line. `parameters[0]` is %0; missing parameters give "".
std::string SubstituteBatchText(std::string_view line, const std::vector<std::string>& parameters,
                                const EnvironmentLookup& environment);

struct Redirection {
    std::string target;   // the file, as written ("" when output is not redirected)
    bool append = false;  // ">>"
};

// Takes the output redirections out of `line`. False when an operator names no file.
bool ExtractRedirection(std::string_view line, std::string* rest, Redirection* redirection);

// The first word of a command and the text after it (its leading blank kept).
struct CommandWord {
    std::string word;
    std::string tail;
};
CommandWord SplitProgramWord(std::string_view command);

// When `command` begins with the internal command `name` (any case) followed by its end or a
// delimiter, gives the text after the name; otherwise nothing.
std::optional<std::string_view> MatchInternalCommand(std::string_view command, std::string_view name);

}  // namespace command
