// CRC-32: known check values, and the slicing buffer form against the byte-at-a-time form at
// every length and alignment around its 8-byte groups.
#include "processor/zip/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the CRC in two steps: fixed texts and the first table entries against known values, then
// the buffer overload of Crc32Update against the one-byte overload, which serves as the reference.
TEST(Crc32, KnownValues) {
    struct Case {
        std::string text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zip::Crc32(c.text.data(), c.text.size()), c.crc) << '"' << c.text << '"';
    }
    EXPECT_EQ(zip::kCrc32Table[0], 0x00000000u);
    EXPECT_EQ(zip::kCrc32Table[1], 0x77073096u);
    EXPECT_EQ(zip::kCrc32Table[2], 0xEE0E612Cu);
    // Entry 3 is entry 1 XOR entry 2, as the table is linear: 0x77073096 ^ 0xEE0E612C =
    // 0x990951BA.
    EXPECT_EQ(zip::kCrc32Table[3], 0x990951BAu);
}

TEST(Crc32, BufferFormEqualsByteForm) {
    std::vector<uint8_t> data(100);
    uint32_t seed = 12345;
    // A fixed seed gives the same bytes on each run; the unsigned product wraps, and bits 16 to 23
    // become the byte.
    for (auto& b : data) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    // Offsets 0 to 8 shift the start through a whole 8-byte group and one byte beyond.
    for (size_t offset = 0; offset < 9; ++offset) {
        for (size_t length = 0; offset + length <= data.size(); ++length) {
            uint32_t bytewise = zip::kCrc32Preset;
            for (size_t i = 0; i < length; ++i) bytewise = zip::Crc32Update(bytewise, data[offset + i]);
            uint32_t buffered = zip::Crc32Update(zip::kCrc32Preset, data.data() + offset, length);
            ASSERT_EQ(buffered, bytewise) << "offset " << offset << " length " << length;
        }
    }
    // Split updates continue the register.
    uint32_t whole = zip::Crc32Update(zip::kCrc32Preset, data.data(), data.size());
    // 37 is four groups of 8 and 5 bytes over, so the first call ends inside a group.
    uint32_t split = zip::Crc32Update(zip::Crc32Update(zip::kCrc32Preset, data.data(), 37),
                                      data.data() + 37, data.size() - 37);
    EXPECT_EQ(whole, split);
}

}  // namespace
