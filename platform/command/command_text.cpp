// Text handling of the command interpreter (see command_text.h).
#include "platform/command/command_text.h"
#include "platform/dos/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace command {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One trailing colon is dropped from `target` only, so `device` must be passed without one.
bool NamesDevice(std::string_view target, std::string_view device) {
    if (!target.empty() && target.back() == ':') target.remove_suffix(1);
    return dos::AsciiEqualsIgnoringCase(target, device);
}

std::vector<std::string> SplitParameters(std::string_view text) {
    std::vector<std::string> words;
    auto isDelimiter = [](char c) { return IsBlank(c) || c == ',' || c == ';' || c == '='; };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isDelimiter(text[i])) ++i;
        // Trailing delimiters leave `i` equal to `start`, so no empty word is added at the end.
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// The pieces are views into `line`, whose text must outlive them. Empty pieces are kept: "A||B"
// gives "A", "" and "B".
std::vector<std::string_view> SplitPipeline(std::string_view line) {
    std::vector<std::string_view> commands;
    size_t start = 0;
    size_t bar;
    while ((bar = line.find('|', start)) != std::string_view::npos) {
        commands.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    commands.push_back(line.substr(start));
    return commands;
}

std::optional<unsigned long> ParseNumber(std::string_view text) {
    // Nine digits give at most 999999999, which fits a 32-bit unsigned long, so the loop cannot
    // overflow. Leading zeros count towards the limit.
    if (text.empty() || text.size() > 9) return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

// Makes a single pass from left to right; inserted values are not scanned again, so a '%' inside a
// parameter stays as it is.
std::string SubstituteBatchText(std::string_view line, const std::vector<std::string>& parameters,
                                const EnvironmentLookup& environment) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // Tested before the digit form, so "%%1" gives the text "%1" and not the first parameter.
        if (i + 1 < line.size() && line[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Tested before the name form, so "%1%" is parameter 1 followed by a lone percent sign.
        if (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
            size_t index = static_cast<size_t>(line[i + 1] - '0');
            if (index < parameters.size()) out += parameters[index];
            i += 2;
            continue;
        }
        size_t close = line.find('%', i + 1);
        if (close == std::string_view::npos) {
            ++i;  // a lone percent sign is dropped
            continue;
        }
        // Everything between the two signs is the name, blanks included: "5% of 9%" looks up " OF
        // 9".
        out += environment(dos::AsciiUpper(line.substr(i + 1, close - i - 1)));
        i = close + 1;
    }
    return out;
}

// Copies ordinary text to `rest` and takes each operator with its target out. "DIR >A >>B" leaves
// "DIR" and its blanks, with target "B" and append true. After a false return the outputs may be
// partly filled.
bool ExtractRedirection(std::string_view line, std::string* rest, Redirection* redirection) {
    rest->clear();
    *redirection = {};
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '>' && line[i] != '<') {
            *rest += line[i++];
            continue;
        }
        bool input = line[i] == '<';
        bool append = !input && i + 1 < line.size() && line[i + 1] == '>';
        i += append ? 2 : 1;
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '>' && line[i] != '<') ++i;
        // Reached at the end of the line or when another operator follows directly, so "<<FILE"
        // fails too.
        if (i == start) return false;
        std::string target(line.substr(start, i - start));
        if (input) {
            redirection->input = std::move(target);
        } else {
            redirection->target = std::move(target);
            redirection->append = append;
        }
    }
    return true;
}

CommandWord SplitProgramWord(std::string_view command) {
    command = TrimLeft(command);
    if (!command.empty() && command.front() == '"') {
        // A missing closing quote makes find() return npos, which is clamped to the size. For "A
        // B" in quotes followed by /X, `close` is 4 and `end` is 5, leaving " /X" as the tail.
        const size_t close = std::min(command.find('"', 1), command.size());
        const size_t end = std::min(close + 1, command.size());
        return {std::string(command.substr(1, close - 1)), std::string(command.substr(0, end)),
                std::string(command.substr(end)), true};
    }
    size_t end = 0;
    while (end < command.size() && !IsBlank(command[end])) ++end;
    std::string word(command.substr(0, end));
    return {word, word, std::string(command.substr(end)), false};
}

std::optional<std::string_view> MatchInternalCommand(std::string_view command, std::string_view name) {
    command = TrimLeft(command);
    if (command.size() < name.size() || !dos::AsciiEqualsIgnoringCase(command.substr(0, name.size()), name)) {
        return std::nullopt;
    }
    std::string_view after = command.substr(name.size());
    // Rejects a longer word that merely starts with the name: "DIRX" is not DIR, while "CD.."
    // matches CD and returns "..", with the delimiter kept for the caller.
    if (!after.empty() && !IsBlank(after.front()) &&
        std::string_view("\\./;,=+").find(after.front()) == std::string_view::npos) {
        return std::nullopt;
    }
    return after;
}

}  // namespace command
