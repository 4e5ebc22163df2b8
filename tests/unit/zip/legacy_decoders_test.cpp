// The shrink, reduce and implode decoders on raw streams: the streams that other projects keep
// beside their originals decode byte for byte, the window edges behave, and crafted corrupt
// streams end with 9964.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_decoders.h"
#include "tests/unit/zip/archive_builder.h"

namespace {

using Decoder = std::function<void(zip::MemberInput&, zip::MemberOutput&)>;

struct Result {
    std::string bytes;
    zip::ZipError error = 0;
};

Result Decode(const Decoder& decoder, const std::string& stream, uint32_t limit) {
    zip::MemberInput input;
    zip::MemberOutput output;
    std::vector<uint8_t> captured;
    input.StartMemory(reinterpret_cast<const uint8_t*>(stream.data()), static_cast<uint32_t>(stream.size()));
    output.Start(nullptr, limit, true, nullptr, 0);
    output.CaptureTo(&captured);
    decoder(input, output);
    output.Flush();
    return {std::string(captured.begin(), captured.end()), output.Error()};
}

Decoder Shrunk() { return zip::UnShrink; }
Decoder Reduced(int factor) {
    return [factor](zip::MemberInput& in, zip::MemberOutput& out) { zip::Expand(in, out, factor); };
}
Decoder Imploded(uint16_t flags) {
    return [flags](zip::MemberInput& in, zip::MemberOutput& out) { zip::Explode(in, out, flags); };
}

std::string Data(const std::string& relative) {
    return varno_test::ReadHostFile(std::string(std::getenv("VARNO_SOURCE_DIR")) + "/tests/data/legacy-zip/" + relative);
}

TEST(LegacyDecoders, RawStreamsDecodeToTheirOriginals) {
    const struct {
        const char* original;
        const char* streams;
        uint16_t implodeFlags;
    } files[] = {
        {"megazeux/raw/CN_S.CHR", "megazeux/raw/CN_S.CHR", 0},
        {"megazeux/raw/FREAKSOF.MZX", "megazeux/raw/freaksof", 0},
        {"megazeux/raw/dch1.txt", "megazeux/raw/dch1", 6},
        {"megazeux/raw/CT_LEVEL.MOD", "megazeux/raw/ct_level", 0},
    };
    for (const auto& f : files) {
        std::string original = Data(f.original);
        ASSERT_FALSE(original.empty()) << f.original;
        const struct {
            const char* suffix;
            Decoder decoder;
        } methods[] = {
            {".shrink", Shrunk()},     {".reduce1", Reduced(1)}, {".reduce2", Reduced(2)},
            {".reduce3", Reduced(3)},  {".reduce4", Reduced(4)}, {".implode", Imploded(f.implodeFlags)},
        };
        for (const auto& m : methods) {
            std::string stream = Data(std::string(f.streams) + m.suffix);
            Result r = Decode(m.decoder, stream, static_cast<uint32_t>(original.size()));
            EXPECT_EQ(r.error, 0) << f.streams << m.suffix;
            EXPECT_TRUE(r.bytes == original) << f.streams << m.suffix;
        }
    }

    std::string hamlet = Data("zip-rs/raw/implode_hamlet_2048.out");
    EXPECT_EQ(Decode(Reduced(4), Data("zip-rs/raw/reduce_hamlet_2048.bin"), 2048).bytes, hamlet);
    EXPECT_EQ(Decode(Imploded(0), Data("zip-rs/raw/implode_hamlet_256.bin"), 256).bytes,
              Data("zip-rs/raw/implode_hamlet_256.out"));
    // Copies reaching before the start of the output give zero bytes.
    EXPECT_EQ(Decode(Reduced(4), Data("zip-rs/raw/reduce_zero_reduced.bin"), 3072).bytes,
              hamlet + std::string(1024, '\0'));
}

class Bits {
public:
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ == 0) out_ += '\0';
            if (value >> i & 1) out_.back() = static_cast<char>(out_.back() | (1 << used_));
            used_ = (used_ + 1) & 7;
        }
    }
    void Code(uint32_t code, int length) {  // most-significant bit first
        for (int i = length - 1; i >= 0; --i) Put(code >> i & 1, 1);
    }
    std::string Take() { return out_; }

