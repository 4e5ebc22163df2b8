// The inflater on raw deflate streams: zlib's output at every level and strategy decodes byte
// for byte, crafted invalid streams end with 9964, and decoding stops at the declared size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_decoders.h"
#include "tests/unit/zip/zlib_deflater.h"

namespace {

struct Result {
    std::string bytes;
    zip::ZipError error = 0;
};

Result RunInflate(const std::string& stream, uint32_t limit = UINT32_MAX) {
    zip::MemberInput input;
    zip::MemberOutput output;
    std::vector<uint8_t> captured;
    input.StartMemory(reinterpret_cast<const uint8_t*>(stream.data()), static_cast<uint32_t>(stream.size()));
    output.Start(nullptr, limit, true, nullptr, 0);
    output.CaptureTo(&captured);
    zip::Inflate(input, output);
    output.Flush();
    return {std::string(captured.begin(), captured.end()), output.Error()};
}

std::string Text(size_t size) {
    static const char* words[] = {"alpha ", "beta ", "gamma\n", "delta ", "epsilon ", "zeta\r\n", "eta "};
    std::string s;
    uint32_t x = 7;
    while (s.size() < size) s += words[((x = x * 1103515245 + 12345) >> 16) % 7];
    s.resize(size);
    return s;
}

std::string Random(size_t size) {
    std::string s(size, '\0');
    uint32_t x = 99;
    for (char& c : s) c = static_cast<char>((x = x * 1664525 + 1013904223) >> 24);
    return s;
}

TEST(Inflate, DecodesZlibStreamsOfEveryKind) {
    const std::string contents[] = {
        "", "a", Text(100000), Random(70000), std::string(300000, '\0'), Text(40000) + Random(40000) + Text(200000),
    };
    const struct {
        int level;
        int strategy;
    } settings[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {6, Z_DEFAULT_STRATEGY},
                    {9, Z_DEFAULT_STRATEGY}, {6, Z_FIXED},            {6, Z_HUFFMAN_ONLY},
                    {6, Z_RLE}};
    for (const std::string& content : contents) {
        for (auto s : settings) {
            std::string stream = varno_test::ZlibDeflate(content, s.level, s.strategy);
            Result r = RunInflate(stream);
            EXPECT_EQ(r.error, 0) << "size " << content.size() << " level " << s.level << " strategy " << s.strategy;
            EXPECT_TRUE(r.bytes == content) << "size " << content.size() << " level " << s.level
                                            << " strategy " << s.strategy;
        }
    }
}

TEST(Inflate, StopsAtTheDeclaredSize) {
    std::string content = Text(50000);
    std::string stream = varno_test::ZlibDeflate(content, 6);
    for (uint32_t limit : {0u, 1u, 8193u, 12345u, 49999u}) {
        Result r = RunInflate(stream, limit);
        EXPECT_EQ(r.error, 0) << limit;
        EXPECT_EQ(r.bytes, content.substr(0, limit)) << limit;
    }
    // Bytes after the last block are never looked at.
    EXPECT_EQ(RunInflate(stream + "garbage").bytes, content);
}

// ---- Crafted streams ----------------------------------------------------------------------------

class Bits {
public:
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ == 0) out_ += '\0';
            if (value >> i & 1) out_.back() = static_cast<char>(out_.back() | (1 << used_));
            used_ = (used_ + 1) & 7;
        }
    }
    // A Huffman code goes out most-significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Put(code >> i & 1, 1);
    }
    std::string Take() { return out_; }

private:
    std::string out_;
    int used_ = 0;
};

std::vector<uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
    std::vector<uint32_t> codes(lengths.size());
    uint32_t code = 0;
    for (int len = 1; len <= 15; ++len) {
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == len) codes[s] = code++;
        }
        code <<= 1;
    }
    return codes;
}

constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// A complete code-length code: 16 in 2 bits, 17 and 18 in 3, the lengths 0..15 in 5.
const std::vector<int> kPrecode = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 3, 3};

struct LengthCode {
    int symbol;       // 0..18
    int extra = 0;    // the repeat count's extra bits
};

// A dynamic block header: HLIT and HDIST as sent (count - 257, count - 1) and the code lengths
// as code-length symbols.
void DynamicHeader(Bits& b, int hlit, int hdist, const std::vector<LengthCode>& lengths) {
    b.Put(1, 1);  // last block
    b.Put(2, 2);  // dynamic
    b.Put(hlit, 5);
    b.Put(hdist, 5);
    b.Put(15, 4);  // all 19 code-length lengths
    for (int symbol : kOrder) b.Put(kPrecode[symbol], 3);
    auto codes = CanonicalCodes(kPrecode);
    for (const LengthCode& l : lengths) {
        b.Code(codes[l.symbol], kPrecode[l.symbol]);
        if (l.symbol == 16) b.Put(l.extra, 2);
        if (l.symbol == 17) b.Put(l.extra, 3);
        if (l.symbol == 18) b.Put(l.extra, 7);
    }
}

