// The archiver adapters run with the processor's own command lines, through the DOS layer's
// child runner, in a temporary drive: what the host tool did is read back with the host tool
// itself, extracted files are compared byte for byte, listings are read in the columns the
// disk-space estimate reads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/archive_samples.h"
#include "tests/support/child_process.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::LhaArchive;
using varno_test::Pseudorandom;
using varno_test::ReadHostFile;
using varno_test::WriteHostFile;

// What one adapter run left behind: its exit word and everything the output callback received, in
// order. `code` stays -1 until RunAdapter stores the child's exit word.
struct AdapterRun {
    int code = -1;
    std::string output;
};

// Runs an adapter as the processor does: program by DOS path, tail split at blanks.
AdapterRun RunAdapter(const std::string& tool, const std::string& tail) {
    // A std::string cannot be built from a null pointer, so VARNO_DIST_DIR must be set before a
    // test gets here; the test main sets it from the build's value when the environment has none.
    std::string program = dos::DosPathOf(std::string(std::getenv("VARNO_DIST_DIR")) + "/adapters/" + tool);
    AdapterRun run;
    dos::ChildOptions options;
    options.output = dos::ChildOptions::Output::kCallback;
    // Output may arrive in several pieces, so each is appended. The callback holds `run` by
    // reference, which works because `run` outlives the RunChild call.
    options.onOutput = [&run](const char* data, size_t size) { run.output.append(data, size); };
    dos::ChildResult result = dos::RunChild(program, tail, options);
    // EXPECT and not ASSERT: the fatal form needs a function returning void. A failed start is
    // therefore recorded under the tool's name, and the caller still gets a run to judge.
    EXPECT_EQ(result.startError, 0) << tool;
    run.code = result.exitWord;
    return run;
}

// A host tool's own view, run directly.
std::string HostTool(const std::vector<std::string>& arguments, int* code = nullptr) {
    // This is the test support's RunChild, which takes an argument vector, and not dos::RunChild
    // as in RunAdapter. Its answer does not pass through the DOS layer under test, so it can serve
    // as an independent check.
    varno_test::ChildResult result = varno_test::RunChild(arguments);
    if (code) *code = result.exitCode;
    return result.output;
}

// The program tree every test starts from, as host relative path -> content.
const std::map<std::string, std::string>& ProgramFiles() {
    // The sizes are 7000, 14, 23000 and 10 bytes, 30024 in all. The set covers a name without a
    // dot, a subdirectory, a name in mixed case, and data that is partly one repeated byte and
    // partly pseudorandom.
    static const std::map<std::string, std::string> files = {
        {"PROG.EXE", Pseudorandom(7000, 1)},
        {"README", "no extension\r\n"},
        {"DATA/BIG.DAT", std::string(20000, 'A') + Pseudorandom(3000, 2)},
        {"DATA/Mixed.Cfg", "case kept\n"},
    };
    return files;
}

// GoogleTest builds a new fixture for each test, so each gets its own C: drive with the program in
// PROG. Archives go to ARC and list files to HOME, both beside PROG, so that ProgramTree does not
// count them.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directories come first because WriteHostFile creates a file but not the directories
        // above it.
        fs::create_directories(Host("PROG/DATA"));
        fs::create_directories(Host("ARC"));
        fs::create_directories(Host("HOME"));
        // An hour old, so that files changed by a test are newer for the update switch.
        auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& [name, content] : ProgramFiles()) {
            WriteHostFile(Host("PROG/" + name), content);
            // The time is set after the write, since writing would set it back to now.
            fs::last_write_time(Host("PROG/" + name), anHourAgo);
        }
        // The command lines name files relative to the current directory (`*.*`), so PROG must be
        // current before any adapter starts. A fatal failure here keeps the test body from
        // running.
        ASSERT_EQ(dos::ChangeDirectory("C:\\PROG"), 0);
    }

    std::string Host(const std::string& relative) const { return drives_.Host('C') + "/" + relative; }

    // Every regular file below PROG, as relative path -> content.
    std::map<std::string, std::string> ProgramTree() const {
        // Directories leave no entry, so an empty result means that no files are left, not that
        // PROG/DATA is gone; tests that care about the directory check it separately.
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(Host("PROG"))) {
            if (entry.is_regular_file()) {
                tree[fs::relative(entry.path(), Host("PROG")).string()] = ReadHostFile(entry.path());
            }
        }
        return tree;
    }

    // Constructed before SetUp runs and destroyed after the test, which puts back VARNO_DRIVES and
    // the working directory and deletes the drive with all the test wrote there.
    varno_test::TempDrives drives_;
};

