// PNG files built byte by byte: chunks with their checksums, and plain grey pictures of any size.
#pragma once

#include <cstdint>
#include <vector>

#include <zlib.h>

namespace fixtures {

// A chunk with its length and checksum; `claimed` replaces the length when it is not 0.
inline std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data, uint32_t claimed = 0) {
    const uint32_t length = claimed != 0 ? claimed : static_cast<uint32_t>(data.size());
    std::vector<uint8_t> out = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(type[i]));
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + 4, static_cast<uInt>(out.size() - 4));
    out.insert(out.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    return out;
}

// An 8-bit grey picture of one shade; with `withPixels` false the file ends after its header chunk and
// the start of a data chunk, enough for a reader of the size, which may then say it is interlaced.
inline std::vector<uint8_t> greyPng(uint32_t width, uint32_t height, bool withPixels = true, bool interlaced = false) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<uint8_t> header = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8),
                                         uint8_t(width),        uint8_t(height >> 24), uint8_t(height >> 16),
                                         uint8_t(height >> 8),  uint8_t(height),       8, 0, 0, 0,
                                         uint8_t(interlaced ? 1 : 0)};
    const std::vector<uint8_t> ihdr = pngChunk("IHDR", header);
    out.insert(out.end(), ihdr.begin(), ihdr.end());
    if (!withPixels) {
        const std::vector<uint8_t> start = pngChunk("IDAT", {0x78, 0x9C});
        out.insert(out.end(), start.begin(), start.end());
        return out;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(width + 1) * height, 0x80);
    for (size_t y = 0; y < height; ++y) raw[y * (width + 1)] = 0;  // no filter
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    const std::vector<uint8_t> idat = pngChunk("IDAT", packed);
    const std::vector<uint8_t> iend = pngChunk("IEND", {});
    out.insert(out.end(), idat.begin(), idat.end());
    out.insert(out.end(), iend.begin(), iend.end());
    return out;
}

}  // namespace fixtures
