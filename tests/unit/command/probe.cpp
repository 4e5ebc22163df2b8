// A stand-in program for the interpreter's tests: prints each argument as "arg:TEXT", then its
// working directory as "cwd:DIR", and ends with its first argument as exit code when that is a
// number; "int" as first argument makes it die of an interrupt signal instead.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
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