// Splits at line feeds and drops one carriage return before each, so that lines can be compared
// with the separators by ==. Blank lines are kept, but a final line feed adds no extra line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Cuts `length` characters from a 1-based column and trims the blanks on both sides. Column 14
// with length 10 reads characters 14 to 23. A line too short to reach the column gives "", one
// that ends inside the field gives what is there; `column` must be at least 1.
std::string Field(const std::string& line, size_t column, size_t length) {
    if (line.size() < column) return "";
    std::string field = line.substr(column - 1, length);
    size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Digits only: an empty field, a sign or a thousands separator makes it false. ReadListing asks
// this before std::stoull, which throws on text that does not start with a number.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Where the disk-space estimate reads a listing.
struct ListingColumns {
    // Both separators are matched against whole lines, so every dash and blank counts, a leading
    // blank included.
    std::string entrySeparator;
    std::string totalsSeparator;
    // Columns count from 1, as Field takes them. The size pair applies to entry lines, the count
    // and total pairs to the line after the totals separator.
    size_t sizeColumn, sizeLength;
    size_t countColumn, countLength;
    size_t totalColumn, totalLength;
};

// The totals separator is the beginning of the entry separator, so comparing only a prefix would
// confuse the two. The name takes 12 columns and a blank follows, which puts the size at columns
// 14 to 23.
const ListingColumns kArjColumns = {
    "------------ ---------- ---------- ----- ----------------- -------- -----------",
    "------------ ---------- ---------- -----", 14, 10, 1, 12, 14, 10};
// The size field starts at column 15, in the two-blank gap after the 14-column name, and runs to
// column 24, the end of the 8-column size; Field trims the gap away.
const ListingColumns kLhaColumns = {
    "--------------  --------  -------- ------ -------- -------- ---- ----- ----",
    "--------------  --------  -------- ------ -------- --------", 15, 10, 1, 14, 15, 10};
const ListingColumns kPkunzipColumns = {
    " ------  ------   ----- -----   ----    ----   ----",
    " ------          ------  ---                   -------", 1, 9, 48, 7, 1, 9};

// `entrySum` is added up from the entry lines, while `total` and `count` are read from the totals
// line, so a test can catch a listing whose two parts disagree.
struct ListingFigures {
    unsigned long long entrySum = 0;
    unsigned long long total = 0;
    unsigned long long count = 0;
};

// Reads a listing as the estimate does: entry sizes between the separators, then the totals
// line after the totals separator (its count with the word "files" removed).
ListingFigures ReadListing(const std::string& listing, const ListingColumns& columns) {
    ListingFigures figures;
    bool inEntries = false;
    std::vector<std::string> lines = Lines(listing);
    for (size_t i = 0; i < lines.size(); ++i) {
        // This line switches on the summing of sizes; headings before it are skipped.
        if (lines[i] == columns.entrySeparator) {
            inEntries = true;
        } else if (lines[i] == columns.totalsSeparator) {
            EXPECT_TRUE(inEntries) << listing;
            EXPECT_LT(i + 1, lines.size()) << listing;
            // With no line after the totals separator there is nothing to read, so the loop ends
            // and the failure below is reported as well.
            if (i + 1 >= lines.size()) break;
            std::string count = Field(lines[i + 1], columns.countColumn, columns.countLength);
            // "5 files" is cut before "files" to "5 ", and Field trims that to "5". A count
            // without the word passes through unchanged.
            if (size_t files = count.find("files"); files != std::string::npos) count = Field(count.substr(0, files), 1, 99);
            std::string total = Field(lines[i + 1], columns.totalColumn, columns.totalLength);
            EXPECT_TRUE(IsNumber(count) && IsNumber(total)) << listing;
            // A field that is not a number leaves its figure at 0, so the test fails on its
            // expectations and is not ended by an exception from std::stoull.
            if (IsNumber(count)) figures.count = std::stoull(count);
            if (IsNumber(total)) figures.total = std::stoull(total);
            return figures;
        } else if (inEntries) {
            std::string size = Field(lines[i], columns.sizeColumn, columns.sizeLength);
            // Lines between the separators whose size field is not a plain number add nothing.
            if (IsNumber(size)) figures.entrySum += std::stoull(size);
        }
    }
    ADD_FAILURE() << "no totals separator in:\n" << listing;
    return figures;
}

// The uncompressed size of the whole program, 7000 + 14 + 23000 + 10 = 30024, which the listings
// must show both as a sum and as a total.
unsigned long long ProgramBytes() {
    unsigned long long bytes = 0;
    for (const auto& [name, content] : ProgramFiles()) bytes += content.size();
    return bytes;
}

// ---- ZIP -----------------------------------------------------------------------------------

// A launch with PKZIP and PKUNZIP: compress (move), test, list, extract, compress again
// keeping directories, each with the processor's command line.
TEST_F(AdapterTest, ZipLaunchRoundTrip) {
    AdapterRun compress = RunAdapter("PKZIP.EXE", "-m -rp C:\\ARC\\PROG.ZIP *.*");
    ASSERT_EQ(compress.code, 0) << compress.output;
    EXPECT_TRUE(ProgramTree().empty());
    EXPECT_FALSE(fs::exists(Host("PROG/DATA"))) << "-m removes emptied directories";
    EXPECT_EQ(HostTool({"unzip", "-Z1", Host("ARC/PROG.ZIP")}),
              "PROG.EXE\nREADME\nDATA/\nDATA/BIG.DAT\nDATA/Mixed.Cfg\n");

    EXPECT_EQ(RunAdapter("PKUNZIP.EXE", "-t C:\\ARC\\PROG.ZIP").code, 0);

    AdapterRun listing = RunAdapter("PKUNZIP.EXE", "-vb C:\\ARC\\PROG.ZIP");
    ASSERT_EQ(listing.code, 0);
    ListingFigures figures = ReadListing(listing.output, kPkunzipColumns);
    // The archive's directory entry adds 0 bytes, so the sum equals that of the four files
    // although the count below is 5.
    EXPECT_EQ(figures.entrySum, ProgramBytes());
    EXPECT_EQ(figures.total, ProgramBytes());
    EXPECT_EQ(figures.count, 5u);  // four files and the directory

    AdapterRun extract = RunAdapter("PKUNZIP.EXE", "-d -en C:\\ARC\\PROG.ZIP");
    ASSERT_EQ(extract.code, 0) << extract.output;
    std::map<std::string, std::string> expected(ProgramFiles().begin(), ProgramFiles().end());
    // Compares names as well as bytes, so the subdirectory and the case of "Mixed.Cfg" must
    // survive the round trip.
    EXPECT_EQ(ProgramTree(), expected);

    // With the first archive gone, what unzip shows below can only come from the second run.
    fs::remove(Host("ARC/PROG.ZIP"));
    AdapterRun keep = RunAdapter("PKZIP.EXE", "-m- -rp -ex C:\\ARC\\PROG.ZIP *.*");
    ASSERT_EQ(keep.code, 0) << keep.output;
    EXPECT_TRUE(ProgramTree().empty());
    EXPECT_TRUE(fs::is_directory(Host("PROG/DATA"))) << "-m- keeps the directories";
    EXPECT_NE(HostTool({"unzip", "-v", Host("ARC/PROG.ZIP")}).find("Defl:X"), std::string::npos)
        << "-ex asks for the best compression";
}

// Update mode and selective extraction: the list files the processor writes and reads, the
// member deletion, and the update run that keeps members never extracted.
TEST_F(AdapterTest, ZipSelectiveAndUpdate) {
    // The move empties PROG, so whatever is found there after the next step was extracted by it.
    ASSERT_EQ(RunAdapter("PKZIP.EXE", "-m -rp C:\\ARC\\PROG.ZIP *.*").code, 0);
    WriteHostFile(Host("HOME/AB12CD34.SXF"), "PROG.EXE\r\nDATA\\*.DAT\r\n");
    WriteHostFile(Host("HOME/AB12CD34.SCF"), "*.DAT\r\n");

    AdapterRun selective = RunAdapter("PKUNZIP.EXE", "-d C:\\ARC\\PROG.ZIP @C:\\HOME\\AB12CD34.SXF");
    ASSERT_EQ(selective.code, 0) << selective.output;
    std::map<std::string, std::string> tree = ProgramTree();
    // The size is checked before the lookups because operator[] on the map inserts any name that
    // is missing.
    EXPECT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree["PROG.EXE"], ProgramFiles().at("PROG.EXE"));
    EXPECT_EQ(tree["DATA/BIG.DAT"], ProgramFiles().at("DATA/BIG.DAT"));

    // The listing for the estimate counts only the selection, with the exclusion applied.
    AdapterRun listing = RunAdapter("PKUNZIP.EXE", "-vb C:\\ARC\\PROG.ZIP @C:\\HOME\\AB12CD34.SXF -x@C:\\HOME\\AB12CD34.SCF");
    ASSERT_EQ(listing.code, 0);
    // The selection takes PROG.EXE and DATA/BIG.DAT, the exclusion `*.DAT` drops the second, and
    // 7000 bytes remain.
    EXPECT_EQ(ReadListing(listing.output, kPkunzipColumns).total, ProgramFiles().at("PROG.EXE").size());

    // The old-file list holds the selected members only; the new-file list what is on disk.
    fs::remove(Host("PROG/DATA/BIG.DAT"));
    // Together with the removal above, this gives the update one deleted, one changed and one new
    // file. README and DATA/Mixed.Cfg were not extracted and must stay in the archive.
    WriteHostFile(Host("PROG/PROG.EXE"), "changed");
    WriteHostFile(Host("PROG/NEW.TXT"), "new");
    ASSERT_EQ(RunAdapter("PKUNZIP.EXE", "C:\\ARC\\PROG.ZIP -@C:\\HOME\\PROG.OFL @C:\\HOME\\AB12CD34.SXF").code, 0);
    // The list holds member names, not the patterns asked for: `DATA\*.DAT` comes back as
    // DATA/BIG.DAT, with the archive's forward slash.
    EXPECT_EQ(ReadHostFile(Host("HOME/PROG.OFL")), "PROG.EXE\r\nDATA/BIG.DAT\r\n");
    ASSERT_EQ(RunAdapter("PKZIP.EXE", "C:\\ARC\\PROG.ZIP -@C:\\HOME\\PROG.NFL -rp *.*").code, 0);
    EXPECT_EQ(ReadHostFile(Host("HOME/PROG.NFL")), "NEW.TXT\r\nPROG.EXE\r\nDATA/\r\n");

    // The one name in the old-file list that the new-file list lacks, so the file deleted on disk.
    // It is removed from the archive in a run of its own before the update.
    WriteHostFile(Host("HOME/PROG.DFL"), "DATA/BIG.DAT\r\n");
    AdapterRun remove = RunAdapter("PKZIP.EXE", "C:\\ARC\\PROG.ZIP -d @C:\\HOME\\PROG.DFL");
    ASSERT_EQ(remove.code, 0) << remove.output;
    AdapterRun update = RunAdapter("PKZIP.EXE", "-m -rp -u C:\\ARC\\PROG.ZIP *.*");
    ASSERT_EQ(update.code, 0) << update.output;
    EXPECT_TRUE(ProgramTree().empty());
    EXPECT_EQ(HostTool({"unzip", "-Z1", Host("ARC/PROG.ZIP")}),
              "PROG.EXE\nREADME\nDATA/\nDATA/Mixed.Cfg\nNEW.TXT\n");
    // `unzip -p` writes only the member's content, so the output can be compared directly.
    EXPECT_EQ(HostTool({"unzip", "-p", Host("ARC/PROG.ZIP"), "PROG.EXE"}), "changed");
    EXPECT_EQ(HostTool({"unzip", "-p", Host("ARC/PROG.ZIP"), "README"}), ProgramFiles().at("README"));
}

