// The pixel rows of a BMP file, read from where the stream stands after its headers.
#pragma once

#include <cstdint>

struct FileStream;

// Both readers continue from the current position, leave the stream's `remaining` unchanged and fill the
// destination (width x height pixels, top row first). Pixels the file does not hold come out 0.
// 8 bits: the 256-entry palette, then the rows from pixelDataOffset.
void readBmpIndexedPixels(FileStream& stream, uint16_t* destination, uint32_t width, uint32_t height,
                          uint32_t pixelDataOffset);
// 24 bits: BGR rows.
void readBmpRgbPixels(FileStream& stream, uint16_t* destination, uint32_t width, uint32_t height);