// Code lengths for 257 literal/length symbols and `distances` distance symbols, all zero
// except those given.
std::vector<LengthCode> Lengths(std::vector<std::pair<int, int>> literal, std::vector<std::pair<int, int>> distance,
                                int literalCount = 258, int distanceCount = 1) {
    std::vector<int> all(literalCount + distanceCount, 0);
    for (auto [s, l] : literal) all[s] = l;
    for (auto [s, l] : distance) all[literalCount + s] = l;
    std::vector<LengthCode> out;
    for (int l : all) out.push_back({l});
    return out;
}

// A block with 'a' (1 bit), end of block (2 bits), length 3 (symbol 257, 2 bits) and the
// given distance code lengths; its data is 'a' then one match of length 3.
std::string OneMatchBlock(const std::vector<std::pair<int, int>>& distances, int distanceCount) {
    Bits b;
    std::vector<int> literal(258, 0);
    literal['a'] = 1;
    literal[256] = 2;
    literal[257] = 2;
    std::vector<int> distance(distanceCount, 0);
    for (auto [s, l] : distances) distance[s] = l;
    DynamicHeader(b, 1, distanceCount - 1,
                  Lengths({{'a', 1}, {256, 2}, {257, 2}}, distances, 258, distanceCount));
    auto lc = CanonicalCodes(literal);
    auto dc = CanonicalCodes(distance);
    b.Code(lc['a'], 1);
    b.Code(lc[257], 2);
    if (!distances.empty()) b.Code(dc[distances[0].first], distances[0].second);
    b.Code(lc[256], 2);
    return b.Take();
}

TEST(Inflate, SingleDistanceCodeOfLengthOneDecodes) {
    Result r = RunInflate(OneMatchBlock({{0, 1}}, 1));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.bytes, "aaaa");
}

TEST(Inflate, InvalidStreamsAreCorrupt) {
    auto fixed = [](std::vector<std::pair<uint32_t, int>> codes) {
        Bits b;
        b.Put(1, 1);
        b.Put(1, 2);
        for (auto [code, length] : codes) b.Code(code, length);
        return b.Take();
    };
    const uint32_t fixedA = 0x30 + 'a';  // 8 bits
    const uint32_t fixedEnd = 0;         // 7 bits
    const uint32_t fixedLength3 = 1;     // symbol 257, 7 bits
    std::string truncated = varno_test::ZlibDeflate(Text(20000), 6);
    truncated.resize(truncated.size() - 3);
    auto dynamic = [](int hlit, int hdist, std::vector<LengthCode> lengths) {
        Bits b;
        DynamicHeader(b, hlit, hdist, lengths);
        return b.Take();
    };

    const struct {
        const char* what;
        std::string stream;
    } cases[] = {
        {"block type 3", std::string("\x07", 1)},
        {"stored LEN without its complement", std::string("\x01\x05\x00\x00\x00hello", 10)},
        {"stored block cut short", std::string("\x01\x05\x00\xFA\xFFhel", 8)},
        {"empty input", ""},
        {"stream cut short", truncated},
        {"distance before the first byte", fixed({{fixedLength3, 7}, {0, 5}, {fixedEnd, 7}})},
        {"distance one byte too far", fixed({{fixedA, 8}, {fixedLength3, 7}, {1, 5}, {fixedEnd, 7}})},
        {"fixed literal/length symbol 286", fixed({{fixedA, 8}, {0xC6, 8}, {fixedEnd, 7}})},
        {"fixed distance symbol 30", fixed({{fixedA, 8}, {fixedLength3, 7}, {30, 5}, {fixedEnd, 7}})},
        {"no end of block code", fixed({{fixedA, 8}})},
        {"HLIT above 286", dynamic(30, 0, {})},
        {"HDIST above 30", dynamic(0, 30, {})},
        {"oversubscribed literal/length set", dynamic(1, 0, Lengths({{'a', 1}, {256, 1}, {257, 1}}, {{0, 1}}))},
        {"incomplete literal/length set", dynamic(1, 0, Lengths({{'a', 1}, {256, 2}}, {{0, 1}}))},
        {"no end-of-block code in the set", dynamic(1, 0, Lengths({{'a', 1}, {'b', 1}}, {{0, 1}}))},
        {"repeat with nothing before it", dynamic(1, 0, {{16, 0}})},
        {"repeat past the last length", dynamic(1, 0, {{18, 127}, {18, 127}, {18, 127}})},
        {"code from an empty distance set", OneMatchBlock({}, 1)},
        {"oversubscribed distance set", OneMatchBlock({{0, 1}, {1, 1}, {2, 1}}, 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunInflate(c.stream).error, zip::kZipErrCorrupt) << c.what;
    }
}

}  // namespace
