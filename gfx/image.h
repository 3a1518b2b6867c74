// Pictures and masks loaded from the files beside the executable, and the quarter turn that stores a
// landscape picture upright in the portrait frame.
//
// Positions are frame coordinates: a picture at landscape (X, Y) of the sideways-held device has
// x = Y and y = 320 - X - height. The loaders place every picture at landscape (0, 0).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/pixel_format.h"

struct FileStream;

// A 16-bit picture with an optional alpha plane (then called an alpha image) and an optional
// thumbnail. It owns all three buffers. Their sizes come from picture files, so they are allocated
// without throwing and may be null.
struct Image {
    std::unique_ptr<uint16_t[]> pixels;     // width x height, top frame row first
    std::unique_ptr<uint8_t[]> alpha;       // width x height bytes in the order of pixels; 0 transparent
    std::unique_ptr<uint16_t[]> thumbnail;  // thumbWidth x thumbHeight
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t halfWidth = 0;
    int16_t halfHeight = 0;
    uint16_t thumbWidth = 0;
    uint16_t thumbHeight = 0;
    int16_t x = 0;
    int16_t y = 320;

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void setSize(uint16_t w, uint16_t h);
    // Gives back the pixels, thumbnail and alpha plane; the size and position stay.
    void dropBuffers();
};

using AlphaImage = Image;

// An 8-bit shape: non-zero bytes lie inside. It owns its mask, whose size comes from a file.
struct ShapeMask {
    std::unique_ptr<uint8_t[]> mask;  // width x height bytes, rows in order
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t halfWidth = 0;
    int16_t halfHeight = 0;

    ShapeMask() = default;
    ShapeMask(const ShapeMask&) = delete;
    ShapeMask& operator=(const ShapeMask&) = delete;
};

// Format A: 16-bit picture ("*.bmp" assets), stored in the display's pixel format. Always true; a file
// that cannot be opened or does not hold the picture it announces leaves the image as it was.
bool loadImage(Image& image, const std::string& name, PixelFormat format);
// Format B: picture with an alpha plane ("*.bmpa"), stored in the display's pixel format. False, leaving
// the image as it was, when the file cannot be opened; true otherwise.
bool loadAlphaImage(Image& image, const std::string& name, PixelFormat format);
// Format C: raw mask ("*.bmpa" of the figures). Always true.
bool loadShapeMask(ShapeMask& mask, const std::string& name);
// The three loaders name a file they cannot read on stderr (reportAssetProblem).

// An image that could not be loaded takes the size the screens were laid out for, so that the tap area
// placed from it stays where the player expects it; it still draws nothing.
void keepDesignedSize(Image& image, uint16_t width, uint16_t height);

// A picture wider than tall is turned a quarter turn: pixel (i, j) moves to (j, width - 1 - i), so its
// columns become rows from the bottom up. Pictures not wider than tall are left alone.
void turnToPortrait(Image& image);
// The same turn on a bare pixel block; returns the new block (height x width pixels) or null when it
// cannot be allocated. The old block is not touched.
std::unique_ptr<uint16_t[]> turnPixelsToPortrait(const uint16_t* pixels, uint32_t width, uint32_t height);

// --- Shared by the readers of picture files ----------------------------------------------------------

// The fields of a BMP file header and information header (54 bytes) that the readers use.
struct BitmapHeader {
    bool signatureBM = false;
    uint32_t pixelDataOffset = 54;  // never below 54: the pixels cannot start inside the headers
    uint16_t width = 0;             // low 16 bits of the stored width
    uint16_t height = 0;            // low 16 bits of the stored height
    int32_t storedWidth = 0;        // the width and height as stored
    int32_t storedHeight = 0;
    uint16_t bitCount = 0;
};

// Reads the 54 header bytes from the current position; false when the file ends before them.
bool readBitmapHeader(FileStream& stream, BitmapHeader& header);
// Whether a file of fileSize bytes backs `rows` rows of rowBytes bytes starting at `offset`. A file
// short by less than its last row (lastRowBytes) still counts: its missing pixels read as 0.
bool fileHoldsRows(uint32_t fileSize, uint64_t offset, uint64_t rowBytes, uint64_t rows,
                   uint64_t lastRowBytes);
// Reads up to `count` bytes, in pieces that the stream's 32-bit counts can take; returns the number read.
uint64_t readBytes(FileStream& stream, void* destination, uint64_t count);
// Reads `count` little-endian 16-bit values; values the file does not hold are left as they were.
void readLE16Pixels(FileStream& stream, uint16_t* destination, uint64_t count);
