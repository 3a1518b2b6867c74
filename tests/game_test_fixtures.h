// Small files written by the game tests into a folder of their own: puzzle pictures, the menu's
// 16-bit pictures and wave files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace fixtures {

inline void putLE16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putLE32(std::vector<uint8_t>& out, uint32_t v) {
    putLE16(out, v & 0xFFFF);
    putLE16(out, v >> 16);
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> bitmapHeader(uint32_t w, uint32_t h, uint16_t bits, uint32_t dataBytes) {
    std::vector<uint8_t> out = {'B', 'M'};
    putLE32(out, 54 + dataBytes);
    putLE32(out, 0);
    putLE32(out, 54);
    putLE32(out, 40);
    putLE32(out, w);
    putLE32(out, h);
    putLE16(out, 1);
    putLE16(out, bits);
    for (int i = 0; i < 6; ++i) putLE32(out, 0);
    return out;
}

// A 24-bit BMP whose pixel (x, y), top row first, has the colour rgb(x, y) = 0xRRGGBB.
inline bool writeBmp24(const std::string& path, uint32_t w, uint32_t h,
                       const std::function<uint32_t(uint32_t, uint32_t)>& rgb) {
    const uint32_t stride = 3 * w + w % 4;
    std::vector<uint8_t> out = bitmapHeader(w, h, 24, stride * h);
    for (uint32_t row = h; row-- > 0;) {  // rows are stored bottom-up
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t c = rgb(x, row);
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t p = 0; p < w % 4; ++p) out.push_back(0);
    }
    return writeFile(path, out);
}

// A picture of our 16-bit asset format: the BMP headers, then the pixels top row first.
inline bool writeAssetPicture(const std::string& path, uint32_t w, uint32_t h, uint16_t value) {
    const uint32_t stride = 2 * w + (w % 2 ? 2 : 0);
    std::vector<uint8_t> out = bitmapHeader(w, h, 16, stride * h);
    for (uint32_t row = 0; row < h; ++row) {
        for (uint32_t x = 0; x < w; ++x) putLE16(out, value);
        if (w % 2) putLE16(out, 0);
    }
    return writeFile(path, out);
}

// A canonical PCM wave file: the 44-byte header, then the samples.
inline bool writeWave(const std::string& path, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    putLE32(out, 36 + static_cast<uint32_t>(samples.size()));
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    putLE32(out, 16);
    putLE16(out, 1);      // PCM
    putLE16(out, 1);      // mono
    putLE32(out, 22050);  // samples per second
    putLE32(out, 44100);  // bytes per second
    putLE16(out, 2);      // block alignment
    putLE16(out, 16);     // bits per sample
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    putLE32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return writeFile(path, out);
}

// The four sounds of the game, each a few samples long.
inline void writeGameSounds(const std::string& folder) {
    for (const char* name : {"click", "slide", "glue", "complete"})
        writeWave(folder + "/" + name + ".wav", std::vector<uint8_t>(8, 0x40));
}

}  // namespace fixtures
