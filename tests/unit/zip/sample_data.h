// Sample inputs for the writer's tests: text-like, random, runs and mixed binary data, made
// from a fixed seed so every run sees the same bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace varno_test {

inline std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    for (auto& byte : data) byte = static_cast<uint8_t>(random());
    return data;
}

// Lines of words from a small vocabulary: compresses well, looks like text.
inline std::vector<uint8_t> TextBytes(size_t size, uint32_t seed = 2) {
    static const char* const kWords[] = {"the",   "archive", "member", "window", "program", "directory",
                                         "file",  "extract", "a",      "of",     "VARNO",   "setup",
                                         "12345", "level",   "deflate", "\t",    "(x)",     "compress"};
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    data.reserve(size + 16);
    while (data.size() < size) {
        const char* word = kWords[random() % (sizeof kWords / sizeof kWords[0])];
        data.insert(data.end(), word, word + std::char_traits<char>::length(word));
        data.push_back(random() % 9 == 0 ? '\n' : ' ');
    }
    data.resize(size);
    return data;
}

// Long runs of one byte (distance-1 matches), with the occasional change.
inline std::vector<uint8_t> RunBytes(size_t size, uint32_t seed = 3) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    data.reserve(size);
    while (data.size() < size) {
        uint8_t value = static_cast<uint8_t>(random());
        size_t run = 1 + random() % 1000;
        for (size_t i = 0; i < run && data.size() < size; ++i) data.push_back(value);
    }
    return data;
}

// Executable-like data: structured records with small numbers, repeats at many distances and
// some noise.
inline std::vector<uint8_t> BinaryBytes(size_t size, uint32_t seed = 4) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    data.reserve(size);
    while (data.size() < size) {
        switch (random() % 4) {
            case 0: {  // copy from somewhere back
                if (data.size() < 64) break;
                size_t distance = 1 + random() % std::min<size_t>(data.size(), 30000);
                size_t length = 3 + random() % 60;
                size_t from = data.size() - distance;
                for (size_t i = 0; i < length; ++i) data.push_back(data[from + i]);
                break;
            }
            case 1:
                for (int i = 0; i < 8; ++i) data.push_back(static_cast<uint8_t>(random() % 4));
                break;
            case 2:
                data.push_back(static_cast<uint8_t>(random()));
                break;
            default:
                for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(0x80 + random() % 16));
                break;
        }
    }
    data.resize(size);
    return data;
}

}  // namespace varno_test
