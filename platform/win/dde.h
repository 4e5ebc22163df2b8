// DDE conversations of the window kit. A program initiates a conversation with an application
// and topic; the server that answers takes execute strings ("[Command(argument,...)]...") and
// acknowledges each one, positively only when it has carried out every command in it.
//
// The kit serves one application: "PROGMAN" with the topic "PROGMAN", the host's application
// menu (program_manager.h). Nothing else answers an initiate.
//
// Host decision: an execute is carried out before DdeExecute returns, and its answer is the
// server's acknowledgement itself, so a caller never counts as done what the server refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class DdeServer {
public:
    virtual ~DdeServer() = default;
    // Carries out an execute string; true for a positive acknowledgement.
    virtual bool Execute(std::string_view commands) = 0;
};

// The server that answers `application` and `topic` (compared without case), or nullptr when
// none does.
std::unique_ptr<DdeServer> DdeInitiate(std::string_view application, std::string_view topic);

// An execute string taken apart: "[Name(first,second)]" gives the name and its arguments (an
// argument may be quoted with '"' to hold ',' ')' or blanks; blanks around an unquoted one are
// dropped). False when the string is not a sequence of such commands.
struct DdeCommand {
    std::string name;
    std::vector<std::string> arguments;
};
bool ParseDdeCommands(std::string_view commands, std::vector<DdeCommand>* parsed);

// Application, topic and command names are compared without regard to case.
bool SameDdeName(std::string_view a, std::string_view b);

}  // namespace win
