// The cleanup of working files.
#include "frontend/cleanup.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "frontend/cleanup_password.h"
#include "frontend/file_locks.h"
#include "frontend/front_end_dialog.h"
#include "frontend/resources.h"
#include "platform/dos/dos.h"
#include "platform/win/ui.h"

namespace frontend {

namespace {

// Finds leftover working files in the home directory by name pattern, erases them and shows which
// ones went. RunCleanup leads through the password, the question, a status box that stays up
// during the erasing, and then the list of results. EraseWorkingFiles first gathers the names that
// locked signal files mention, then goes through the patterns and skips a file whose path, with or
// without its extension, is among them. Both sides of that comparison are in upper case.
constexpr uint8_t kNormal = dos::kAttrArchive;
constexpr uint8_t kWithHidden = dos::kAttrHidden;
constexpr uint8_t kWithHiddenSystem = dos::kAttrHidden | dos::kAttrSystem;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A dot before the last backslash belongs to a directory, so C:\A.B\FILE stays whole while
// C:\A.B\FILE.U01 becomes C:\A.B\FILE.
std::string WithoutExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('\\');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// The names (full paths and program bases, upper case) that locked signal files of launches
// under way speak for.
std::set<std::string> NamesOfLaunchesUnderWay(const std::string& home) {
    static const char* const kKeys[] = {"ProgramNumberFile=", "UserNumberFile=",
                                        "SelectiveExclusionSignalFile=", "SelectiveExtractionSignalFile="};
    std::set<std::string> names;
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error e = finder.First(home + "*.VSF", kWithHiddenSystem, &found); e == dos::kOk; e = finder.Next(&found)) {
        std::string path = home + found.name;
        // Without a lock there is no launch under way behind the signal file, so the names in it
        // protect nothing.
        if (!IsFileLocked(path)) continue;
        dos::File file;
        if (dos::OpenFile(path, dos::Access::kRead, &file) != dos::kOk) continue;
        std::string text;
        char buffer[4096];
        size_t got = 0;
        while (text.size() < 65536 && file.Read(buffer, sizeof buffer, &got) == dos::kOk && got > 0) text.append(buffer, got);
        size_t start = 0;
        while (start < text.size()) {
            // Either character ends a line, so a CR LF pair leaves an empty line in between, which
            // matches no key.
            size_t end = text.find_first_of("\r\n", start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            for (const char* key : kKeys) {
                // Searching backwards from position 0 can match only at the start of the line. A
                // key with nothing after it is passed over, which keeps an empty name out of the
                // set.
                if (line.rfind(key, 0) != 0 || line.size() == std::string_view(key).size()) continue;
                std::string value = Upper(line.substr(std::string_view(key).size()));
                // Both forms are needed: C:\V\AB12.U01 protects that file itself, and C:\V\AB12
                // protects its relatives, such as AB12.P01 and AB12.SWF.
                names.insert(value);
                names.insert(WithoutExtension(value));
            }
        }
    }
    return names;
}

class CleanupQuestion : public FrontEndDialog {
public:
    explicit CleanupQuestion(FrontEnd& frontEnd) : FrontEndDialog(kCleanup, frontEnd, std::nullopt) {}

protected:
    void Clicked(int id) override {
        if (id == win::kIdYes || id == win::kIdNo) EndDialog(id);
    }
};

class CleanupResults : public FrontEndDialog {
public:
    CleanupResults(FrontEnd& frontEnd, std::vector<std::string> erased)
        : FrontEndDialog(kCleanupResults, frontEnd, std::nullopt), erased_(std::move(erased)) {}

protected:
    void SetUp() override { SetItems(1100, erased_); }

private:
    std::vector<std::string> erased_;
};

}  // namespace

std::vector<CleanupPattern> CleanupPatterns() {
    std::vector<CleanupPattern> patterns;
    char digits[3];
    // Gives 512 patterns in the order U00, P00, U01, P01 and so on up to PFF; `digits` has room
    // for two digits and the terminator.
    for (int number = 0; number <= 0xFF; ++number) {
        std::snprintf(digits, sizeof digits, "%02X", number);
        patterns.push_back({std::string("*.U") + digits, kNormal});
        patterns.push_back({std::string("*.P") + digits, kNormal});
    }
    for (const char* extension : {"CSF", "DIR", "DSF", "DFL", "NFL", "OFL"}) patterns.push_back({std::string("*.") + extension, kNormal});
    for (const char* extension : {"SCF", "SXF", "SXT"}) patterns.push_back({std::string("*.") + extension, kWithHidden});
    patterns.push_back({"*.SWF", kWithHiddenSystem});
    return patterns;
}

// The directory is put straight in front of patterns and names, so it must end with its separator.
std::vector<std::string> EraseWorkingFiles(const std::string& homeDirectory) {
    std::set<std::string> underWay = NamesOfLaunchesUnderWay(homeDirectory);
    std::vector<std::string> erased;
    for (const CleanupPattern& pattern : CleanupPatterns()) {
        // The names are collected before any of them is erased, so the search does not run over a
        // directory that is changing under it.
        std::vector<std::string> names;
        dos::Finder finder;
        dos::FindData found;
        for (dos::Error e = finder.First(homeDirectory + pattern.pattern, pattern.searchAttributes, &found);
             e == dos::kOk; e = finder.Next(&found)) {
            // Names that collide by case cannot be reached and are left where they are.
            if (!found.caseCollision && !(found.attributes & dos::kAttrDirectory)) names.push_back(found.name);
        }
        for (const std::string& name : names) {
            std::string path = homeDirectory + name;
            std::string upper = Upper(path);
            if (underWay.count(upper) || underWay.count(WithoutExtension(upper))) continue;
            // A read-only file cannot be deleted, so its attributes are cleared first. The result
            // is not checked here, because a file that still resists is reported when the delete
            // fails.
            dos::SetAttributes(path, 0);
            if (dos::DeleteFile(path) == dos::kOk) erased.push_back(path);
            else ShowError(" Error! ", path + ".");
        }
    }
    // The files were erased pattern by pattern, so the paths need sorting to come out in one
    // order.
    std::sort(erased.begin(), erased.end());
    return erased;
}

void RunCleanup(FrontEnd& frontEnd) {
    if (!AskCleanupPassword(frontEnd)) return;
    CleanupQuestion question(frontEnd);
    // Any answer but Yes leaves before a single file is touched.
    if (question.Execute() != win::kIdYes) return;
    win::Dialog status(kStatus);
    win::ShowModelessDialog(status);
    std::vector<std::string> erased = EraseWorkingFiles(frontEnd.homeDirectory);
    win::CloseModelessDialog(status);
    if (erased.empty()) {
        win::ShowMessageBox("Information", "No Files Found To Process!", win::BoxIcon::kInformation,
                            win::BoxButtons::kOk);
        return;
    }
    // The list is moved into the dialog, so `erased` must not be read after this.
    CleanupResults results(frontEnd, std::move(erased));
    results.Execute();
}

}  // namespace frontend
