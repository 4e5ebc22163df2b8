// Listing layouts: each host listing is parsed into entries (name, sizes, stamp) and printed
// again in the DOS columns; lines that are not entries are dropped or kept as the DOS tool
// would show them.
#include "tools/adapters/listings.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace adapters {

const char* const kArjEntrySeparator =
    "------------ ---------- ---------- ----- ----------------- -------- -----------";
const char* const kArjTotalsSeparator = "------------ ---------- ---------- -----";
const char* const kLhaEntrySeparator =
    "--------------  --------  -------- ------ -------- -------- ---- ----- ----";
const char* const kLhaTotalsSeparator = "--------------  --------  -------- ------ -------- --------";
const char* const kPkunzipEntrySeparator = " ------  ------   ----- -----   ----    ----   ----";
const char* const kPkunzipTotalsSeparator = " ------          ------  ---                   -------";

namespace {

struct Entry {
    std::string name;
    unsigned long long size = 0;
    unsigned long long packed = 0;
    std::string ratio;
    std::string method;
    std::string crc;
    std::string date;
    std::string time;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits `line` at blanks into at most `count` words; the rest of the line (from the first
// non-blank after them) goes to `rest`. False when there are fewer words.
bool Words(const std::string& line, size_t count, std::vector<std::string>* words, std::string* rest) {
    words->clear();
    size_t at = 0;
    while (words->size() < count) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos) return false;
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        words->push_back(line.substr(at, end - at));
        at = end;
    }
    at = line.find_first_not_of(' ', at);
    *rest = at == std::string::npos ? "" : line.substr(at);
    return true;
}

bool Number(const std::string& text, unsigned long long* value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = std::stoull(text);
    return true;
}

// Puts `text` right-aligned so that it ends in 1-based column `lastColumn`.
void PutRight(std::string* line, size_t lastColumn, const std::string& text) {
    if (line->size() < lastColumn) line->resize(lastColumn, ' ');
    size_t start = text.size() > lastColumn ? 0 : lastColumn - text.size();
    line->replace(start, text.size(), text);
}

std::string Ratio(unsigned long long size, unsigned long long packed) {
    int percent = size == 0 ? 0 : static_cast<int>(100 - (packed * 100 + size / 2) / size);
    if (percent < 0) percent = 0;
    return std::to_string(percent) + "%";
}

// The entries of a host listing: the lines between the first two that begin with
// `separator`, each read from 0-based column `firstColumn` as `wordCount` words and then the
// name. `fill` takes the words into the entry and says whether they make one (sizes that are
// numbers); other lines are passed over.
template <typename Fill>
std::vector<Entry> HostEntries(const std::string& hostListing, const std::string& separator, size_t firstColumn,
                               size_t wordCount, Fill fill) {
    std::vector<Entry> entries;
    bool inEntries = false;
    for (const std::string& line : Lines(hostListing)) {
        if (line.rfind(separator, 0) == 0) {
            if (inEntries) break;
            inEntries = true;
            continue;
        }
        if (!inEntries || line.size() <= firstColumn) continue;
        std::vector<std::string> words;
        Entry entry;
        if (!Words(line.substr(firstColumn), wordCount, &words, &entry.name) || entry.name.empty()) continue;
        if (fill(words, &entry)) entries.push_back(entry);
    }
    return entries;
}

}  // namespace

std::string ArjListing(const std::string& hostListing) {
    std::string out;
    for (std::string line : Lines(hostListing)) {
        if (line.rfind("------------ ---------- ---------- ----- ----------------- ", 0) == 0) {
            line = kArjEntrySeparator;
        }
        out += line + "\n";
    }
    return out;
}

std::string LhaListing(const std::string& hostListing, const std::string& archiveName) {
    // lhasa "v": permissions and owner in the first 22 columns, then packed, size, ratio,
    // method, CRC, a three-word stamp and the name.
    const std::vector<Entry> entries =
        HostEntries(hostListing, "----------", 22, 8, [](const std::vector<std::string>& words, Entry* entry) {
            entry->ratio = words[2];
            entry->method = words[3];
            entry->crc = words[4];
            entry->date = words[5] + " " + words[6];
            entry->time = words[7];
            return Number(words[0], &entry->packed) && Number(words[1], &entry->size);
        });
    std::string out = "Listing of archive : " + archiveName + "\n";
    out += "  Name          Original    Packed  Ratio   Date     Time   Attr Type  CRC\n";
    out += std::string(kLhaEntrySeparator) + "\n";
    unsigned long long size = 0;
    unsigned long long packed = 0;
    for (const Entry& e : entries) {
        std::string line = e.name;
        if (line.size() > 13) {
            out += line + "\n";
            line.clear();
        }
        PutRight(&line, 24, std::to_string(e.size));
        PutRight(&line, 34, std::to_string(e.packed));
        PutRight(&line, 41, Ratio(e.size, e.packed));
        line += " " + e.date + " " + e.time + " a--w " + e.method + " " + e.crc;
        out += line + "\n";
        size += e.size;
        packed += e.packed;
    }
    out += std::string(kLhaTotalsSeparator) + "\n";
    std::string totals = std::to_string(entries.size()) + " files";
    totals.insert(0, totals.size() < 14 ? 14 - totals.size() : 0, ' ');
    PutRight(&totals, 24, std::to_string(size));
    PutRight(&totals, 34, std::to_string(packed));
    PutRight(&totals, 41, Ratio(size, packed));
    out += totals + "\n";
    return out;
}

std::string PkunzipListing(const std::string& hostListing, const std::string& archiveName) {
    // unzip -v: length, method, size, ratio, date, time, CRC, then the name.
    const std::vector<Entry> entries =
        HostEntries(hostListing, "--------", 0, 7, [](const std::vector<std::string>& words, Entry* entry) {
            entry->method = words[1];
            entry->ratio = words[3];
            entry->date = words[4];
            entry->time = words[5];
            entry->crc = words[6];
            return Number(words[0], &entry->size) && Number(words[2], &entry->packed);
        });
    std::string out = "Searching ZIP: " + archiveName + "\n\n";
    out += " Length  Method   Size  Ratio   Date    Time    CRC-32  Attr  Name\n";
    out += std::string(kPkunzipEntrySeparator) + "\n";
    unsigned long long size = 0;
    unsigned long long packed = 0;
    for (const Entry& e : entries) {
        std::string line;
        PutRight(&line, 9, std::to_string(e.size));
        line += "  " + e.method;
        PutRight(&line, 26, std::to_string(e.packed));
        PutRight(&line, 32, Ratio(e.size, e.packed));
        line += "  " + e.date + " " + e.time + "  " + e.crc + "  --w-  " + e.name;
        out += line + "\n";
        size += e.size;
        packed += e.packed;
    }
    out += std::string(kPkunzipTotalsSeparator) + "\n";
    std::string totals;
    PutRight(&totals, 9, std::to_string(size));
    PutRight(&totals, 24, std::to_string(packed));
    PutRight(&totals, 29, Ratio(size, packed));
    PutRight(&totals, 54, std::to_string(entries.size()));
    out += totals + "\n";
    return out;
}

}  // namespace adapters
