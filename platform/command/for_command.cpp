// FOR %V IN (set) DO command: runs the command once for each item of the set, with every "%V"
// in it replaced by the item. In a batch file the variable is written "%%V" (the batch
// substitution has turned it into "%V" by the time FOR sees the line). The variable is one
// character and matched as written. Items are split at blanks, ',', ';' and '='; an item holding
// '*' or '?' stands for the matching files (hidden, system and directories left out), each
// given with the item's own drive and directory part. With echo on in a batch file, each
// command is shown after the prompt before it runs, as DOS shows it. FOR inside FOR is refused
// ("FOR cannot be nested").
#include <vector>

#include "platform/command/command_text.h"
#include "platform/dos/ascii_text.h"
#include "platform/command/interpreter.h"
#include "platform/command/path_text.h"

namespace command {
namespace {

// Takes `keyword` (any case) from the front of `text`; false when it is not there.
bool TakeKeyword(std::string_view* text, std::string_view keyword) {
    std::string_view rest = TrimLeft(*text);
    if (rest.size() < keyword.size() || !dos::AsciiEqualsIgnoringCase(rest.substr(0, keyword.size()), keyword)) return false;
    *text = rest.substr(keyword.size());
    return true;
}

std::vector<std::string> ExpandItem(const std::string& item) {
    if (!HasWildcards(item)) return {item};
    std::vector<std::string> names;
    std::string_view directory = SplitAtLastSeparator(item).directory;
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(item, 0, &found); error == dos::kOk; error = finder.Next(&found)) {
        names.push_back(std::string(directory) + found.name);
    }
    return names;
}

std::string ReplaceVariable(std::string_view command, std::string_view variable, std::string_view value) {
    std::string result;
    size_t start = 0;
    size_t at;
    while ((at = command.find(variable, start)) != std::string_view::npos) {
        result.append(command.substr(start, at - start)).append(value);
        start = at + variable.size();
    }
    result.append(command.substr(start));
    return result;
}

}  // namespace

void Interpreter::For(std::string_view args, BatchFrame* frame, OutputSink& out) {
    std::string_view rest = TrimLeft(args);
    if (rest.size() < 2 || rest[0] != '%' || IsBlank(rest[1])) {
        Fail("Syntax error");
        return;
    }
    std::string_view variable = rest.substr(0, 2);
    rest.remove_prefix(2);
    if (!TakeKeyword(&rest, "IN") || !TakeKeyword(&rest, "(")) {
        Fail("Syntax error");
        return;
    }
    size_t close = rest.find(')');
    if (close == std::string_view::npos) {
        Fail("Syntax error");
        return;
    }
    std::string_view set = rest.substr(0, close);
    rest.remove_prefix(close + 1);
    if (!TakeKeyword(&rest, "DO") || (!rest.empty() && !IsBlank(rest.front())) || Trim(rest).empty()) {
        Fail("Syntax error");
        return;
    }
    std::string_view command = TrimLeft(rest);
    if (inFor_) {
        Fail("FOR cannot be nested");
        return;
    }
    inFor_ = true;
    for (const std::string& item : SplitParameters(set)) {
        for (const std::string& value : ExpandItem(item)) {
            if (Stopped() || (frame != nullptr && frame->ended)) break;
            std::string line = ReplaceVariable(command, variable, value);
            if (frame != nullptr && echo_) out.WriteLine(Prompt() + line);
            ExecuteCommand(line, frame, out);
        }
    }
    inFor_ = false;
}

}  // namespace command