private:
    std::string out_;
    int used_ = 0;
};

// A tree description: every one of `symbols` symbols with bit length `length`.
void UniformTree(Bits& b, int symbols, int length) {
    b.Put(symbols / 16 - 1, 8);
    for (int i = 0; i < symbols / 16; ++i) b.Put(0xF0 | (length - 1), 8);
}

TEST(LegacyDecoders, ImplodeCopiesFromExactly8192Back) {
    // 8 KB window, two trees; all 64 lengths and distances in 6 bits, so symbol s has the
    // code 63 - s. 8192 literals, then a match of distance 8192 and length 2.
    Bits b;
    UniformTree(b, 64, 6);
    UniformTree(b, 64, 6);
    std::string expected;
    for (int i = 0; i < 8192; ++i) {
        uint8_t byte = static_cast<uint8_t>(i * 7 + 3 + i / 256);
        expected += static_cast<char>(byte);
        b.Put(1, 1);
        b.Put(byte, 8);
    }
    b.Put(0, 1);
    b.Put(127, 7);   // low distance bits of 8191
    b.Code(63 - 63, 6);  // upper distance bits 63
    b.Code(63 - 0, 6);   // length symbol 0: minimum length 2
    expected += expected.substr(0, 2);
    Result r = Decode(Imploded(2), b.Take(), static_cast<uint32_t>(expected.size()));
    EXPECT_EQ(r.error, 0);
    EXPECT_TRUE(r.bytes == expected);
}

TEST(LegacyDecoders, CorruptStreamsEndWith9964) {
    auto shrink = [](std::vector<std::pair<uint32_t, int>> codes) {
        Bits b;
        for (auto [code, size] : codes) b.Put(code, size);
        return b.Take();
    };
    auto followers = [](int first) {
        Bits b;
        b.Put(first, 6);  // the follower count of character 255
        for (int i = 0; i < 40; ++i) b.Put(0, 8);
        return b.Take();
    };
    std::string indexPastSet;
    {
        // Character 0 has one follower; every other set is empty. A 0 bit then index 1.
        Bits b;
        for (int c = 255; c >= 1; --c) b.Put(0, 6);
        b.Put(1, 6);
        b.Put('x', 8);
        b.Put(0, 1);
        b.Put(1, 1);
        indexPastSet = b.Take();
    }
    auto tree = [](std::vector<int> bytes) {
        Bits b;
        for (int byte : bytes) b.Put(byte, 8);
        return b.Take();
    };
    std::string noMatchingCode;
    {
        // All 64 lengths in 7 bits fill half the code space; bits 1111111 match nothing.
        Bits b;
        UniformTree(b, 64, 7);
        UniformTree(b, 64, 6);
        b.Put(0, 1);
        b.Put(0, 6);
        b.Code(63, 6);
        b.Code(0x7F, 7);
        noMatchingCode = b.Take();
    }

    const struct {
        const char* what;
        Decoder decoder;
        std::string stream;
    } cases[] = {
        {"shrink: first code not a byte", Shrunk(), shrink({{300, 9}})},
        {"shrink: code size past 13 bits", Shrunk(),
         shrink({{'a', 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12}, {256, 13}, {1, 13}})},
        {"shrink: free code inside a chain", Shrunk(),
         shrink({{'a', 9}, {'b', 9}, {257, 9}, {256, 9}, {2, 9}, {258, 9}, {'c', 9}})},
        {"reduce: follower count above 32", Reduced(1), followers(33)},
        {"reduce: index past its follower set", Reduced(2), indexPastSet},
        {"implode: tree lists more lengths than symbols", Imploded(0), tree({4, 0xF5, 0xF5, 0xF5, 0xF5, 0x05})},
        {"implode: tree lists fewer lengths than symbols", Imploded(0), tree({2, 0xF5, 0xF5, 0xF5})},
        {"implode: bits match no code", Imploded(0), noMatchingCode},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.decoder, c.stream, 100000).error, zip::kZipErrCorrupt) << c.what;
    }
}

}  // namespace
