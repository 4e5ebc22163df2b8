// The shrink encoder against the peers that read method 1 (Info-ZIP unzip and 7-Zip): data
// that stays below 512 codes, data that grows the code size to 13 bits, and data long and
// varied enough to fill the table and clear it partially, many times.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "processor/zip/zip_compress.h"
#include "tests/unit/zip/sample_data.h"
#include "tests/unit/zip/write_support.h"
#include "tests/support/memory_source.h"

namespace {

struct Shrunk {
    zip::EncodeResult result;
    std::vector<uint8_t> bytes;
};

Shrunk Shrink(const std::vector<uint8_t>& data) {
    Shrunk shrunk;
    zip::BitWriter out([&](const uint8_t* bytes, size_t size) {
        shrunk.bytes.insert(shrunk.bytes.end(), bytes, bytes + size);
        return dos::Error(0);
    });
    zip::InputSource source = varno_test::MemorySource(data);
    shrunk.result = zip::ShrinkStream(source, out);
    return shrunk;
}

class ShrinkPeers : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/varno-shrink-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the shrunk data as a one-member archive and has both peers test and extract it.
    void ExpectPeersRestore(const std::vector<uint8_t>& data, const std::string& label) {
        SCOPED_TRACE(label);
        Shrunk shrunk = Shrink(data);
        ASSERT_EQ(shrunk.result.error, 0);
        EXPECT_EQ(shrunk.result.compressedBytes, shrunk.bytes.size());
        const std::string archive = dir_ + "/" + label + ".zip";
        varno_test::WriteHostFile(archive, varno_test::OneMemberArchive("DATA.BIN", 1, 0, data, shrunk.bytes));

        auto unzip = varno_test::RunTool({"unzip", "-t", "-qq", archive});
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
        auto sevenZip = varno_test::RunTool({"7zz", "t", archive});
        EXPECT_EQ(sevenZip.exitCode, 0) << sevenZip.output;
        const std::string out = dir_ + "/" + label;
        auto extract = varno_test::RunTool({"7zz", "x", "-y", "-o" + out, archive});
        ASSERT_EQ(extract.exitCode, 0) << extract.output;
        EXPECT_TRUE(varno_test::ReadHostFile(out + "/DATA.BIN") == data);
    }

    std::string dir_;
};

TEST_F(ShrinkPeers, PeersRestoreShrunkDataOfEveryKind) {
    struct Case {
        const char* label;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"one-byte", {'A'}},
        {"short-text", varno_test::TextBytes(400)},                // 9-bit codes only
        {"text", varno_test::TextBytes(150000)},                   // grows to 13 bits
        {"runs", varno_test::RunBytes(200000)},                    // long repeats of single bytes
        {"random", varno_test::RandomBytes(120000)},               // table fills and clears often
        {"binary", varno_test::BinaryBytes(600000)},               // mixed, several clears
        {"kwkwk", std::vector<uint8_t>(5000, 'z')},                 // codes used right after made
    };
    for (const Case& c : cases) ExpectPeersRestore(c.data, c.label);
}

TEST(ShrinkStream, EmptyInputWritesNothing) {
    Shrunk shrunk = Shrink({});
    EXPECT_EQ(shrunk.result.error, 0);
    EXPECT_EQ(shrunk.result.compressedBytes, 0u);
    EXPECT_TRUE(shrunk.bytes.empty());
}

TEST(ShrinkStream, JudgesTextFromTheFirstHundredBytes) {
    std::vector<uint8_t> text = varno_test::TextBytes(1000);
    EXPECT_TRUE(Shrink(text).result.looksLikeText);
    // A high byte within the first 100 makes it binary; one after them does not count.
    text[99] = 0xE9;
    EXPECT_FALSE(Shrink(text).result.looksLikeText);
    text[99] = 'a';
    text[100] = 0xE9;
    EXPECT_TRUE(Shrink(text).result.looksLikeText);
}

TEST(ShrinkStream, NineBitCodesUntilTheTableReaches512) {
    // 600 distinct pairs need more than 255 new codes, so a size change must come; below that
    // every code takes exactly 9 bits.
    std::vector<uint8_t> few = {'a', 'b', 'c', 'd'};
    Shrunk small = Shrink(few);
    EXPECT_EQ(small.bytes.size(), (4 * 9 + 7) / 8u);  // four codes of 9 bits
    // Every pair of neighbouring bytes differs from all earlier pairs, so each byte writes one
    // code and adds one.
    std::vector<uint8_t> many = {0};
    std::vector<bool> used(65536, false);
    while (many.size() < 600) {
        unsigned previous = many.back();
        unsigned next = (previous + 1) & 0xFF;
        while (used[previous * 256 + next]) next = (next + 1) & 0xFF;
        used[previous * 256 + next] = true;
        many.push_back(static_cast<uint8_t>(next));
    }
    // 600 codes: 255 of 9 bits, then "256,1" in 9 bits, the rest in 10 bits.
    Shrunk grown = Shrink(many);
    EXPECT_EQ(grown.bytes.size(), (255u * 9 + 2 * 9 + 345u * 10 + 7) / 8);
}

}  // namespace
