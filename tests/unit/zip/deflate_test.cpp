// The deflate encoder against zlib's inflater: every level and kind of data round-trips with a
// 16 KB window (so no distance reaches past it), the computed size is the size written, and
// the level flags, the text judgement and error passing hold; sizes around the window's edge
// round-trip through the engine's own inflater.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "processor/zip/scratch_buffers.h"
#include "processor/zip/zip_compress.h"
#include "tests/support/encoder_round_trip.h"
#include "tests/unit/zip/sample_data.h"
#include "tests/unit/zip/zlib_peer.h"

namespace {

struct Deflated {
    zip::EncodeResult result;
    std::vector<uint8_t> bytes;
};

// Feeds `data` in pieces of at most `piece` bytes per read (a short read ends the input, so a
// read always fills what it can).
zip::InputSource MemorySource(const std::vector<uint8_t>& data, size_t* offset) {
    return [&data, offset](uint8_t* buffer, size_t size, size_t* got) -> dos::Error {
        size_t take = std::min(size, data.size() - *offset);
        if (take != 0) std::memcpy(buffer, data.data() + *offset, take);
        *offset += take;
        *got = take;
        return 0;
    };
}

Deflated Deflate(const std::vector<uint8_t>& data, int level) {
    Deflated deflated;
    zip::BitWriter out([&](const uint8_t* bytes, size_t size) {
        deflated.bytes.insert(deflated.bytes.end(), bytes, bytes + size);
        return dos::Error(0);
    });
    size_t offset = 0;
    deflated.result = zip::DeflateStream(level, MemorySource(data, &offset), out);
    return deflated;
}

struct Sample {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
};

const Sample kSamples[] = {
    {"empty", [] { return std::vector<uint8_t>{}; }},
    {"one byte", [] { return std::vector<uint8_t>{'x'}; }},
    {"short text", [] { return varno_test::TextBytes(300); }},
    {"text 200K", [] { return varno_test::TextBytes(200000); }},
    {"random 70K", [] { return varno_test::RandomBytes(70000); }},
    {"runs 300K", [] { return varno_test::RunBytes(300000); }},
    {"binary 1.2M", [] { return varno_test::BinaryBytes(1200000); }},
    {"zeros 100K", [] { return std::vector<uint8_t>(100000, 0); }},
};

TEST(DeflateStream, EveryLevelRoundTripsThroughZlibWithA16KWindow) {
    varno_test::ZlibPeer zlib;
    for (const Sample& sample : kSamples) {
        const std::vector<uint8_t> data = sample.make();
        for (int level = 1; level <= 9; ++level) {
            SCOPED_TRACE(std::string(sample.name) + " level " + std::to_string(level));
            Deflated deflated = Deflate(data, level);
            ASSERT_EQ(deflated.result.error, 0);
            EXPECT_EQ(deflated.result.compressedBytes, deflated.bytes.size());
            auto inflated = zlib.Inflate(deflated.bytes, 14);
            ASSERT_TRUE(inflated.has_value());
            EXPECT_TRUE(*inflated == data);
        }
    }
}

// Near the end of a nearly full window the match search compares up to a whole match length
// ahead of the current string; sizes just below and at each multiple of the 16 KB window (up to
// the slide at 48 KB and beyond) put the end of the input there. The sanitizer build catches a
// read past the window buffer; every build checks the bytes come back through the engine's own
// inflater.
TEST(DeflateStream, SizesAroundTheWindowEdgeRoundTripThroughTheEngine) {
    constexpr size_t kWindow = 16384;
    auto roundTrip = [](const std::vector<uint8_t>& data, int level) {
        const auto stream = varno_test::DeflateBytes(data, level);
        ASSERT_TRUE(stream) << data.size();
        const auto decoded =
            varno_test::DecodeBytes(zip::kMethodDeflated, 0, *stream, static_cast<uint32_t>(data.size()));
        ASSERT_TRUE(decoded && *decoded == data) << "level " << level << ", " << data.size() << " bytes";
    };
    for (int level : {1, 5, 9}) {
        for (size_t multiple = 1; multiple <= 4; ++multiple) {
            // Zeros make the longest matches, so the compare runs furthest ahead.
            for (size_t size = multiple * kWindow - 64; size <= multiple * kWindow + 8; size += 2) {
                roundTrip(std::vector<uint8_t>(size, 0), level);
            }
            for (size_t size = multiple * kWindow - 64; size <= multiple * kWindow + 8; size += 9) {
                std::vector<uint8_t> period(size);
                for (size_t i = 0; i < size; ++i) period[i] = static_cast<uint8_t>("abcabd"[i % 6]);
                roundTrip(period, level);
            }
        }
    }
}

// Within one rewrite the encoders reuse their window, tables and symbol buffers from member to
// member: what one member leaves behind must not change the next one's stream.
TEST(DeflateStream, ReusedBuffersGiveTheStreamsOfFreshOnes) {
    const std::vector<std::vector<uint8_t>> members = {
        varno_test::RandomBytes(100000), varno_test::RunBytes(40000), {'a', 'b', 'a', 'b', 'a', 'b', 'c'},
        varno_test::TextBytes(21000),    varno_test::BinaryBytes(5000), varno_test::RandomBytes(100000, 7), {},
    };
    for (int level : {1, 5, 9}) {
        std::vector<std::vector<uint8_t>> fresh;
        for (const auto& member : members) fresh.push_back(*varno_test::DeflateBytes(member, level));
        zip::ScratchScope reuse;
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(*varno_test::DeflateBytes(members[i], level), fresh[i]) << "level " << level << ", member " << i;
        }
    }
}

