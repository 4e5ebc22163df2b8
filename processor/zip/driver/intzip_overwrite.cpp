// ConfirmOverwrite: before a member is extracted, its directory is made, a directory entry is
// passed over, and a file that already exists is only replaced when the user says so in the
// " Duplicate File Detected " dialog.
//
// Without a terminal the dialog's keys come from the key list; Esc keeps the dialog open, so
// once the list is used up the dialog ends with the answer that changes nothing: No.
#include <cstdio>
#include <set>
#include <string>

#include "platform/dos/dos.h"
#include "processor/textui/host_text.h"
#include "processor/textui/window_kit.h"
#include "processor/zip/driver/intzip_callbacks.h"
#include "processor/zip/driver/intzip_state.h"

namespace intzip {

namespace {

// Host text padded with blanks to `width` cells.
std::string Padded(std::string text, size_t width) {
    const size_t cells = textui::ScreenWidth(text);
    if (cells < width) text.append(width - cells, ' ');
    return text;
}

// "###,###,###,###": right-aligned in 15 columns with commas between groups of three.
std::string GroupedSize(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    if (grouped.size() < 15) grouped.insert(0, 15 - grouped.size(), ' ');
    return grouped;
}

std::string TimeOfDay(uint16_t dosTime) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", (dosTime >> 11) & 31u, (dosTime >> 5) & 63u,
                  (dosTime & 31u) * 2);
    return text;
}

// A name longer than 20 characters shows as ".." and its last 18 (whole characters).
std::string ShortName(const std::string& name) {
    return textui::ScreenWidth(name) > 20 ? ".." + std::string(textui::LastCharacters(name, 18)) : name;
}

std::string DialogLine(const std::string& location, const std::string& name, uint64_t size,
                       uint16_t dosTime) {
    return Padded(location, 16) + Padded(ShortName(name), 20) + GroupedSize(size) + "     " +
           TimeOfDay(dosTime);
}

// Makes every missing directory on the way to `name`, relative to the current directory. The
// directories known to exist are remembered for the rest of the run, so a tree of thousands of
// members does not look each of them up again for every member.
void MakeDirectoriesFor(const std::string& name) {
    static std::set<std::string> known;
    std::string current;
    if (dos::GetCurrentDirectory(0, &current) != 0) return;
    if (current.back() != '\\') current += '\\';
    const std::string full = current + name;
    const size_t last = full.find_last_of('\\');
    if (known.count(ComparableName(full.substr(0, last)))) return;
    for (size_t at = current.size(); at <= last; ++at) {
        if (full[at] != '\\') continue;
        const std::string directory = full.substr(0, at);
        if (known.count(ComparableName(directory))) continue;
        uint8_t attributes = 0;
        if (dos::GetAttributes(directory, &attributes) != 0 && dos::MakeDirectory(directory) != 0) return;
        known.insert(ComparableName(directory));
    }
}

void CountSkippedMember() {
    DriverState& driver = Driver();
    ++driver.counters.filesDone;
    textui::ShowPercentComplete(2, driver.counters);
}

// The dialog itself: true for "&Yes", the close box or an error of the kit.
bool AskOverwrite(const std::string& name, uint64_t diskSize, uint16_t diskTime, uint32_t memberSize,
                  uint16_t memberTime) {
    const std::string header = Padded("Location", 16) + Padded("Filename", 20) +
                               std::string(15 - 9, ' ') + "File Size" + "   " + Padded("Time Stamp", 10);
    textui::DialogWindow dialog = textui::CreateDialogWindow(
        textui::Rect{7, 7, 72, 18}, textui::kBoxColours, " Duplicate File Detected ", true);
    dialog.Draw();
    dialog.AddText(2, 2, header);
    dialog.AddText(4, 2, DialogLine("On disk... ", name, diskSize, diskTime));
    dialog.AddText(6, 2, DialogLine("In archive... ", name, memberSize, memberTime));
    dialog.AddText(8, 2, "File exists on disk.  Extract anyway?");
    dialog.AddButton("&Yes", textui::kCmdYes, 11, 24);
    dialog.AddButton("&No", textui::kCmdNo, 11, 35);
    bool answer = false;
    for (;;) {
        const int command = dialog.Process();
        if (command == textui::kCmdYes || command == textui::kCmdCloseBox || command == textui::kCmdError) {
            answer = true;
            break;
        }
        if (command == textui::kCmdNo || textui::KeysExhausted()) break;
    }
    dialog.Erase();
    return answer;
}

}  // namespace

bool ConfirmOverwrite(const std::string& outputName, uint32_t memberSize, uint16_t memberTime) {
    if (outputName.find('\\') != std::string::npos) MakeDirectoriesFor(outputName);
    if (!outputName.empty() && outputName.back() == '\\') {
        CountSkippedMember();
        return false;
    }
    // A name met for the first time is extracted without a lookup.
    if (Driver().filesOnDisk.insert(ComparableName(outputName)).second) return true;
    uint8_t attributes = 0;
    if (dos::GetAttributes(outputName, &attributes) != 0) return true;
    uint64_t size = 0;
    dos::DosDateTime stamp;
    dos::File file;
    if (dos::OpenFile(outputName, dos::Access::kRead, &file) == 0) {
        file.Size(&size);
        file.GetTime(&stamp);
        file.Close();
    }
    if (AskOverwrite(outputName, size, stamp.time, memberSize, memberTime)) return true;
    CountSkippedMember();
    return false;
}

}  // namespace intzip
