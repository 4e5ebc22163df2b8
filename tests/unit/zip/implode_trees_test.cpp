// The implode encoder's Shannon-Fano trees: every symbol gets a code within the length limits,
// the codes form one complete prefix code as the decoder rebuilds it, the all-zero path rule
// and the byte-255 rule hold, and the tree descriptions are run-length coded as the format
// wants them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "processor/zip/implode_trees.h"

namespace {

using zip::ImplodeTree;

struct TreeKind {
    const char* name;
    int symbols;
    int maxLength;
    bool literal;
};

constexpr TreeKind kKinds[] = {
    {"literal", 256, 16, true},
    {"length", 64, 16, false},
    {"distance", 64, 8, false},
};

// The code as it is sent, most significant (first sent) bit first.
uint16_t FirstBitsFirst(const ImplodeTree& tree, int symbol) {
    uint16_t code = 0;
    for (int i = 0; i < tree.length[symbol]; ++i) {
        if ((tree.code[symbol] >> i) & 1) code |= static_cast<uint16_t>(1u << (15 - i));
    }
    return code;
}

// Frequency shapes that stress the split: flat, sparse, geometric, Fibonacci, one dominant,
// none, zeros and ones.
std::vector<uint64_t> Shape(int shape, int symbols, std::mt19937_64& random) {
    std::vector<uint64_t> f(256, 0);
    uint64_t a = 1, b = 1;
    for (int s = 0; s < symbols; ++s) {
        switch (shape) {
            case 0: f[s] = random() % 1000; break;
            case 1: f[s] = random() % 4 == 0 ? random() % 100000 : 0; break;
            case 2: f[s] = uint64_t{1} << (random() % 40); break;
            case 3:  // Fibonacci, restarting within the counts a member can have
                f[s] = a;
                b = a + b;
                a = b - a;
                if (b > (uint64_t{1} << 32)) a = b = 1;
                break;
            case 4: f[s] = s == 7 ? 4000000000u : random() % 3; break;
            case 5: f[s] = 0; break;
            case 6: f[s] = random() % 2; break;
        }
    }
    return f;
}

TEST(ImplodeTrees, EveryShapeGivesACompleteCodeWithinTheLengthRules) {
    std::mt19937_64 random(20261216);
    for (const TreeKind& kind : kKinds) {
        for (int shape = 0; shape < 7; ++shape) {
            for (int round = 0; round < 100; ++round) {
                const auto f = Shape(shape, kind.symbols, random);
                ImplodeTree tree;
                ASSERT_TRUE(zip::BuildImplodeTree(f.data(), kind.symbols, 1, kind.maxLength,
                                                  kind.literal, &tree))
                    << kind.name << " shape " << shape;
                ASSERT_TRUE(tree.Complete());
                // Prefix-free: in code order no code begins its successor. Together with
                // completeness this is the code the decoder rebuilds from the lengths.
                std::vector<std::pair<uint16_t, int>> sorted;
                for (int s = 0; s < kind.symbols; ++s) {
                    sorted.push_back({FirstBitsFirst(tree, s), tree.length[s]});
                }
                std::sort(sorted.begin(), sorted.end());
                for (size_t i = 0; i + 1 < sorted.size(); ++i) {
                    const uint16_t mask = static_cast<uint16_t>(0xFFFF0000u >> sorted[i].second);
                    ASSERT_NE(sorted[i].first & mask, sorted[i + 1].first & mask) << kind.name;
                }
                for (int s = 0; s < kind.symbols; ++s) {
                    ASSERT_GE(tree.length[s], 1);
                    ASSERT_LE(tree.length[s], kind.maxLength);
                    const uint16_t code = FirstBitsFirst(tree, s);
                    // Leading zero bits bound the length: 8 bits when a 1 comes within the first
                    // four, 12 within six, 14 within eight.
                    int firstOne = 0;
                    while (firstOne < 16 && !((code >> (15 - firstOne)) & 1)) ++firstOne;
                    const int limit = firstOne < 4 ? 8 : firstOne < 6 ? 12 : firstOne < 8 ? 14 : 16;
                    ASSERT_LE(tree.length[s], limit) << kind.name << " symbol " << s;
                }
            }
        }
    }
}

TEST(ImplodeTrees, Byte255TakesALongCodeWhenOneExists) {
    std::vector<uint64_t> f(256, 1);
    f[255] = 1000000;  // the most frequent byte would get the shortest code
    f['e'] = 500000;
    ImplodeTree tree;
    ASSERT_TRUE(zip::BuildImplodeTree(f.data(), 256, 1, 16, true, &tree));
    EXPECT_GE(tree.length[255], 10);
    // It exchanged places with the first long code after it: the frequent byte 'e' kept its
    // short one, and one of the rare bytes now has the short code 255 would have had.
    EXPECT_LE(tree.length['e'], 2);

    // All 256 bytes equally frequent: every code has 8 bits and none is long enough.
    std::vector<uint64_t> flat(256, 40);
    ASSERT_TRUE(zip::BuildImplodeTree(flat.data(), 256, 1, 16, true, &tree));
    EXPECT_EQ(tree.length[255], 8);
}

TEST(ImplodeTrees, DescriptionRunsAreAtMostSixteenEqualLengths) {
    // No frequencies: the split halves every group, 64 codes of 6 bits.
    std::vector<uint64_t> none(256, 0);
    ImplodeTree tree;
    ASSERT_TRUE(zip::BuildImplodeTree(none.data(), 64, 1, 16, false, &tree));
    zip::ImplodeTreeDescription text;
    ASSERT_TRUE(zip::DescribeImplodeTree(tree, &text));
    EXPECT_EQ(std::vector<uint8_t>(text.bytes.begin(), text.bytes.begin() + text.size),
              (std::vector<uint8_t>{3, 0xF5, 0xF5, 0xF5, 0xF5}));

    // Lengths 1, 2, then 3 x2 ... described run by run in symbol order.
    ImplodeTree manual;
    manual.symbols = 64;
    manual.length.fill(9);
    manual.length[0] = 1;
    manual.length[1] = 2;
    manual.length[2] = 16;
    manual.length[3] = 16;
    ASSERT_TRUE(zip::DescribeImplodeTree(manual, &text));
    // 60 symbols of length 9 take four runs: 16, 16, 16, 12.
    EXPECT_EQ(std::vector<uint8_t>(text.bytes.begin(), text.bytes.begin() + text.size),
              (std::vector<uint8_t>{6, 0x00, 0x01, 0x1F, 0xF8, 0xF8, 0xF8, 0xB8}));

    manual.length[5] = 0;
    EXPECT_FALSE(zip::DescribeImplodeTree(manual, &text));
    manual.length[5] = 17;
    EXPECT_FALSE(zip::DescribeImplodeTree(manual, &text));
}

}  // namespace
