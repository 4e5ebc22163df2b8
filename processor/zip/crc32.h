// CRC-32 of ZIP archives (ISO 3309 / ITU-T V.42): reflected polynomial 0xEDB88320, register
// preset to 0xFFFFFFFF, final value complemented. The CRC of "abc" is 0x352441C2.
//
// The byte form uses the classic 256-entry table, a constant of the program. The buffer form
// gives the same results sixteen bytes at a time (slicing-by-16); its fifteen further tables
// are derived from the constant one at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zip {

inline constexpr uint32_t kCrc32Preset = 0xFFFFFFFFu;

// The 256-entry table (begins 0x00000000, 0x77073096, 0xEE0E612C, 0x990951BA).
extern const uint32_t kCrc32Table[256];

// One byte into the register.
inline uint32_t Crc32Update(uint32_t crc, uint8_t byte) {
    return kCrc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// Every byte of a buffer into the register, in order.
uint32_t Crc32Update(uint32_t crc, const void* data, size_t size);

// The checksum the headers hold: the complemented register.
inline uint32_t Crc32Final(uint32_t crc) { return ~crc; }

// The finished CRC-32 of one buffer.
inline uint32_t Crc32(const void* data, size_t size) {
    return Crc32Final(Crc32Update(kCrc32Preset, data, size));
}

}  // namespace zip
