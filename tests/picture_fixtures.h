// What the picture reader tests share: whole files read into memory, a scratch folder per test, the
// manifests of the outside corpus (tab-separated rows after a header line; # starts a comment), and the
// decoder fed from memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/image_decoder.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

inline const std::string kData = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/";
inline const fs::path kCorpus = TAVORINEX_CORPUS_DIR;

inline Bytes readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tavorinex_gfx_decode_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path path = folder / name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path.string();
    }
    fs::path folder;
};

inline std::vector<std::vector<std::string>> manifest(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, '\t')) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// A file in memory as the decoder's supplier reads it.
struct Memory {
    const Bytes* bytes;
    size_t position = 0;
    uint32_t largestPiece = 0;
};

inline uint32_t supplyFromMemory(uint8_t* buffer, uint32_t count, void* user) {
    Memory& m = *static_cast<Memory*>(user);
    const size_t left = m.bytes->size() - m.position;
    const uint32_t piece = static_cast<uint32_t>(left < count ? left : count);
    std::copy(m.bytes->begin() + long(m.position), m.bytes->begin() + long(m.position + piece), buffer);
    m.position += piece;
    if (piece > m.largestPiece) m.largestPiece = piece;
    return piece;
}

// The whole file decoded from memory, handed to the decoder in pieces of at most 2048 bytes.
inline bool decodeBytes(const Bytes& bytes, uint32_t percent, DecodedBitmap& out, uint32_t maxSide = 10000) {
    uint8_t buffer[2048];
    Memory memory{&bytes};
    ImageDecodeRequest request;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.scalePercent = percent;
    request.maxWidth = maxSide;
    request.maxHeight = maxSide;
    request.supply = supplyFromMemory;
    request.user = &memory;
    return decodeImage(request, out);
}

}  // namespace fixtures
