// Program groups and items as XDG desktop entries.
#include "platform/win/program_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/dos/dos.h"

namespace win {

namespace {

// Turns DDE command strings into folders and desktop entries in the application menu. Execute
// works in two passes: it first parses and plans the whole string in local variables, through
// FileNameOf, PlanItem and DesktopEntryText, and then makes the groups and writes the items. The
// current group is kept between calls, so a later string can add items to a group made by an
// earlier one. OpenProgramManager prepares the menu directory that MakeGroup and WriteItem later
// open.
bool HoldsControlCharacter(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// A host file name for a group or an entry: letters, digits, '.', '_' and '-' kept, every
// other run of characters one '-', no leading dot or dash.
std::string FileNameOf(std::string_view name) {
    // "My Tools (2)" becomes "My-Tools-2". A slash is not kept, so the result is a single path
    // component, and a name of dots alone, such as "..", comes out empty, which the callers
    // refuse.
    std::string result;
    for (char c : name) {
        bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        if (kept) result.push_back(c);
        else if (!result.empty() && result.back() != '-') result.push_back('-');
    }
    while (!result.empty() && (result.front() == '.' || result.front() == '-')) result.erase(result.begin());
    while (!result.empty() && result.back() == '-') result.pop_back();
    return result;
}

// The escapes of a desktop entry's string value.
std::string EscapeValue(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') result += "\\\\";
        else if (text[i] == ' ' && i == 0) result += "\\s";
        else result.push_back(text[i]);
    }
    return result;
}

// One quoted argument of "Exec=": the quoting rule, then "%" doubled, then the string escapes.
std::string ExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        // Inside double quotes these four characters need a backslash, and EscapeValue then
        // doubles that backslash: /a$b ends up as "/a\\$b" in the file. The order matters, since a
        // reader undoes the string escapes first and the quoting second.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
        // A single percent sign would begin a field code, so 50% is written as 50%%.
        if (c == '%') quoted.push_back('%');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return EscapeValue(quoted);
}

std::string EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // A relative value counts as unset, so a relative XDG_DATA_HOME falls back to HOME.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Creates `path` and the missing directories above it (new ones with mode 0700).
bool MakeDirectories(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    size_t slash = path.find_last_of('/');
    // Parents come first, because mkdir makes only the last component. The test for slash > 0 ends
    // the recursion below the root.
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
    // EEXIST covers another process making the directory between the stat and this call.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// An item that passed the checks of the first pass, holding all that WriteItem needs: the folder,
// the file name with its extension and the finished text.
struct PlannedItem {
    std::string group;
    std::string fileName;
    std::string text;
};

class ProgramManager : public DdeServer {
public:
    explicit ProgramManager(std::string menuDirectory) : menuDirectory_(std::move(menuDirectory)) {}

    bool Execute(std::string_view commands) override {
        std::vector<DdeCommand> parsed;
        if (!ParseDdeCommands(commands, &parsed)) return false;
        // A working copy: a string refused during planning leaves group_ as it was.
        std::string group = group_;
        std::vector<std::string> groups;
        std::vector<PlannedItem> items;
        for (const DdeCommand& command : parsed) {
            if (SameDdeName(command.name, "CreateGroup") && !command.arguments.empty()) {
                group = FileNameOf(command.arguments[0]);
                if (group.empty()) return false;
                groups.push_back(group);
            } else if (SameDdeName(command.name, "AddItem") && !command.arguments.empty()) {
                PlannedItem item;
                if (group.empty() || !PlanItem(command.arguments, &item)) return false;
                item.group = group;
                items.push_back(std::move(item));
            } else if (!SameDdeName(command.name, "ShowGroup")) {
                return false;
            }
        }
        // Folders come before items, because WriteItem opens the group's folder and does not
        // create it.
        for (const std::string& name : groups) {
            if (!MakeGroup(name)) return false;
        }
        // Set once the folders exist and before the items are written. If an item then fails, the
        // new group stays current and the entries already written remain.
        group_ = group;
        for (const PlannedItem& item : items) {
            if (!WriteItem(item)) return false;
        }
        return true;
    }

private:
    static bool PlanItem(const std::vector<std::string>& arguments, PlannedItem* item) {
        const std::string& program = arguments[0];
        std::string host;
        // The path is checked in both its DOS and its host form, because a line break in it would
        // start a new line, and so a new key, in the entry.
        if (program.empty() || HoldsControlCharacter(program) ||
            dos::HostPath(program, dos::Purpose::kRead, &host) != dos::kOk || HoldsControlCharacter(host))
            return false;
        size_t slash = host.find_last_of('/');
        if (slash == std::string::npos) return false;
        std::string baseName = host.substr(slash + 1);
        size_t dot = baseName.find_last_of('.');
        // Only the last extension goes: SETUP.EXE gives SETUP and A.B.EXE gives A.B. A name whose
        // only dot comes first is kept whole.
        if (dot != std::string::npos && dot > 0) baseName.erase(dot);
        std::string title = arguments.size() > 1 && !arguments[1].empty() ? arguments[1] : baseName;
        // The file is named after the program, not the title, so two programs with the same base
        // name share one entry in a group and the later one replaces the earlier.
        item->fileName = FileNameOf(baseName);
        if (item->fileName.empty() || HoldsControlCharacter(title)) return false;
        item->fileName += ".desktop";
        // For a program directly under the root the part before the slash is empty, so "/" is
        // given instead.
        item->text = DesktopEntryText(title, host, slash == 0 ? "/" : host.substr(0, slash));
        return true;
    }

    bool MakeGroup(const std::string& name) const {
        int menu = open(menuDirectory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (menu < 0) return false;
        // An existing name counts as made, so CreateGroup can be repeated to select a group again.
        // Whether that name is a real folder shows only when WriteItem opens it.
        bool made = mkdirat(menu, name.c_str(), 0755) == 0 || errno == EEXIST;
        close(menu);
        return made;
    }

    bool WriteItem(const PlannedItem& item) const {
        int menu = open(menuDirectory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (menu < 0) return false;
        // O_NOFOLLOW together with O_DIRECTORY refuses a group name that is a link or a plain
        // file. The later steps work relative to this descriptor, so they stay in the same folder
        // even if its name is changed meanwhile.
        int group = openat(menu, item.group.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(menu);
        if (group < 0) return false;
        std::string temporary = "." + item.fileName + "." + std::to_string(getpid()) + "-" +
                                std::to_string(static_cast<long>(std::time(nullptr))) + ".tmp";
        // O_EXCL fails when the temporary name is already there, so an existing file is not
        // overwritten.
        int file = openat(group, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        bool written = file >= 0;
        for (size_t done = 0; written && done < item.text.size();) {
            // write may take fewer bytes than asked, so the loop goes on from done; a result of 0
            // or an error gives the item up.
            ssize_t wrote = write(file, item.text.data() + done, item.text.size() - done);
            if (wrote <= 0) written = false;
            else done += static_cast<size_t>(wrote);
        }
        // Some write errors are reported only on close, so its result must be known before the
        // rename.
        if (file >= 0 && close(file) != 0) written = false;
        // The rename swaps the entry in one step: a reader finds the old text or the new one, not
        // half of it, and a failure before this leaves the old entry in place.
        if (written) written = renameat(group, temporary.c_str(), group, item.fileName.c_str()) == 0;
        // The temporary file is removed only if this call created it; when the open failed, the
        // name may belong to someone else.
        if (!written && file >= 0) unlinkat(group, temporary.c_str(), 0);
        close(group);
        return written;
    }

    std::string menuDirectory_;
    std::string group_;
};

}  // namespace

std::string ApplicationMenuDirectory() {
    std::string data = EnvironmentPath("XDG_DATA_HOME");
    if (data.empty()) {
        std::string home = EnvironmentPath("HOME");
        if (home.empty()) return "";
        data = home + "/.local/share";
    }
    return data + "/applications";
}

std::string DesktopEntryText(std::string_view title, std::string_view hostProgram, std::string_view hostDirectory) {
    return "[Desktop Entry]\nType=Application\nName=" + EscapeValue(title) + "\nExec=" + ExecArgument(hostProgram) +
           "\nPath=" + EscapeValue(hostDirectory) + "\nTerminal=false\nCategories=Utility;\n";
}

std::unique_ptr<DdeServer> OpenProgramManager() {
    std::string directory = ApplicationMenuDirectory();
    if (directory.empty() || !MakeDirectories(directory)) return nullptr;
    // AT_EACCESS tests the effective user, whose rights also govern the later file calls. Making
    // entries in a directory takes both write and search permission.
    if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return nullptr;
    return std::make_unique<ProgramManager>(directory);
}

}  // namespace win
