// Sample contents for archiver tests: pseudorandom bytes that no archiver can shrink, and a
// stored LHA archive built byte by byte (the host has no tool that creates one).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varno_test {

// `size` bytes from a linear congruential sequence started at `seed`.
inline std::string Pseudorandom(size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (char& c : data) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return data;
}

// A stored (-lh0-) LHA archive with level-0 headers; member names use DOS separators ("\").
inline std::string LhaArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string archive;
    for (const auto& [name, data] : members) {
        uint16_t crc = 0;
        for (unsigned char byte : data) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        std::string header = "-lh0-" + le32(data.size()) + le32(data.size()) + le32(0x5a2c6000) +
                             std::string{char(0x20), char(0), char(name.size())} + name +
                             std::string{char(crc), char(crc >> 8)};
        unsigned char sum = 0;
        for (unsigned char byte : header) sum += byte;
        archive += std::string{char(header.size()), char(sum)} + header + data;
    }
    return archive + std::string(1, '\0');
}

}  // namespace varno_test
