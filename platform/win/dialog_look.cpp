// Reading the dialog look from BWCC.DLL.
#include "platform/win/dialog_look.h"

#include <charconv>
#include <vector>

#include "platform/dos/dos.h"

namespace win {

namespace {

// Finds the first BWCC.DLL that opens and turns its text into a DialogLook. LoadDialogLook builds
// the list of directories, ReadLookFile gathers the bytes up to about this many, and
// ParseDialogLook cuts them into lines and hands the values to ColourIn and NumberIn. Failure
// travels as an empty optional, so a bad value costs its own field and not the rest of the look.
constexpr size_t kLongestLookFile = 16384;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be the number: "12" passes, while "12px", "+12" and an empty text do
// not.
std::optional<int> NumberIn(std::string_view text, int lo, int hi) {
    text = Trimmed(text);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<Rgb> ColourIn(std::string_view text) {
    std::optional<int> parts[3];
    for (int i = 0; i < 3; ++i) {
        // The third part takes all that is left, so "1,2,3,4" fails on "3,4" and "1,2" fails for
        // want of a second comma.
        size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        parts[i] = NumberIn(text.substr(0, comma), 0, 255);
        if (!parts[i]) return std::nullopt;
        text.remove_prefix(i < 2 ? comma + 1 : comma);
    }
    return Rgb{static_cast<uint8_t>(*parts[0]), static_cast<uint8_t>(*parts[1]), static_cast<uint8_t>(*parts[2])};
}

std::optional<std::string> ReadLookFile(const std::string& path) {
    dos::File file;
    if (dos::OpenFileNoFollow(path, &file) != dos::kOk && dos::OpenFile(path, dos::Access::kRead, &file) != dos::kOk)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    // The size is tested before a read, so the text can pass the limit by up to 4095 bytes. A read
    // error keeps what was gathered so far.
    while (text.size() < kLongestLookFile && file.Read(buffer, sizeof buffer, &got) == dos::kOk && got > 0)
        text.append(buffer, got);
    return text;
}

}  // namespace

DialogLook ParseDialogLook(std::string_view text) {
    DialogLook look;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        size_t equals = line.find('=');
        if (line.empty() || line.front() == ';' || equals == std::string_view::npos) continue;
        std::string_view key = Trimmed(line.substr(0, equals));
        std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "Scheme" && (value == "base" || value == "plastic" || value == "gtk+" || value == "gleam"))
            look.scheme = std::string(value);
        // A repeated key overrides the earlier one, and here an unreadable repeat clears the
        // field. An unknown Scheme leaves the earlier scheme standing.
        if (key == "Background") look.background = ColourIn(value);
        if (key == "Foreground") look.foreground = ColourIn(value);
        if (key == "FontSize") look.fontSize = NumberIn(value, 8, 24);
    }
    return look;
}

DialogLook LoadDialogLook() {
    std::vector<std::string> directories = {dos::OwnProgramDirectory()};
    std::string path = dos::GetEnvironment("PATH");
    // An empty PATH gives one round with an empty directory, which is dropped; after the last
    // entry, start is size + 1 and the loop ends.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string directory = path.substr(start, end - start);
        if (!directory.empty() && directory.back() != '\\') directory.push_back('\\');
        if (!directory.empty()) directories.push_back(directory);
        start = end + 1;
    }
    for (const std::string& directory : directories) {
        if (directory.empty()) continue;
        // The first file that opens settles the look, even if it holds no known key.
        if (std::optional<std::string> text = ReadLookFile(directory + "BWCC.DLL")) return ParseDialogLook(*text);
    }
    return {};
}

}  // namespace win
