// The implode encoder end to end: members it writes are put in a one-member archive and
// extracted and tested by the engine's own reader, Info-ZIP unzip and 7-Zip, across both windows, both tree variants and
// both data kinds; the match records show the distance-1 rule and the window's reach; the spill
// file is made, overwritten and removed; a stop and a blocked spill file end cleanly.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/bit_writer.h"
#include "processor/zip/crc32.h"
#include "processor/zip/implode.h"
#include "processor/zip/implode_match.h"
#include "processor/zip/implode_store.h"
#include "processor/zip/zip_engine.h"
#include "tests/support/temp_drive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- Peers and files ------------------------------------------------------------------------

struct Outcome {
    // Stays -1 when the pipe cannot be made or the child ends by a signal, so it never looks like
    // a program's exit status.
    int status = -1;
    Bytes out;
};

// Runs a program with its arguments (no shell) and collects its standard output.
Outcome RunProgram(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output becomes the pipe, while standard error goes to /dev/null so
        // that messages cannot mix with extracted bytes.
        dup2(pipeEnds[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(pipeEnds[0]);
        std::vector<char*> argv;
        // The pointers refer to the strings in `args`, which live until execvp replaces the
        // process. execvp wants non-const pointers, hence the cast.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached when execvp fails, for example because the tool is not installed; callers then
        // see status 127. _exit skips the exit handlers and stdio buffers inherited from the test
        // process.
        _exit(127);
    }
    // The parent must give up its write end before reading, or read would never report end of file
    // and the loop would hang.
    close(pipeEnds[1]);
    Outcome outcome;
    uint8_t chunk[65536];
    ssize_t got;
    while ((got = read(pipeEnds[0], chunk, sizeof chunk)) > 0) outcome.out.insert(outcome.out.end(), chunk, chunk + got);
    close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
    // otherwise block in write while the parent blocks here.
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

void WriteHostFile(const std::string& path, const Bytes& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the function returns. An existing file is truncated.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool HostFileExists(const std::string& path) {
    // lstat accepts any kind of entry, so a directory or a dangling link under this name counts as
    // existing too.
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

void PutLe(std::FILE* file, uint32_t value, int bytes) {
    // Low byte first: 0x04034b50 in 4 bytes becomes 50 4B 03 04. Bits above the requested width
    // are dropped.
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

// A one-member archive written around the encoder's output: the local header's room is left
// first, the encoder's bytes go straight into the file, the headers follow when it is done.
class OneMemberArchive {
public:
    explicit OneMemberArchive(const std::string& path) : file_(std::fopen(path.c_str(), "wb+")) {
        // Leaves 30 fixed bytes plus the 10 of the name, so the member's data starts at offset 40.
        // Finish fills this gap exactly.
        std::fseek(file_, 30 + kName.size(), SEEK_SET);
    }
    ~OneMemberArchive() { std::fclose(file_); }

    zip::ByteSink Sink() {
        // The lambda keeps a pointer to this object, so the archive must outlive the BitWriter
        // that holds the sink. A short write is reported as 101.
        return [this](const uint8_t* data, size_t size) -> dos::Error {
            written_ += size;
            return std::fwrite(data, 1, size, file_) == size ? 0 : 101;
        };
    }
    uint64_t Written() const { return written_; }

    void Finish(const zip::ImplodeResult& r) {
        // The file position must still be at the end of the member's data, which is why nothing
        // may seek between the last sink call and this one. With 1000 compressed bytes the offset
        // is 1040.
        const long centralOffset = std::ftell(file_);
        Header(true, r);
        const long centralEnd = std::ftell(file_);
        PutLe(file_, 0x06054b50, 4);
        // Two 16-bit disk numbers, both zero, written as one 32-bit zero. The two ones after them
        // are the entry counts for this disk and for the archive.
        PutLe(file_, 0, 4);
        PutLe(file_, 1, 2);
        PutLe(file_, 1, 2);
        PutLe(file_, static_cast<uint32_t>(centralEnd - centralOffset), 4);
        PutLe(file_, static_cast<uint32_t>(centralOffset), 4);
        PutLe(file_, 0, 2);
        // The local header goes last because its CRC, sizes and flags are known only once the
        // encoder has finished. It overwrites the reserved gap and leaves the data after it alone.
        std::fseek(file_, 0, SEEK_SET);
        Header(false, r);
        // Other programs may open the archive while this object still holds it, as the large test
        // does, so buffered headers must reach the file now.
        std::fflush(file_);
    }

private:
    void Header(bool central, const zip::ImplodeResult& r) {
        // Both headers share the fields from the version to the extra-field length. The central
        // one adds a version in front and five fields behind, making 46 bytes before the name
        // against 30 in the local header.
        PutLe(file_, central ? 0x02014b50 : 0x04034b50, 4);
        if (central) PutLe(file_, 10, 2);
        PutLe(file_, 10, 2);
        // The decoder learns the window size and the number of trees from these flags, so they
        // must be the encoder's own result. The method number 6 that follows is implode.
        PutLe(file_, r.flags, 2);
        PutLe(file_, 6, 2);
        PutLe(file_, 0, 4);  // time and date
        PutLe(file_, r.crc32, 4);
        PutLe(file_, static_cast<uint32_t>(r.compressedSize), 4);
        PutLe(file_, static_cast<uint32_t>(r.uncompressedSize), 4);
        PutLe(file_, static_cast<uint32_t>(kName.size()), 2);
        PutLe(file_, 0, 2);
        if (central) {
            PutLe(file_, 0, 2);   // comment
            PutLe(file_, 0, 2);   // disk
            PutLe(file_, 0, 2);   // internal attributes
            PutLe(file_, 0, 4);   // external attributes
            PutLe(file_, 0, 4);   // local header offset
        }
        std::fwrite(kName.data(), 1, kName.size(), file_);
    }

    // ExpectRestored looks for the extracted file under the same literal name, so the two must
    // change together. The header sizes follow by themselves.
    inline static const std::string kName = "member.bin";
    std::FILE* file_;
    uint64_t written_ = 0;
};

// ---- Inputs ---------------------------------------------------------------------------------

Bytes RandomBytes(size_t size, uint32_t seed) {
    // A fixed seed gives the same bytes on each run, so a failing case can be repeated.
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// English-like lines from a small vocabulary.
Bytes Text(size_t size, uint32_t seed) {
    static const char* const kWords[] = {
        "the", "archive", "program", "directory", "is", "compressed", "when", "nobody",
        "uses", "it", "and", "decompressed", "again", "before", "a", "user", "starts",
        "managed", "files", "of", "settings", "with", "number", "marker", "network"};
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const std::string word = kWords[random() % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.push_back(random() % 9 == 0 ? '\n' : ' ');
    }
    // The last word usually runs past `size`; cutting here gives the exact length, which the cases
    // at 5631 and 5632 bytes depend on.
    bytes.resize(size);
    return bytes;
}

// Every byte value equally often, in random order.
Bytes EvenBytes(size_t copies, uint32_t seed) {
    Bytes bytes;
    for (size_t c = 0; c < copies; ++c) {
        for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<uint8_t>(v));
    }
    // Shuffling changes the order but not the counts: 40 copies give 10240 bytes with each value
    // exactly 40 times, a flat frequency table.
    std::shuffle(bytes.begin(), bytes.end(), std::mt19937(seed));
    return bytes;
}

Bytes OwnProgram(size_t size) {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    Bytes bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A program file smaller than `size` gives a shorter result, so callers compare against the
    // returned length. The content changes with the build, so tests using it leave the number of
    // trees open.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// ---- Fixture --------------------------------------------------------------------------------

class ImplodeTest : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return drives_.Host() + "/" + name; }
    std::string SpillHost() const { return Host(zip::kImplodeSpillName); }

    // Implodes `input` (as the file C:\INPUT.BIN) into the archive C:\TEST.ZIP.
    zip::ImplodeResult Implode(const Bytes& input, const zip::ImplodeLimits& limits = {},
                               const zip::ImplodeProgress& progress = {}) {
        WriteHostFile(Host("INPUT.BIN"), input);
        dos::File file;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this helper
        // returns a result.
        EXPECT_EQ(dos::OpenFile("C:\\INPUT.BIN", dos::Access::kRead, &file), 0);
        // Declared before the writer so that it is destroyed after it; the writer's sink points
        // into the archive.
        OneMemberArchive archive(Host("TEST.ZIP"));
        zip::BitWriter writer(archive.Sink());
        const zip::ImplodeResult result = zip::ImplodeFile(file, input.size(), limits, writer, progress);
        // After an error the file stays without headers and is not a readable archive. Callers
        // must check the error before calling ExpectRestored.
        if (result.error == 0) {
            // One size is the encoder's own figure, the other a count of bytes that reached the
            // sink. They agree only if the last partial byte was flushed as well.
            EXPECT_EQ(archive.Written(), result.compressedSize) << "computed and written size";
            archive.Finish(result);
        }
        return result;
    }

    // The engine's own reader, unzip and 7-Zip test the archive and give back the input byte
    // for byte.
    void ExpectRestored(const Bytes& input) {
        zip::ZipEngine engine;
        ASSERT_EQ(zip::ZipOpen(engine, "C:\\TEST.ZIP"), 0);
        EXPECT_EQ(zip::ZipExtract(engine, zip::ZipPatternList()), 0);
        zip::ZipClose(engine);
        std::ifstream extracted(Host("member.bin"), std::ios::binary);
        EXPECT_TRUE(Bytes(std::istreambuf_iterator<char>(extracted), {}) == input) << "engine";
        // Removed so that the next call, in a loop over several inputs, cannot compare against a
        // leftover from this one.
        std::filesystem::remove(Host("member.bin"));

        const std::string archive = Host("TEST.ZIP");
        EXPECT_EQ(RunProgram({"unzip", "-tq", archive}).status, 0) << "unzip -t";
        // With -p the member goes to standard output, which RunProgram collects, so no file needs
        // to be made or removed. The -so switch does the same for 7-Zip.
        const Outcome unzipped = RunProgram({"unzip", "-p", archive});
        EXPECT_EQ(unzipped.status, 0);
        EXPECT_TRUE(unzipped.out == input) << "unzip -p gave " << unzipped.out.size() << " bytes";
        EXPECT_EQ(RunProgram({"7zz", "t", archive}).status, 0) << "7zz t";
        const Outcome sevenZip = RunProgram({"7zz", "e", "-so", archive});
        EXPECT_EQ(sevenZip.status, 0);
        EXPECT_TRUE(sevenZip.out == input) << "7zz e gave " << sevenZip.out.size() << " bytes";
    }

    // The framework builds a new fixture for each test, so files left on the drive by one test are
    // not seen by another.
    varno_test::TempDrives drives_;
};

// ---- Round trips ----------------------------------------------------------------------------

enum class Trees { kTwo, kThree, kEither };

struct RoundTripCase {
    const char* name;
    Bytes input;
    bool text;
    // kThree expects a tree for literals besides those for lengths and distances, kTwo expects
    // none. kEither leaves the choice unchecked, but the round trip must still succeed.
    Trees trees;
};

TEST_F(ImplodeTest, PeersRestoreEveryWindowVariantAndDataKind) {
    // The 5631 and 5632 byte pairs sit on either side of the size at which the 8K window flag is
    // expected, once for text and once for random data.
    const RoundTripCase cases[] = {
        {"empty", {}, true, Trees::kTwo},
        {"one byte", {'A'}, true, Trees::kTwo},
        {"text of 5631 bytes", Text(5631, 1), true, Trees::kThree},
        {"text of 5632 bytes", Text(5632, 1), true, Trees::kThree},
        {"random 5631 bytes", RandomBytes(5631, 2), false, Trees::kTwo},
        {"random 5632 bytes", RandomBytes(5632, 2), false, Trees::kTwo},
        // 500 bytes of binary are still judged as text.
        {"short binary", RandomBytes(500, 3), true, Trees::kEither},
        {"zero run", Bytes(100000, 0), false, Trees::kEither},
        {"one letter run", Bytes(3000, 'x'), true, Trees::kEither},
        // No literal code reaches 10 bits, so byte 255 rules out three trees.
        {"even bytes", EvenBytes(40, 4), false, Trees::kTwo},
        {"text of 300 KB", Text(300000, 5), true, Trees::kThree},
        {"program", OwnProgram(400000), false, Trees::kEither},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const zip::ImplodeResult result = Implode(c.input);
        // Stops the whole test at the first failed case, since the header fields and the archive
        // mean nothing after an error.
        ASSERT_EQ(result.error, 0);
        EXPECT_EQ(result.uncompressedSize, c.input.size());
        EXPECT_EQ(result.crc32, zip::Crc32(c.input.data(), c.input.size()));
        EXPECT_EQ(result.text, c.text);
        // Size alone decides the window here: 5631 bytes must leave the flag clear and 5632 must
        // set it, whatever the data kind.
        EXPECT_EQ((result.flags & zip::kImplodeFlagWindow8K) != 0, c.input.size() >= 5632);
        if (c.trees != Trees::kEither) {
            EXPECT_EQ((result.flags & zip::kImplodeFlagThreeTrees) != 0, c.trees == Trees::kThree);
        }
        ExpectRestored(c.input);
    }
}

TEST_F(ImplodeTest, LimitsAtTheirEndsGiveValidMembers) {
    const Bytes text = Text(40000, 6);
    const Bytes program = OwnProgram(40000);
    // The first pair cuts the match search short very early, the second lets it run long. Either
    // may change the matches chosen, but never the restored bytes, so no flags are checked.
    for (const zip::ImplodeLimits limits : {zip::ImplodeLimits{4, 4}, zip::ImplodeLimits{28, 960}}) {
        for (const Bytes* input : {&text, &program}) {
            SCOPED_TRACE(std::to_string(limits.matchLength) + "/" + std::to_string(limits.repetitions));
            ASSERT_EQ(Implode(*input, limits).error, 0);
            ExpectRestored(*input);
        }
    }
}

// ---- Match records --------------------------------------------------------------------------

struct Record {
    int distance = 0;  // 0 for a literal
    int length = 1;
    uint8_t byte = 0;
};

std::vector<Record> FindRecords(const Bytes& input, bool window8K, bool binary) {
    zip::ImplodeRecordStore store;
    zip::ImplodeMatchSettings settings;
    settings.window8K = window8K;
    settings.binary = binary;
    settings.searchLimit = 960;
    zip::ImplodeMatcher matcher(settings, store);
    // Order matters: feed the input, finish so that the last records are in the store, then rewind
    // so that reading starts at the first one.
    EXPECT_EQ(matcher.Feed(input.data(), input.size()), 0);
    EXPECT_EQ(matcher.Finish(), 0);
    EXPECT_EQ(store.Rewind(), 0);
    std::vector<Record> records;
    uint8_t r[4];
    size_t got = 0;
    while (store.Read(r, 4, &got) == 0 && got == 4) {
        // The first two bytes are a signed 16-bit number, low byte first. Zero is a literal held
        // in the third byte. Negative is a two-byte match: FB FF is -5, so distance 5. Positive is
        // a longer match: 02 00 62 00 is distance 2, length 98.
        const auto head = static_cast<int16_t>(r[0] | (r[1] << 8));
        if (head == 0) records.push_back({0, 1, r[2]});
        else if (head < 0) records.push_back({-head, 2, r[2]});
        else records.push_back({head, r[2] | (r[3] << 8), 0});
    }
    return records;
}

size_t CoveredBytes(const std::vector<Record>& records) {
    size_t covered = 0;
    // Literals count one byte and matches their length. Equality with the input size shows that
    // the records account for the whole input, so a list that was cut short is noticed.
    for (const Record& r : records) covered += static_cast<size_t>(r.length);
    return covered;
}

TEST(ImplodeMatches, ARunNeverUsesDistanceOne) {
    const Bytes run(100, 'a');
    const std::vector<Record> records = FindRecords(run, false, false);
    // The first byte has nothing to match; the second would match at distance 1, so it is a
    // literal too, and the rest is one match at distance 2.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].distance, 0);
    EXPECT_EQ(records[1].distance, 0);
    EXPECT_EQ(records[1].byte, 'a');
    EXPECT_EQ(records[2].distance, 2);
    // Two literals and 98 matched bytes make up the 100. The match is longer than its distance, so
    // it copies bytes that it has itself just produced.
    EXPECT_EQ(records[2].length, 98);

    // Runs inside binary data too, at any length.
    Bytes mixed = RandomBytes(2000, 7);
    // Puts 700 equal bytes in the middle of the noise, for 2700 bytes in total, so the run starts
    // and ends next to unrelated data.
    mixed.insert(mixed.begin() + 1000, 700, 0x55);
    const std::vector<Record> binary = FindRecords(mixed, false, true);
    EXPECT_EQ(CoveredBytes(binary), mixed.size());
    for (const Record& r : binary) EXPECT_NE(r.distance, 1);
}

TEST(ImplodeMatches, NoMatchReachesFartherThanTheWindowLessTheLookAhead) {
    struct Case {
        bool window8K;
        int distance;
        bool matched;
    };
    // The limits are 4096 - 320 = 3776 and 8192 - 320 = 7872. Each is tried exactly and one byte
    // beyond.
    const Case cases[] = {{false, 3776, true}, {false, 3777, false},
                          {true, 7872, true},  {true, 7873, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // A text block, then different text, then the first block again `distance` bytes on.
        const Bytes block = Text(200, 8);
        Bytes input = block;
        // The filler makes up the rest of the distance: for 3776 it is 3576 bytes, so the second
        // copy starts at 200 + 3576 = 3776, exactly that far from the first.
        const Bytes filler = RandomBytes(static_cast<size_t>(c.distance) - block.size(), 9);
        input.insert(input.end(), filler.begin(), filler.end());
        input.insert(input.end(), block.begin(), block.end());
        const std::vector<Record> records = FindRecords(input, c.window8K, false);
        EXPECT_EQ(CoveredBytes(records), input.size());
        bool longMatch = false;
        for (const Record& r : records) {
            EXPECT_LE(r.distance, c.window8K ? 7872 : 3776);
            // Half the block is enough, as the encoder may split the 200-byte copy into several
            // matches. The random filler and the chance repeats of words give much shorter ones.
            if (r.length >= 100) longMatch = true;
        }
        EXPECT_EQ(longMatch, c.matched);
    }
}

// ---- Spill file -----------------------------------------------------------------------------

// Enough records to pass the 14336 the memory store holds.
const Bytes& SpillingInput() {
    // Random bytes hardly ever repeat at length, so nearly each byte needs its own record. The
    // input is built once and shared, also by the progress callbacks that ask for its size.
    static const Bytes input = RandomBytes(70000, 10);
    return input;
}

TEST_F(ImplodeTest, SpillFileIsMadeInTheCurrentDirectoryAndRemoved) {
    bool seen = false;
    const zip::ImplodeResult result =
        Implode(SpillingInput(), {}, [&](uint64_t done, uint64_t) {
            // Progress beyond the input size means the second pass has begun, when the spilled
            // records are being read back. Once seen, the file is not looked up again.
            if (done > SpillingInput().size()) seen = seen || HostFileExists(SpillHost());
            return true;
        });
    ASSERT_EQ(result.error, 0);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(HostFileExists(SpillHost()));
    ExpectRestored(SpillingInput());

    // A small input needs none.
    seen = false;
    // Here each report looks for the file, in both passes, so even a briefly existing spill file
    // would be noticed.
    ASSERT_EQ(Implode(Text(20000, 11), {}, [&](uint64_t, uint64_t) {
                  seen = seen || HostFileExists(SpillHost());
                  return true;
              }).error,
              0);
    EXPECT_FALSE(seen);
}

TEST_F(ImplodeTest, LeftoverSpillFileIsOverwritten) {
    // Longer than the new spill can be: 70000 bytes give at most 70000 records of four bytes,
    // 280000 in all. Old bytes would remain at the end if the file were reused without being cut,
    // and the round trip would show it if they were read.
    WriteHostFile(SpillHost(), Bytes(300000, 0xFF));
    ASSERT_EQ(Implode(SpillingInput()).error, 0);
    EXPECT_FALSE(HostFileExists(SpillHost()));
    ExpectRestored(SpillingInput());
}

TEST_F(ImplodeTest, SpillFileThatCannotBeMadeEndsWithItsError) {
    // A directory under the spill file's name cannot be opened as a file for writing, which forces
    // the failure even when the tests run with full rights.
    std::filesystem::create_directory(SpillHost());
    const zip::ImplodeResult result = Implode(SpillingInput());
    EXPECT_EQ(result.error, dos::kErrAccessDenied);
    // Cleanup after the failure must not remove an entry that the encoder did not make.
    EXPECT_TRUE(std::filesystem::is_directory(SpillHost()));
}

TEST_F(ImplodeTest, StopFromProgressIs2926AndRemovesTheSpillFile) {
    const uint64_t size = SpillingInput().size();
    struct Case {
        const char* name;
        uint64_t stopAt;  // the first report at or beyond this many bytes says stop
    };
    // With 70000 bytes of input, stopping at 1 ends the work on the first report that shows
    // progress, and 70001 ends it on the first report past the input.
    for (const Case c : {Case{"first pass", 1}, Case{"second pass", size + 1}}) {
        SCOPED_TRACE(c.name);
        bool spilled = false;
        const zip::ImplodeResult result = Implode(SpillingInput(), {}, [&](uint64_t done, uint64_t) {
            // Looked up before the answer is given, so the report that stops the work is included.
            spilled = spilled || HostFileExists(SpillHost());
            return done < c.stopAt;
        });
        EXPECT_EQ(result.error, 2926);
        // The early stop comes before there are enough records to spill, the late one after. The
        // second case therefore proves that an existing file is removed.
        EXPECT_EQ(spilled, c.stopAt > size);
        EXPECT_FALSE(HostFileExists(SpillHost()));
    }
}

TEST_F(ImplodeTest, ProgressGrowsToItsTotal) {
    uint64_t last = 0;
    uint64_t total = 0;
    ASSERT_EQ(Implode(SpillingInput(), {}, [&](uint64_t done, uint64_t all) {
                  // Equal values in a row are allowed; going backwards is not.
                  EXPECT_GE(done, last);
                  EXPECT_LE(done, all);
                  last = done;
                  total = all;
                  return true;
              }).error,
              0);
    // The last report must reach the total exactly, and that total exceeds the input size because
    // the second pass is counted too.
    EXPECT_EQ(last, total);
    EXPECT_GT(total, SpillingInput().size());
}

// ---- Size -----------------------------------------------------------------------------------

// More than 512 MiB of output: its count of bits passes 2^32. Opt-in (VARNO_LARGE_TESTS=1):
// it takes minutes and a gigabyte of disk.
TEST_F(ImplodeTest, OutputBeyond512MiBKeepsItsSize) {
    if (!std::getenv("VARNO_LARGE_TESTS")) GTEST_SKIP() << "set VARNO_LARGE_TESTS=1 to run";
    // Without a literal tree a literal costs one flag bit and eight data bits, so 480 MiB of
    // random data grows to about 480 * 9 / 8 = 540 MiB, past the 512 MiB mark.
    const size_t size = size_t{480} << 20;
    {
        // The inner scope closes the stream, so the input is complete on disk before it is opened
        // for reading.
        std::ofstream out(Host("INPUT.BIN"), std::ios::binary);
        std::mt19937 random(12);
        std::vector<uint32_t> chunk(1 << 16);
        // A chunk is 65536 words of four bytes, 256 KiB, so 1920 rounds give the size exactly,
        // without a partial last chunk.
        for (size_t written = 0; written < size; written += chunk.size() * 4) {
            for (uint32_t& word : chunk) word = random();
            out.write(reinterpret_cast<const char*>(chunk.data()), chunk.size() * 4);
        }
    }
    dos::File file;
    ASSERT_EQ(dos::OpenFile("C:\\INPUT.BIN", dos::Access::kRead, &file), 0);
    OneMemberArchive archive(Host("TEST.ZIP"));
    // The steps of the fixture's Implode are repeated here because that helper needs the whole
    // input in memory.
    zip::BitWriter writer(archive.Sink());
    const zip::ImplodeResult result = zip::ImplodeFile(file, size, {}, writer);
    ASSERT_EQ(result.error, 0);
    // 512 MiB is 2^29 bytes or 2^32 bits, so a 32-bit count of bits would have wrapped and given a
    // far smaller size.
    EXPECT_GT(result.compressedSize, uint64_t{512} << 20);
    EXPECT_EQ(archive.Written(), result.compressedSize);
    archive.Finish(result);
    // Testing checks the CRC without sending the data back, so RunProgram does not have to collect
    // 480 MiB.
    EXPECT_EQ(RunProgram({"unzip", "-tq", Host("TEST.ZIP")}).status, 0);
}

}  // namespace
