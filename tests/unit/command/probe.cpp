// A stand-in program for the interpreter's tests: prints each argument as "arg:TEXT", then its
// working directory as "cwd:DIR", and ends with its first argument as exit code when that is a
// number; "int" as first argument makes it die of an interrupt signal instead. With "read" as
// its only argument it is a filter instead: each line of its standard input is printed as
// "in:TEXT" (a CR before the line feed dropped), and it ends with 0.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "read") {
        char line[4096];
        while (std::fgets(line, sizeof line, stdin)) {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            std::printf("in:%s\n", text.c_str());
        }
        return 0;
    }
    for (int i = 1; i < argc; ++i) std::printf("arg:%s\n", argv[i]);
    char cwd[4096];
    std::printf("cwd:%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::fflush(stdout);
    if (argc > 1 && std::string(argv[1]) == "int") {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
