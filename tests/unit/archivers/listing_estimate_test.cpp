// The bytes a decompression needs, read from the three archivers' listings: the totals reading
// (byte total plus seven tenths of a cluster per file) and the entry reading (each size in
// whole clusters), with listings that cannot be read told apart from a true 0.
#include "processor/archivers/listing_estimate.h"

#include <gtest/gtest.h>

#include "processor/archivers/subdirectory_creation.h"

namespace {

using archivers::EntriesEstimate;
using archivers::TotalsEstimate;
using Lines = std::vector<std::string>;

// Feeds made-up archiver listings to the two estimates and compares the bytes they report. Both
// find their place by the rows of dashes below, which must match the archivers' output character
// for character: one kind opens the entries, the other closes them and stands before the totals
// line. The last test covers a neighbouring helper that turns a listed directory name into a
// relative DOS path.
constexpr char kArjEntries[] = "------------ ---------- ---------- ----- ----------------- -------- -----------";
constexpr char kArjTotals[] = "------------ ---------- ---------- -----";
constexpr char kLhaEntries[] = "--------------  --------  -------- ------ -------- -------- ---- ----- ----";
constexpr char kLhaTotals[] = "--------------  --------  -------- ------ -------- --------";
constexpr char kZipEntries[] = " ------  ------   ----- -----   ----    ----   ----";
// The leading blank belongs to the separator. The totals reading also accepts the row without it,
// while the entry reading compares rows untrimmed.
constexpr char kZipTotals[] = " ------          ------  ---                   -------";

// A listing, the cluster size and the bytes it needs (nullopt: the listing cannot be read).
struct ReadingCase {
    const char* name;
    Lines lines;
    uint32_t cluster;
    // An empty optional and 0 mean different things: 0 is a proper answer for an archive whose
    // members are all empty.
    std::optional<int64_t> required;
};

TEST(ListingEstimateTest, TotalsReading) {
    // The figures come from the line after the totals separator. ARJ and LHA put the file count
    // first and the byte total second, while PKUNZIP starts with the total and ends with the
    // count. With 2 files, 100 bytes and a cluster of 10, the allowance is 2 x 10 x 7/10 = 14 and
    // the result 114. A figure such as 1O000, with a letter O, makes the whole listing unreadable.
    const ReadingCase cases[] = {
        // 3 x 4096 x 7/10 = 8601.6, rounded up.
        {"ARJ", {"Filename   Original", kArjEntries, "A.TXT             4000       10 0.001", kArjTotals,
                 "     3 files      10000       4000 0.400"}, 4096, 18602},
        {"LHA", {kLhaEntries, "A.TXT               10000", kLhaTotals, "       3 files     10000       4000  40.0%"},
         4096, 18602},
        // Screen rows come trimmed-compared: the PKUNZIP separator without its leading blank.
        {"PKUNZIP on screen", {std::string(kZipTotals).substr(1) + "      ",
                               "    10000           4000  60%                        3"}, 4096, 18602},
        {"halves round up", {kArjTotals, "     1 files          0"}, 5, 4},  // 3.5
        {"no allowance without a cluster size", {kArjTotals, "     3 files      10000"}, 0, 10000},
        {"a later totals line replaces an earlier one",
         {kArjTotals, "     1 files          1", kArjTotals, "     2 files        100"}, 10, 114},
        {"members all empty: a true 0", {kArjTotals, "     0 files          0"}, 4096, 0},
        {"64-bit total", {kArjTotals, "     1 files 9999999999"}, 0, 9999999999},
        {"no totals separator", {kArjEntries, "A.TXT              10"}, 4096, std::nullopt},
        {"totals separator on the last line", {kArjTotals}, 4096, std::nullopt},
        {"total not a number", {kArjTotals, "     3 files      1O000"}, 4096, std::nullopt},
        {"count not a number", {kLhaTotals, "       three       10000"}, 4096, std::nullopt},
        {"garbled", {"PKUNZIP: disk error", "", "@@@"}, 4096, std::nullopt},
    };
    for (const ReadingCase& c : cases) EXPECT_EQ(TotalsEstimate(c.lines, c.cluster), c.required) << c.name;
}

TEST(ListingEstimateTest, EntryReading) {
    // Sizes are rounded up one by one: with clusters of 4096, 1 byte takes 4096 and 4097 bytes
    // take 8192, together 12288. An entry without a readable size is skipped, unlike a bad figure
    // in the totals reading. A listing that stops before the closing separator gives no value,
    // since a sum over part of the entries would be too small.
    const ReadingCase cases[] = {
        {"ARJ: 1 and 4097 bytes", {kArjEntries, "A.TXT                 1", "B.TXT              4097", kArjTotals,
                                   "     2 files       4098"}, 4096, 12288},
        {"LHA", {kLhaEntries, "A.TXT                  1", "B.TXT               4097", kLhaTotals}, 4096, 12288},
        {"PKUNZIP", {kZipEntries, "        1  Stored", "     4097  Stored", kZipTotals}, 4096, 12288},
        {"lines before the entries and odd entries are skipped",
         {"      512 not yet", kArjEntries, "LONG-NAME.TEXT", "A.TXT         12x", "B.TXT              4096", kArjTotals},
         4096, 4096},
        {"empty members add nothing", {kArjEntries, "A.TXT                 0", kArjTotals}, 4096, 0},
        {"the totals separator of another archiver ends the entries",
         {kLhaEntries, "A.TXT                  1", kArjTotals, "B.TXT                   4097"}, 512, 512},
        {"without a cluster size each size counts as it is", {kArjEntries, "A.TXT                 7", kArjTotals}, 0, 7},
        {"untrimmed comparison: an indented separator is no separator",
         {std::string(" ") + kArjEntries, "A.TXT                 1", kArjTotals}, 4096, std::nullopt},
        {"no entry separator", {kArjTotals, "     1 files          1"}, 4096, std::nullopt},
        {"entries without an end", {kArjEntries, "A.TXT                 1"}, 4096, std::nullopt},
    };
    for (const ReadingCase& c : cases) EXPECT_EQ(EntriesEstimate(c.lines, c.cluster), c.required) << c.name;
}

// A line counts as a directory when it ends in a slash. That slash is dropped and the inner ones
// become backslashes. An empty result means that nothing is to be created; it is given for file
// names, for rooted or drive-qualified paths, for an empty part as in A//B/, and for a parent step
// at any depth.
TEST(SubdirectoryCreationTest, OnlyRelativeNamesWithoutParentStepsAreTaken) {
    struct Case {
        const char* line;
        const char* directory;
    } cases[] = {
        {"SUB/", "SUB"},
        {"Sub Dir/Deeper/", "Sub Dir\\Deeper"},
        {"README.TXT", ""},
        {"SUB/FILE.TXT", ""},
        {"/", ""},
        {"../ESCAPE/", ""},
        {"SUB/../../ESCAPE/", ""},
        {"/ROOTED/", ""},
        {"\\ROOTED/", ""},
        {"C:/ELSEWHERE/", ""},
        {"A//B/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(archivers::DirectoryToCreate(c.line), c.directory) << c.line;
}

}  // namespace
