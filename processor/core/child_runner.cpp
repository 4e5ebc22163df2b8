// The command-processor switch, the direct runner and the command line rules.
#include "processor/core/child_runner.h"

#include <utility>

#include "processor/core/swapping_runner.h"

namespace core {

// The blank at the split stays in the parameters, so Line() joins the two parts back without
// adding anything: "EDIT A.TXT" becomes "EDIT" and " A.TXT". Quotes have no meaning here; the
// first blank splits even inside them.
ChildCommand ChildCommand::FromLine(std::string_view line) {
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {std::string(line), ""};
    return {std::string(line.substr(0, blank)), std::string(line.substr(blank))};
}

std::string ChildCommand::Line() const {
    if (program.find(' ') == std::string::npos) return program + parameters;
    return "\"" + program + "\"" + parameters;
}

bool RefuseOverlongCommand(RunContext& context, const ChildCommand& command) {
    // Exactly 255 characters pass and 256 are refused. Quotes added by Line() count towards the
    // length.
    if (command.Line().size() <= kMaxCommandLine) return false;
    context.childErrorCode = dos::kErrBadFormat;
    // Clears the exit word so that an earlier child's result is not taken for this one's.
    context.childExitCode = 0;
    return true;
}

void RunChild(RunContext& context, const ChildCommand& command, bool useCommandProcessor,
              bool swapped, const dos::ChildOptions& output) {
    if (RefuseOverlongCommand(context, command)) return;
    ChildCommand child = command;
    // The command line reaches the command processor as one argument, so a quoted program
    // path keeps every blank it holds.
    if (useCommandProcessor) child = {dos::GetEnvironment("COMSPEC"), "/C " + command.Line(), {"/C", command.Line()}};
    // A direct run of an empty command ends here as start error 2, "not found".
    if (child.program.empty()) {
        context.childErrorCode = dos::kErrFileNotFound;
        context.childExitCode = 0;
        return;
    }
    // Arguments given one by one win over the parameter text, which is split only when there are
    // none.
    std::vector<std::string> arguments =
        child.arguments.empty() ? dos::SplitCommandTail(child.parameters) : child.arguments;
    if (swapped) {
        RunSwapped(context, child.program, std::move(arguments), output);
        return;
    }
    dos::ChildResult result = dos::RunChild(child.program, std::move(arguments), output);
    context.childErrorCode = static_cast<int16_t>(result.startError);
    context.childExitCode = result.exitWord;
}

}  // namespace core
