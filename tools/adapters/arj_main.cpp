// ARJ.EXE on this host: the DOS command lines of the ARJ archiver carried out by the host's
// arj, which speaks the same commands, switches and exit codes. This program resolves the
// archive's DOS path through the drive map, gives "*.*" its DOS meaning (every name, also one
// without a dot), prints the listing with the DOS separators, and lets through only the
// switches below; any other switch ends with "bad parameters" (7) before anything is touched,
// so that no switch from a settings file can send output elsewhere.
//   commands: a, m, u, f (add), e, x (extract), t (test), l, v (list)
//   switches: -r, -jf, -js, -jt, -jy<letters>, -y, -m0..-m4, -jm, -jm1
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tools/adapters/adapter_support.h"
#include "tools/adapters/exit_codes.h"
#include "tools/adapters/host_tool.h"
#include "tools/adapters/listings.h"

namespace {

using namespace adapters;

bool SwitchAllowed(const std::string& word) {
    static const std::set<std::string> kFixed = {"-r", "-jf", "-js", "-jt", "-y", "-m0", "-m1",
                                                  "-m2", "-m3", "-m4", "-jm", "-jm1"};
    if (kFixed.count(word)) return true;
    if (word.rfind("-jy", 0) == 0 && word.size() > 3) {
        return word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 3) == std::string::npos;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramName("ARJ.EXE");
    std::vector<std::string> words = Arguments(argc, argv);
    std::string command;
    std::string archive;
    std::vector<std::string> switches;
    std::vector<std::string> specs;
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-') {
            if (!SwitchAllowed(word)) {
                Fail("the switch " + word + " is not supported on this host. Nothing was changed.", kArjUserError);
            }
            switches.push_back(word);
        } else if (command.empty()) {
            command = word;
            for (char& c : command) c = static_cast<char>(std::tolower(c));
        } else if (archive.empty()) {
            archive = word;
        } else {
            specs.push_back(word == "*.*" ? "*" : word);
        }
    }
    static const std::set<std::string> kAdding = {"a", "m", "u", "f"};
    static const std::set<std::string> kReading = {"e", "x", "t", "l", "v"};
    bool adding = kAdding.count(command) > 0;
    if (!adding && !kReading.count(command)) Fail("unknown command \"" + command + "\"", kArjUserError);
    if (archive.empty()) Fail("no archive was named", kArjUserError);
    archive = WithDefaultExtension(archive, ".ARJ");
    std::string hostArchive = HostPathOf(archive, adding, kArjCannotOpen);
    if (adding && specs.empty()) specs.push_back("*");
    for (std::string& spec : specs) {
        for (char& c : spec) {
            if (c == '\\') c = '/';
        }
    }

    std::vector<std::string> arguments = {"arj", command};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    arguments.push_back(hostArchive);
    arguments.insert(arguments.end(), specs.begin(), specs.end());
    bool listing = command == "l";
    HostRun run = RunHostTool(arguments, listing ? Output::kCapture : Output::kPassThrough);
    EndLikeSignal(run);
    if (!run.started) Fail("arj is not installed on this host", kArjFatal);
    if (listing) {
        std::string text = ArjListing(run.output);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return run.exitCode;
}