TEST(DeflateStream, CompressesWhatRepeatsAndBarelyGrowsRandomData) {
    auto text = varno_test::TextBytes(200000);
    EXPECT_LT(Deflate(text, 5).bytes.size(), text.size() / 3);
    EXPECT_LT(Deflate(text, 9).bytes.size(), Deflate(text, 1).bytes.size());
    auto zeros = std::vector<uint8_t>(100000, 0);
    EXPECT_LT(Deflate(zeros, 5).bytes.size(), 300u);
    // Random data goes out in stored blocks: 5 bytes of overhead per block at most.
    auto random = varno_test::RandomBytes(70000);
    EXPECT_LE(Deflate(random, 5).bytes.size(), random.size() + 5 * (random.size() / 1000 + 2));
}

TEST(DeflateStream, LevelFlagsAndOutOfRangeLevels) {
    struct Case {
        int level;
        uint16_t flags;
    };
    for (Case c : {Case{1, 4}, Case{2, 0}, Case{4, 0}, Case{5, 0}, Case{8, 0}, Case{9, 2}, Case{0, 0}, Case{10, 0}}) {
        EXPECT_EQ(zip::DeflateLevelFlags(c.level), c.flags) << "level " << c.level;
    }
    // Outside 1..9 the encoder works as level 5.
    auto text = varno_test::TextBytes(50000);
    EXPECT_EQ(Deflate(text, 0).bytes, Deflate(text, 5).bytes);
    EXPECT_EQ(Deflate(text, 10).bytes, Deflate(text, 5).bytes);
}

TEST(DeflateStream, JudgesTextAtTheFirstBlock) {
    auto text = Deflate(varno_test::TextBytes(20000), 5).result;
    EXPECT_TRUE(text.textFlagKnown);
    EXPECT_TRUE(text.looksLikeText);
    auto random = Deflate(varno_test::RandomBytes(20000), 5).result;
    EXPECT_TRUE(random.textFlagKnown);
    EXPECT_FALSE(random.looksLikeText);
}

TEST(DeflateStream, PassesInputAndOutputErrorsOn) {
    auto data = varno_test::TextBytes(100000);
    // The input source stops after the first read (as a progress callback saying stop would).
    int reads = 0;
    zip::BitWriter sinkOk([](const uint8_t*, size_t) { return dos::Error(0); });
    auto stopping = [&](uint8_t* buffer, size_t size, size_t* got) -> dos::Error {
        if (reads++ > 0) return 2926;
        std::memcpy(buffer, data.data(), size);
        *got = size;
        return 0;
    };
    EXPECT_EQ(zip::DeflateStream(5, stopping, sinkOk).error, 2926);

    // A sink that runs out of room reports the short write.
    zip::BitWriter full([](const uint8_t*, size_t) { return dos::Error(101); });
    size_t offset = 0;
    EXPECT_EQ(zip::DeflateStream(5, MemorySource(data, &offset), full).error, 101);
}

// Opt-in (VARNO_LONG_TESTS=1): more than 512 MiB of output, where a 32-bit count of bits
// would wrap.
TEST(DeflateStream, CountsPast512MiBOfOutput) {
    if (std::getenv("VARNO_LONG_TESTS") == nullptr) GTEST_SKIP() << "set VARNO_LONG_TESTS=1 to run";
    const uint64_t total = 600ull << 20;
    uint64_t produced = 0;
    uint64_t state = 88172645463325252ull;
    zip::InputSource source = [&](uint8_t* buffer, size_t size, size_t* got) -> dos::Error {
        size_t take = static_cast<size_t>(std::min<uint64_t>(size, total - produced));
        for (size_t i = 0; i < take; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            buffer[i] = static_cast<uint8_t>(state);
        }
        produced += take;
        *got = take;
        return 0;
    };
    uint64_t written = 0;
    zip::BitWriter out([&](const uint8_t*, size_t size) {
        written += size;
        return dos::Error(0);
    });
    auto result = zip::DeflateStream(1, source, out);
    ASSERT_EQ(result.error, 0);
    EXPECT_GT(written, total);
    EXPECT_EQ(result.compressedBytes, written);
    EXPECT_EQ(out.BytesSunk(), written);
}

}  // namespace