// A member that is a symbolic link is never extracted; the others are, with the warning code.
TEST_F(AdapterTest, ZipLinkMemberIsLeftOut) {
    fs::create_symlink("/etc/passwd", Host("PROG/LINK"));
    // `-y` stores the link itself; without it zip would store the content of the link's target and
    // the archive would hold no link member.
    HostTool({"zip", "-q", "-y", "-r", Host("ARC/PROG.ZIP"), "PROG.EXE", "LINK"});
    fs::remove_all(Host("PROG"));
    fs::create_directories(Host("PROG"));
    // The directory that was current has been deleted, and the new one of the same name is a
    // different directory, so it must be entered again.
    ASSERT_EQ(dos::ChangeDirectory("C:\\PROG"), 0);
    AdapterRun extract = RunAdapter("PKUNZIP.EXE", "-d C:\\ARC\\PROG.ZIP");
    EXPECT_EQ(extract.code, 1);
    // symlink_status looks at the link itself. A plain exists on the path would follow it and miss
    // a link whose target is absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Host("PROG/LINK"))));
    EXPECT_EQ(ReadHostFile(Host("PROG/PROG.EXE")), ProgramFiles().at("PROG.EXE"));
}

// Member names that look like switches are names to zip and unzip.
TEST_F(AdapterTest, ZipNamesLikeSwitchesStayNames) {
    WriteHostFile(Host("PROG/-T"), "dash");
    ASSERT_EQ(RunAdapter("PKZIP.EXE", "-m -rp C:\\ARC\\PROG.ZIP *.*").code, 0);
    WriteHostFile(Host("HOME/SEL.SXF"), "-T\r\n");
    ASSERT_EQ(RunAdapter("PKUNZIP.EXE", "-d C:\\ARC\\PROG.ZIP @C:\\HOME\\SEL.SXF").code, 0);
    // The move had emptied PROG, so the single file shows that "-T" in the list was taken as a
    // member to extract.
    EXPECT_EQ(ProgramTree(), (std::map<std::string, std::string>{{"-T", "dash"}}));
    ASSERT_EQ(RunAdapter("PKZIP.EXE", "C:\\ARC\\PROG.ZIP -d @C:\\HOME\\SEL.SXF").code, 0);
    // The same list now deletes: exactly the "-T" member is gone and the five usual entries
    // remain.
    EXPECT_EQ(HostTool({"unzip", "-Z1", Host("ARC/PROG.ZIP")}),
              "PROG.EXE\nREADME\nDATA/\nDATA/BIG.DAT\nDATA/Mixed.Cfg\n");
}

