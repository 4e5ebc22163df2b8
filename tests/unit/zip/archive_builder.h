// Builds small ZIP archives byte by byte for the reading tests, so that every field (method,
// flags, version, CRC, names, comments, offsets) can be set to what a test needs, including
// values no writer would produce.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "processor/zip/crc32.h"

namespace varno_test {

struct TestMember {
    std::string name;
    std::string data;          // the member's data as stored (already compressed if need be)
    std::string content;       // the uncompressed content (for CRC and size); empty: = data
    uint16_t method = 0;
    uint16_t flags = 0;
    uint16_t versionNeeded = 10;
    uint16_t versionMadeBy = 20;
    uint16_t time = 0x6000;    // 12:00:00
    uint16_t date = 0x5A21;    // 2025-01-01
    uint32_t externalAttributes = 0x20;
    bool crcOverride = false;
    uint32_t crc = 0;
    std::string extra;
    std::string comment;
};

inline void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// The archive's bytes: local headers and data, central directory, end record and comment.
inline std::string BuildArchive(const std::vector<TestMember>& members, const std::string& comment = "") {
    std::string out;
    std::string central;
    for (const TestMember& m : members) {
        const std::string& content = m.content.empty() && m.method == 0 ? m.data : m.content;
        uint32_t crc = m.crcOverride ? m.crc : zip::Crc32(content.data(), content.size());
        uint32_t offset = static_cast<uint32_t>(out.size());
        auto common = [&](std::string& s) {
            Put16(s, m.versionNeeded);
            Put16(s, m.flags);
            Put16(s, m.method);
            Put16(s, m.time);
            Put16(s, m.date);
            Put32(s, crc);
            Put32(s, static_cast<uint32_t>(m.data.size()));
            Put32(s, static_cast<uint32_t>(content.size()));
            Put16(s, static_cast<uint16_t>(m.name.size()));
            Put16(s, static_cast<uint16_t>(m.extra.size()));
        };
        out += std::string("PK\x03\x04", 4);
        common(out);
        out += m.name + m.extra + m.data;
        central += std::string("PK\x01\x02", 4);
        Put16(central, m.versionMadeBy);
        common(central);
        Put16(central, static_cast<uint16_t>(m.comment.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, m.externalAttributes);
        Put32(central, offset);
        central += m.name + m.extra + m.comment;
    }
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += central;
    out += std::string("PK\x05\x06", 4);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint16_t>(members.size()));
    Put16(out, static_cast<uint16_t>(members.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, directoryOffset);
    Put16(out, static_cast<uint16_t>(comment.size()));
    out += comment;
    return out;
}

inline void WriteHostFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace varno_test
