// Parsing the headless action script.
#include "platform/win/ui_script.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace win {

namespace {

// Loads a script of UI actions into a queue of trimmed lines and parses a line only when Next
// takes it from the front. A malformed line is therefore reported when the program reaches it, not
// at load, and Next goes on to the following one. Parse cuts the verb, dialog and number off the
// front of a line and leaves the remaining text as the argument.
std::string Trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Splits off the first blank-separated word of `rest`.
std::string TakeWord(std::string& rest) {
    // Drops exactly one blank after the word. In "set MAIN 5  x" the argument thus keeps a leading
    // blank, while two blanks before the 5 give an empty number word and the line is refused.
    size_t end = rest.find(' ');
    std::string word = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return word;
}

bool ParseNumber(const std::string& text, int* number) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        *number = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    // stoi stops at the first character that does not fit, so "12x" uses 2 of 3 characters and is
    // refused.
    return used == text.size();
}

std::optional<ScriptAction> Parse(const std::string& line) {
    ScriptAction action;
    action.line = line;
    std::string rest = line;
    action.verb = TakeWord(rest);
    for (char& c : action.verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string& verb = action.verb;
    if (verb == "set" || verb == "check" || verb == "select" || verb == "click") {
        action.dialog = TakeWord(rest);
        if (action.dialog.empty() || !ParseNumber(TakeWord(rest), &action.id)) return std::nullopt;
        action.argument = rest;
        if (verb == "check" && rest != "on" && rest != "off") return std::nullopt;
        return action;
    }
    if (verb == "menu") return ParseNumber(rest, &action.id) ? std::optional(action) : std::nullopt;
    if (verb == "answer" || verb == "icon" || verb == "rightclick" || verb == "file") {
        action.argument = rest;
        // A bare "file" is valid because it means cancel; the other three verbs need their text.
        if (verb != "file" && rest.empty()) return std::nullopt;
        return action;
    }
    if ((verb == "wait" || verb == "close") && rest.empty()) return action;
    return std::nullopt;
}

}  // namespace

UiScript UiScript::FromFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str());
}

UiScript UiScript::FromText(std::string_view text) {
    UiScript script;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        // Trimming comes before the "#" test, so indented comments are skipped too, and it removes
        // the CR of CR LF line ends.
        std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        script.actions_.push_back(trimmed);
    }
    return script;
}

std::optional<ScriptAction> UiScript::Next() {
    while (!actions_.empty()) {
        std::string line = actions_.front();
        actions_.pop_front();
        if (std::optional<ScriptAction> action = Parse(line)) return action;
        std::cerr << "UI script: cannot read the action \"" << line << "\"\n";
    }
    return std::nullopt;
}

void ReportUnfitAction(const ScriptAction& action, std::string_view why) {
    std::cerr << "UI script: \"" << action.line << "\" skipped: " << why << "\n";
}

}  // namespace win