// ---- ARJ -----------------------------------------------------------------------------------

TEST_F(AdapterTest, ArjLaunchRoundTrip) {
    AdapterRun compress = RunAdapter("ARJ.EXE", "m -r -jf -js -jt -m1 C:\\ARC\\PROG.ARJ *.*");
    ASSERT_EQ(compress.code, 0) << compress.output;
    EXPECT_TRUE(ProgramTree().empty()) << "*.* takes names without a dot too";
    std::string hostListing = HostTool({"arj", "l", Host("ARC/PROG.ARJ")});
    // Only the last part of each name is looked for, so the check does not depend on how arj
    // prints paths.
    for (const char* name : {"PROG.EXE", "README", "BIG.DAT", "Mixed.Cfg"}) {
        EXPECT_NE(hostListing.find(name), std::string::npos) << name;
    }

    EXPECT_EQ(RunAdapter("ARJ.EXE", "t C:\\ARC\\PROG.ARJ").code, 0);
    AdapterRun listing = RunAdapter("ARJ.EXE", "l C:\\ARC\\PROG.ARJ");
    ASSERT_EQ(listing.code, 0);
    ListingFigures figures = ReadListing(listing.output, kArjColumns);
    EXPECT_EQ(figures.entrySum, ProgramBytes());
    EXPECT_EQ(figures.total, ProgramBytes());
    // Four and not five as with ZIP: this listing counts the files alone.
    EXPECT_EQ(figures.count, 4u);

    AdapterRun extract = RunAdapter("ARJ.EXE", "x -r -jf -jyC C:\\ARC\\PROG.ARJ");
    ASSERT_EQ(extract.code, 0) << extract.output;
    std::map<std::string, std::string> expected(ProgramFiles().begin(), ProgramFiles().end());
    EXPECT_EQ(ProgramTree(), expected);

    // Files already there and nobody to answer arj's question: the fatal error the processor
    // offers to recover from.
    EXPECT_EQ(RunAdapter("ARJ.EXE", "x -r -jf -jyC C:\\ARC\\PROG.ARJ").code, 2);
}

