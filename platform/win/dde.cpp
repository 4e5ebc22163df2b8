// Starting DDE conversations, and reading execute strings.
#include "platform/win/dde.h"

#include <cctype>

#include "platform/win/program_manager.h"

namespace win {

namespace {

// ReadArgument and ParseDdeCommands skip these two around arguments and between commands; a CR or
// LF there makes the string fail.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one argument from `at`; stops before the ',' or ')' that ends it.
bool ReadArgument(std::string_view text, size_t* at, std::string* argument) {
    size_t i = *at;
    while (i < text.size() && IsBlank(text[i])) ++i;
    argument->clear();
    if (i < text.size() && text[i] == '"') {
        size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        *argument = std::string(text.substr(i + 1, close - i - 1));
        // Only blanks may follow the closing quote: in ("a"b) the index stops at 'b' and the final
        // check refuses it.
        i = close + 1;
        while (i < text.size() && IsBlank(text[i])) ++i;
    } else {
        size_t start = i;
        while (i < text.size() && text[i] != ',' && text[i] != ')') ++i;
        std::string_view word = text.substr(start, i - start);
        while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
        *argument = std::string(word);
    }
    *at = i;
    return i < text.size() && (text[i] == ',' || text[i] == ')');
}

}  // namespace

bool SameDdeName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts keep bytes above 0x7F from reaching toupper as negative values, which is
        // undefined.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool ParseDdeCommands(std::string_view commands, std::vector<DdeCommand>* parsed) {
    parsed->clear();
    size_t i = 0;
    while (true) {
        while (i < commands.size() && IsBlank(commands[i])) ++i;
        // A blank or empty string is refused, since no command was read. On failure `parsed` may
        // still hold the commands before the bad one, so the result must be checked first.
        if (i == commands.size()) return !parsed->empty();
        if (commands[i] != '[') return false;
        size_t open = commands.find('(', i);
        if (open == std::string_view::npos) return false;
        DdeCommand command;
        command.name = std::string(commands.substr(i + 1, open - i - 1));
        if (command.name.empty()) return false;
        // This also catches a command without parentheses: "[A][B(x)]" yields the name "A][B",
        // which is refused.
        for (char c : command.name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        }
        i = open + 1;
        std::string argument;
        // "[A()]" has no arguments, while "[A(,)]" has two empty ones and "[A( )]" one.
        bool empty = i < commands.size() && commands[i] == ')';
        while (!empty) {
            if (!ReadArgument(commands, &i, &argument)) return false;
            command.arguments.push_back(argument);
            // ReadArgument has left the index on a ',' or ')', so the access is in range and the
            // step passes either.
            if (commands[i++] == ')') break;
        }
        if (empty) ++i;
        if (i >= commands.size() || commands[i] != ']') return false;
        ++i;
        parsed->push_back(std::move(command));
    }
}

std::unique_ptr<DdeServer> DdeInitiate(std::string_view application, std::string_view topic) {
    if (SameDdeName(application, "PROGMAN") && SameDdeName(topic, "PROGMAN")) return OpenProgramManager();
    return nullptr;
}

}  // namespace win
