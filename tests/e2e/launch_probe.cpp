// A stand-in for the programs, IN, OUT and resident-program commands of a managed DOS program.
// Each run appends one line to the host file PROBE_LOG:
//     NAME cwd=HOST-DIRECTORY args=[A][B]... VAR=VALUE...
// NAME is its own file name, VAR each variable listed (comma-separated) in PROBE_SHOW. With
// PROBE_LIST=HOST-DIRECTORY it then appends one line "  found NAME ATTRIBUTES" for each file
// there whose name ends in ".BAT" or ".SWF" (ATTRIBUTES: the DOS attribute text kept with it).
// What it does then comes from the variable PROBE_<BASE> (BASE: its name up to the first dot,
// upper case): a number is its exit code; "kill" ends it by SIGKILL; "pause" prints
// "NAME is waiting", reads a line from standard input and exits 0; "term-grandparent" sends
// SIGTERM to the process that started its parent (the processor, when a command processor
// runs it) and exits 0. It always prints "NAME ran" first.
#include <dirent.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>

namespace {

std::string Variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

bool EndsWith(const std::string& text, const char* end) {
    size_t n = std::strlen(end);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[text.size() - n + i])) != end[i]) return false;
    }
    return true;
}

void ListRunFiles(std::ofstream& log, const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!EndsWith(name, ".BAT") && !EndsWith(name, ".SWF")) continue;
        char attributes[32] = {};
        getxattr((directory + "/" + name).c_str(), "user.DOSATTRIB", attributes, sizeof attributes - 1);
        log << "  found " << name << " " << attributes << "\n";
    }
    closedir(dir);
}

// The parent of process `pid`, from /proc; 0 when unknown.
pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = argv[0];
    name = name.substr(name.find_last_of('/') + 1);
    std::string base;
    for (char c : name.substr(0, name.find('.'))) base += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::cout << name << " ran" << std::endl;

    std::ofstream log(Variable("PROBE_LOG"), std::ios::app);
    char cwd[4096];
    log << name << " cwd=" << (getcwd(cwd, sizeof cwd) ? cwd : "?") << " args=";
    for (int i = 1; i < argc; ++i) log << "[" << argv[i] << "]";
    std::string show = Variable("PROBE_SHOW");
    for (size_t at = 0; at < show.size();) {
        size_t comma = show.find(',', at);
        std::string variable = show.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        log << " " << variable << "=" << Variable(variable);
        at = comma == std::string::npos ? show.size() : comma + 1;
    }
    log << "\n";
    if (!Variable("PROBE_LIST").empty()) ListRunFiles(log, Variable("PROBE_LIST"));
    log.close();

    std::string action = Variable("PROBE_" + base);
    if (action == "kill") std::raise(SIGKILL);
    if (action == "term-grandparent") {
        pid_t grandparent = ParentOf(getppid());
        if (grandparent > 1) kill(grandparent, SIGTERM);
        return 0;
    }
    if (action == "pause") {
        std::cout << name << " is waiting" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    return std::atoi(action.c_str());
}