// ---- LHA -----------------------------------------------------------------------------------

TEST_F(AdapterTest, LhaExtractsAndListsButCannotCompress) {
    AdapterRun compress = RunAdapter("LHA.EXE", "m /r2x1z2 C:\\ARC\\PROG.LZH *.*");
    EXPECT_EQ(compress.code, 2);
    EXPECT_EQ(ProgramTree().size(), ProgramFiles().size()) << "nothing moved";
    EXPECT_FALSE(fs::exists(Host("ARC/PROG.LZH")));

    // The refused compression left the program in place, so PROG is emptied; otherwise old files
    // would be taken for extracted ones.
    fs::remove_all(Host("PROG"));
    fs::create_directories(Host("PROG"));
    ASSERT_EQ(dos::ChangeDirectory("C:\\PROG"), 0);
    std::string big = Pseudorandom(5000, 3);
    // The sample stores a DOS path with a backslash, which must come out as a real DATA directory
    // on the host. The sizes are 7 and 5000 bytes, hence the 5007 expected below.
    WriteHostFile(Host("ARC/PROG.LZH"), LhaArchive({{"PROG.EXE", "program"}, {"DATA\\BIG.DAT", big}}));

    EXPECT_EQ(RunAdapter("LHA.EXE", "t C:\\ARC\\PROG.LZH").code, 0);
    AdapterRun listing = RunAdapter("LHA.EXE", "l C:\\ARC\\PROG.LZH");
    ASSERT_EQ(listing.code, 0);
    ListingFigures figures = ReadListing(listing.output, kLhaColumns);
    EXPECT_EQ(figures.entrySum, 5007u);
    EXPECT_EQ(figures.total, 5007u);
    EXPECT_EQ(figures.count, 2u);

    ASSERT_EQ(RunAdapter("LHA.EXE", "x C:\\ARC\\PROG.LZH").code, 0);
    std::map<std::string, std::string> tree;
    for (const auto& [name, content] : ProgramTree()) {
        std::string upper = name;
        // Names are compared in upper case, so the test accepts either case from the extraction;
        // contents must still match exactly.
        for (char& c : upper) c = static_cast<char>(std::toupper(c));
        tree[upper] = content;
    }
    EXPECT_EQ(tree, (std::map<std::string, std::string>{{"PROG.EXE", "program"}, {"DATA/BIG.DAT", big}}));
}

