// The commands that show the machine's state: CLS, VER, VOL, DATE and TIME.
//
// - CLS clears the screen; written into a file or a pipe it writes the ANSI clear sequence
//   ESC [2J, as DOS does when its output is not the screen.
// - VER writes the version line between two empty lines.
// - VOL shows the label (none) and serial number of the current or the named drive.
// - DATE and TIME show the date or time and ask for a new one. A batch file must not set the
//   host's clock, so every new value (typed, or given after the command) is refused with
//   "Invalid date" / "Invalid time" and the question is asked again, as DOS asks again after a
//   value it cannot take; Enter, or the end of the input, keeps the clock as it is.
#include <sys/time.h>

#include <cctype>
#include <ctime>

#include "platform/command/command_text.h"
#include "platform/command/display_text.h"
#include "platform/command/interpreter.h"

namespace command {
namespace {

struct Now {
    std::tm local{};
    int hundredths = 0;
};

Now ReadClock() {
    timeval clock{};
    gettimeofday(&clock, nullptr);
    Now now;
    localtime_r(&clock.tv_sec, &now.local);
    now.hundredths = static_cast<int>(clock.tv_usec / 10000);
    return now;
}

}  // namespace

void Interpreter::ClearScreen(OutputSink& out) {
    out.Write(out.IsScreen() ? "\x1b[2J\x1b[H" : "\x1b[2J");
}

void Interpreter::Version(OutputSink& out) {
    out.WriteLine("");
    out.WriteLine(VersionText(dos::GetDosVersion()));
    out.WriteLine("");
}

void Interpreter::Volume(std::string_view args, OutputSink& out) {
    std::string_view target = Trim(args);
    char drive = dos::GetCurrentDrive();
    if (!target.empty()) {
        std::string full;
        if (target.size() != 2 || target[1] != ':' || dos::FullPath(target, &full) != dos::kOk) {
            Fail("Invalid drive");
            return;
        }
        drive = full[0];
    }
    out.WriteLine("");
    out.Write(VolumeLines(drive));
}

void Interpreter::Date(std::string_view args, OutputSink& out) {
    std::string_view given = Trim(args);
    if (given.empty()) out.WriteLine("Current date is " + DateCommandText(ReadClock().local));
    RefuseNewValues(given, "Enter new date (mm-dd-yy): ", "Invalid date", out);
}

void Interpreter::Time(std::string_view args, OutputSink& out) {
    std::string_view given = Trim(args);
    if (given.empty()) {
        Now now = ReadClock();
        out.WriteLine("Current time is " + TimeCommandText(now.local, now.hundredths));
    }
    RefuseNewValues(given, "Enter new time: ", "Invalid time", out);
}

void Interpreter::RefuseNewValues(std::string_view given, std::string_view question, std::string_view refusal,
                                  OutputSink& out) {
    bool refused = !given.empty();
    while (true) {
        if (refused) out.WriteLine(refusal);
        std::optional<std::string> answer = Ask(question, out);
        if (!answer || Trim(*answer).empty()) return;
        refused = true;
    }
}

}  // namespace command
