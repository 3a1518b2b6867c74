/*
 * Reads the pixel rows of 8-bit and 24-bit BMP files from an open FileStream into top-down game
 * colours. The indexed reader takes the palette, seeks to the pixel data and maps each byte
 * through the palette. The 24-bit reader reads the padded BGR rows as one block and hands them to
 * convertBgrRows.
 */
#include "gfx/bmp_pixels.h"

#include <cstdio>
#include <vector>

#include "gfx/display.h"
#include "platform/file_stream.h"

void readBmpIndexedPixels(FileStream& stream, uint16_t* destination, uint32_t width, uint32_t height,
                          uint32_t pixelDataOffset) {
    if (stream.handle == nullptr) return;
    // Zero-filled, so palette entries a short file does not supply give colour 0.
    uint8_t palette[1024] = {};
    std::fread(palette, 1, sizeof palette, stream.handle);
    // A failed seek returns with the destination untouched.
    if (!stream.seek(pixelDataOffset)) return;
    // Rows are padded to a multiple of 4 bytes; for example, width 13 gives a stride of 16.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t(3);
    std::vector<uint8_t> block(stride * height, 0);
    const size_t got = std::fread(block.data(), 1, block.size(), stream.handle);
    for (uint32_t row = 0; row < height; ++row) {
        // BMP rows are stored bottom-up, so output row 0 comes from the last row of the block.
        const size_t start = (height - 1 - row) * stride;
        uint16_t* out = destination + static_cast<size_t>(row) * width;
        for (uint32_t col = 0; col < width; ++col) {
            if (start + col >= got) {
                out[col] = 0;  // the file ends before this pixel
                continue;
            }
            // Each palette entry is 4 bytes: blue, green, red, then one byte that is not read.
            const uint8_t* entry = palette + 4 * block[start + col];
            out[col] = colourFromRgb(entry[2], entry[1], entry[0]);
        }
    }
}

void readBmpRgbPixels(FileStream& stream, uint16_t* destination, uint32_t width, uint32_t height) {
    if (stream.handle == nullptr) return;
    // This must match the stride in convertBgrRows; for example, width 5 gives 15 + 1 = 16 bytes.
    // The block is zero-filled, so a short read leaves black pixels.
    const size_t stride = static_cast<size_t>(width) * 3 + width % 4;
    std::vector<uint8_t> block(stride * height, 0);
    std::fread(block.data(), 1, block.size(), stream.handle);
    convertBgrRows(block.data(), destination, width, height);
}