TEST_F(AdapterTest, LhaKeepsMembersInsideTheDirectory) {
    WriteHostFile(Host("ARC/EVIL.LZH"), LhaArchive({{"SAFE.TXT", "a"}, {"..\\EVIL.TXT", "b"}}));
    // The exit code is left open on purpose of the check below, which asks only where files ended
    // up.
    RunAdapter("LHA.EXE", "x C:\\ARC\\EVIL.LZH");
    // The drive's root holds just the directories PROG, ARC and HOME, so a file written one level
    // above PROG would show up here as an entry that is not a directory.
    for (const auto& entry : fs::directory_iterator(drives_.Host('C'))) {
        EXPECT_TRUE(entry.is_directory()) << entry.path() << " was written outside PROG";
    }
}

// ---- Failures in the codes the processor judges ---------------------------------------------

TEST_F(AdapterTest, FailuresGiveTheDosCodes) {
    // The file begins with a ZIP local header signature but has no valid structure after it. The
    // blank after \x04 also ends the hex escape.
    WriteHostFile(Host("ARC/BROKEN.ZIP"), "PK\x03\x04 not really an archive");
    struct Case {
        const char* tool;
        const char* tail;
        int code;
    } cases[] = {
        {"PKZIP.EXE", "-m -rp -&fv C:\\ARC\\PROG.ZIP *.*", 16},  // spanning: refused
        {"PKZIP.EXE", "-m -rp -&w C:\\ARC\\PROG.ZIP *.*", 16},
        {"PKZIP.EXE", "-m -rp -jj C:\\ARC\\PROG.ZIP *.*", 16},   // unknown switch
        {"PKZIP.EXE", "-m -rp C:\\ARC\\PROG.ZIP *.XYZ", 12},     // nothing to add
        {"PKZIP.EXE", "C:\\ARC\\NONE.ZIP -d @C:\\HOME\\NONE.DFL", 13},
        {"PKUNZIP.EXE", "-d C:\\ARC\\NONE.ZIP", 9},
        {"PKUNZIP.EXE", "-t C:\\ARC\\BROKEN.ZIP", 9},
        {"PKUNZIP.EXE", "-d -q C:\\ARC\\BROKEN.ZIP", 10},
        {"ARJ.EXE", "m -r -jf -js -w/tmp C:\\ARC\\PROG.ARJ *.*", 7},
        {"ARJ.EXE", "x -r -jf -jyC C:\\ARC\\NONE.ARJ", 6},
        {"LHA.EXE", "x C:\\ARC\\NONE.LZH", 2},
        {"LHA.EXE", "a C:\\ARC\\PROG.LZH *.*", 2},
    };
    // The cases share one drive and run in order. EXPECT lets the rest run after a mismatch, and
    // the checks after the loop cover them all together.
    for (const Case& c : cases) {
        AdapterRun run = RunAdapter(c.tool, c.tail);
        EXPECT_EQ(run.code, c.code) << c.tool << " " << c.tail << "\n" << run.output;
    }
    EXPECT_EQ(ProgramTree().size(), ProgramFiles().size()) << "no failure touched the program";
    EXPECT_FALSE(fs::exists(Host("ARC/PROG.ZIP")));
}

// Once an archive exists, a PKUNZIP failure in it keeps its code.
TEST_F(AdapterTest, PkunzipNamesWhatItCannotFind) {
    // The archive exists here, so the codes tell a missing member from a missing archive: 11
    // against 9 for PKUNZIP, and 12 against 13 for deleting with PKZIP.
    ASSERT_EQ(RunAdapter("PKZIP.EXE", "-m- -rp C:\\ARC\\PROG.ZIP *.*").code, 0);
    EXPECT_EQ(RunAdapter("PKUNZIP.EXE", "-d C:\\ARC\\PROG.ZIP NOSUCH.*").code, 11);
    EXPECT_EQ(RunAdapter("PKZIP.EXE", "C:\\ARC\\PROG.ZIP -d NOSUCH.EXE").code, 12);
}

}  // namespace
