// Writers for every kind of file the game reads beside its executable, and readers that turn them back
// into landscape pictures for the contact sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/raster.h"

namespace assetgen {

uint16_t toRgb565(Rgb colour);

// A picture in the game's storage: frame width (landscape height) x frame height (landscape width),
// first row = the rightmost landscape column, top to bottom.
struct FramePicture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> alpha;  // empty for a plain picture
};

// Keyed picture: pixels the canvas leaves uncovered become 0 (transparent); partly covered pixels are
// blended over `matte`, the colour the picture is expected to lie on.
FramePicture keyedPicture(const Canvas& c, Rgb matte);
// Opaque picture: every pixel blended over `matte`.
FramePicture opaquePicture(const Canvas& c, Rgb matte);
// Picture with an alpha plane, straight colour.
FramePicture alphaPicture(const Canvas& c);
// Frame storage of a landscape byte mask (`landscape` is lw x lh, rows top first).
std::vector<uint8_t> maskToFrame(const std::vector<uint8_t>& landscape, int lw, int lh);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

std::vector<uint8_t> encodeFormatA(const FramePicture& p);   // 16-bit ".bmp"
std::vector<uint8_t> encodeFormatB(const FramePicture& p);   // ".bmpa" with alpha plane
std::vector<uint8_t> encodeFormatC(int width, int height, const std::vector<uint8_t>& mask);
// The font strip: landscape coverage rows given top first, stored bottom row first.
std::vector<uint8_t> encodeFontStrip(int width, int height, const std::vector<uint8_t>& rowsTopFirst);
// Canonical 44-byte header, 16-bit mono PCM.
std::vector<uint8_t> encodeWave(const std::vector<int16_t>& samples, uint32_t rate);
// Ordinary 24-bit bottom-up BMP of 8-bit RGB rows given top first.
std::vector<uint8_t> encodeBmp24(int width, int height, const std::vector<uint8_t>& rgbTopFirst);

// Readers for the contact sheet; each gives an empty picture on a file it cannot read.
FramePicture decodeFormatA(const std::vector<uint8_t>& file);
FramePicture decodeFormatB(const std::vector<uint8_t>& file);

}  // namespace assetgen
