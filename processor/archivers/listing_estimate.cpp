// Reading an archiver listing's figures (listing_estimate.h).
#include "processor/archivers/listing_estimate.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace archivers {
namespace {

// One archiver's separators and 1-based columns (first column, length).
struct Layout {
    std::string_view entrySeparator;
    std::string_view totalsSeparator;
    size_t sizeColumn, sizeLength;
    size_t countColumn, countLength;
    size_t totalColumn, totalLength;
};

// A totals separator can be the beginning of the same layout's entry separator, as in the first
// two rows, so lines are compared whole and never by prefix.
constexpr std::array<Layout, 3> kLayouts = {{
    {"------------ ---------- ---------- ----- ----------------- -------- -----------",
     "------------ ---------- ---------- -----", 14, 10, 1, 12, 14, 10},
    {"--------------  --------  -------- ------ -------- -------- ---- ----- ----",
     "--------------  --------  -------- ------ -------- --------", 15, 10, 1, 14, 15, 10},
    {" ------  ------   ----- -----   ----    ----   ----",
     " ------          ------  ---                   -------", 1, 9, 48, 7, 1, 9},
}};

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The field at 1-based `column` of `length` characters (what of it the line holds).
std::string_view Field(std::string_view line, size_t column, size_t length) {
    if (column > line.size()) return {};
    return line.substr(column - 1, length);
}

// A trimmed field read as a decimal number; nullopt when it is not one (or does not fit).
std::optional<int64_t> Number(std::string_view field) {
    field = Trim(field);
    // Eighteen digits stay below INT64_MAX, so the multiplication below cannot overflow.
    if (field.empty() || field.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The file count of a totals line: the field with the word "files" taken out.
std::optional<int64_t> FileCount(std::string_view field) {
    std::string text(field);
    // "12 files" leaves "12 ", which Number trims and reads as 12.
    if (size_t word = text.find("files"); word != std::string::npos) text.erase(word, 5);
    return Number(text);
}

int64_t WholeClusters(int64_t size, uint32_t clusterSize) {
    // A cluster size of 0 would divide by zero below, so the size then counts unrounded. With
    // 4096-byte clusters, 5000 bytes become 8192 and an empty file stays 0.
    if (clusterSize == 0) return size;
    const int64_t cluster = clusterSize;
    return (size + cluster - 1) / cluster * cluster;
}

}  // namespace

int64_t ClusterAllowance(int64_t fileCount, uint32_t clusterSize) {
    // Seven tenths of a cluster for each file, rounded to the nearest byte: 10 files at 4096 give
    // 28672. The product is taken in 128 bits because a long count field could overflow 64, and
    // the result is capped.
    const __int128 allowance = (static_cast<__int128>(fileCount) * clusterSize * 7 + 5) / 10;
    return allowance > INT64_MAX ? INT64_MAX : static_cast<int64_t>(allowance);
}

// Looks for a totals separator and reads the row right below it, so the last line is never tested
// as a separator. Blanks around the separator are ignored. A total of 50000 for 10 files at 4096
// gives 78672; nullopt means no readable totals.
std::optional<int64_t> TotalsEstimate(const std::vector<std::string>& lines, uint32_t clusterSize) {
    std::optional<int64_t> required;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        for (const Layout& layout : kLayouts) {
            if (line != Trim(layout.totalsSeparator)) continue;
            const std::string_view totals = lines[i + 1];
            const std::optional<int64_t> count = FileCount(Field(totals, layout.countColumn, layout.countLength));
            const std::optional<int64_t> total = Number(Field(totals, layout.totalColumn, layout.totalLength));
            // The last separator decides: an unreadable row below it also discards a figure found
            // earlier. The allowance is limited to what still fits above the total, so the sum
            // cannot overflow.
            required = std::nullopt;
            if (count && total) required = *total + std::min(ClusterAllowance(*count, clusterSize), INT64_MAX - *total);
        }
    }
    return required;
}

// Sums sizes between an entry separator, which selects the columns, and the next totals separator.
// Sizes 100 and 5000 at 4096 give 12288. Separators must match exactly here, blanks included.
std::optional<int64_t> EntriesEstimate(const std::vector<std::string>& lines, uint32_t clusterSize) {
    const Layout* entries = nullptr;
    int64_t required = 0;
    for (const std::string& line : lines) {
        bool separator = false;
        for (const Layout& layout : kLayouts) {
            if (line == layout.totalsSeparator) {
                return entries ? std::optional<int64_t>(required) : std::nullopt;
            }
            if (line == layout.entrySeparator) {
                entries = &layout;
                separator = true;
            }
        }
        if (separator || !entries) continue;
        // A row without a number in the size column adds nothing and does not fail the estimate.
        if (const std::optional<int64_t> size = Number(Field(line, entries->sizeColumn, entries->sizeLength))) {
            required += WholeClusters(*size, clusterSize);
        }
    }
    // Without a closing totals separator the listing may be cut short, so its partial sum is not
    // returned.
    return std::nullopt;
}

}  // namespace archivers
