// A stand-in child program for the child-program tests. The first argument says what to do:
//   args        print each further argument on its own line
//   exit N      end with exit status N
//   signal N    end by signal N
//   pwd         print the working directory
//   stream F    print "first", wait (up to 10 s) until host file F exists, print "second"
//   comspec     print the DOS environment's COMSPEC as this program sees it
//   tty         tell whether standard output and error are terminals, and the window size
//   lookup P    print the host path of DOS path P (for watching which calls a lookup makes)
//   fill P      make directory P, create files in it and look each up in upper case, then
//               print P's host path (for watching what a tree being extracted costs)
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    if (argc < 2) return 100;
    const char* what = argv[1];
    if (!std::strcmp(what, "args")) {
        for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
        return 0;
    }
    if (!std::strcmp(what, "exit") && argc > 2) return std::atoi(argv[2]);
    if (!std::strcmp(what, "signal") && argc > 2) {
        signal(std::atoi(argv[2]), SIG_DFL);
        raise(std::atoi(argv[2]));
        return 101;
    }
    if (!std::strcmp(what, "pwd")) {
        char cwd[PATH_MAX];
        std::printf("%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
        return 0;
    }
    if (!std::strcmp(what, "stream") && argc > 2) {
        std::printf("first\n");
        std::fflush(stdout);
        for (int i = 0; i < 1000 && access(argv[2], F_OK) != 0; ++i) usleep(10000);
        if (access(argv[2], F_OK) != 0) return 1;
        std::printf("second\n");
        return 0;
    }
    if (!std::strcmp(what, "comspec")) {
        std::printf("%s\n", dos::GetEnvironment("COMSPEC").c_str());
        return 0;
    }
    if (!std::strcmp(what, "tty")) {
        struct winsize size = {};
        ioctl(1, TIOCGWINSZ, &size);
        std::printf("out %d err %d size %dx%d\n", isatty(1), isatty(2), size.ws_col, size.ws_row);
        return 0;
    }
    if (!std::strcmp(what, "lookup") && argc > 2) {
        std::string host;
        if (dos::HostPath(argv[2], dos::Purpose::kRead, &host) != dos::kOk) return 1;
        std::printf("%s\n", host.c_str());
        return 0;
    }
    if (!std::strcmp(what, "fill") && argc > 2) {
        std::string directory = argv[2];
        if (dos::MakeDirectory(directory) != dos::kOk) return 1;
        for (const char* name : {"First.Txt", "Second.Txt", "Third.Txt"}) {
            dos::File file;
            if (dos::CreateNewFile(directory + "\\" + name, 0, &file) != dos::kOk) return 2;
            uint8_t attributes = 0;
            if (dos::GetAttributes(directory + "\\" + dos::AsciiUpper(name), &attributes) != dos::kOk) return 3;
        }
        std::string host;
        if (dos::HostPath(directory, dos::Purpose::kRead, &host) != dos::kOk) return 1;
        std::printf("%s\n", host.c_str());
        return 0;
    }
    return 100;
}
