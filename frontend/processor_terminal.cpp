// Reading VARNOPRC.PIF.
#include "frontend/processor_terminal.h"

#include <sstream>

#include "platform/dos/dos.h"

namespace frontend {

namespace {

// Splits text at white space for ReadProcessorTerminal, which starts from built-in defaults and
// lets lines of the PIF file replace them. An unreadable file leaves the defaults, and where a key
// is repeated the later line wins.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

}  // namespace

// The file name is appended directly, so homeDirectory must end in a separator.
win::TerminalCommand ReadProcessorTerminal(const std::string& homeDirectory) {
    win::TerminalCommand command{{"xterm", "-e"}, {"-iconic"}};
    dos::File file;
    if (dos::OpenFile(homeDirectory + "VARNOPRC.PIF", dos::Access::kRead, &file) != dos::kOk) return command;
    // Reading stops at a failure, at the end of the file, or once 16384 bytes are held, which
    // bounds memory for an oversized file.
    std::string text;
    char buffer[1024];
    size_t got = 0;
    while (text.size() < 16384 && file.Read(buffer, sizeof buffer, &got) == dos::kOk && got > 0) text.append(buffer, got);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty "Terminal=" is ignored, as a command needs a program name; an empty "Iconic="
        // below does clear the default words.
        if (line.rfind("Terminal=", 0) == 0 && !Words(line.substr(9)).empty()) command.terminal = Words(line.substr(9));
        if (line.rfind("Iconic=", 0) == 0) command.iconic = Words(line.substr(7));
    }
    return command;
}

}  // namespace frontend
