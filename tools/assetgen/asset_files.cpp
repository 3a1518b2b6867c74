/*
 * Turns drawn canvases into the game's 16-bit pictures and packs those, byte masks, the font
 * strip, mono sound and 24-bit pictures into little-endian byte files, and reads the two 16-bit
 * bitmap kinds back. A canvas is first rotated into frame storage by toFrame, with its colour
 * blended over a matte or kept beside an alpha plane. The result then goes to encodeFormatA or
 * encodeFormatB, which share one 66-byte header writer. decodeFormatA and decodeFormatB undo those
 * encoders using only the offset, width and height fields. No state is shared between calls.
 */
#include "tools/assetgen/asset_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace assetgen {

namespace {

// Writes the low byte first and keeps only the low 16 bits of v, since each cast truncates.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Little-endian readers with no bounds check: callers must know that at + 1 (or at + 3) lies
// inside f.
uint32_t get16(const std::vector<uint8_t>& f, size_t at) { return f[at] | (f[at + 1] << 8); }
uint32_t get32(const std::vector<uint8_t>& f, size_t at) { return get16(f, at) | (get16(f, at + 2) << 16); }

// File header, information header and the three 5:6:5 channel masks: pixels start at byte 66.
constexpr uint32_t kBitfieldPixelOffset = 66;

// 14 bytes of file header, 40 of information header and 12 of channel masks add up to 66, the
// offset written below. The encoders rely on that total when they size the file.
void putBitfieldHeaders(std::vector<uint8_t>& out, int width, int height, uint32_t fileSize,
                        uint32_t imageSize) {
    out.push_back('B');
    out.push_back('M');
    put32(out, fileSize);
    put32(out, 0);
    put32(out, kBitfieldPixelOffset);
    // Size of the information header, which fixes where the width field (byte 18) and height field
    // (byte 22) sit.
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, 16);
    put32(out, 3);  // bit fields
    put32(out, imageSize);
    // Horizontal and vertical resolution fields, per metre.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Red in the top five bits, green in the middle six, blue in the low five, matching toRgb565.
    put32(out, 0xF800);
    put32(out, 0x07E0);
    put32(out, 0x001F);
}

// Landscape pixel (lx, ly) of a frame picture position (column x, row y).
template <typename F>
FramePicture toFrame(const Canvas& c, F pixelOf) {
    // Frame pixel (x, y) reads landscape (c.width - 1 - y, x). A 320 x 240 canvas therefore gives
    // a 240 x 320 frame whose pixel (0, 0) is landscape (319, 0).
    FramePicture p;
    p.width = c.height;
    p.height = c.width;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<size_t>(y) * p.width + x] = pixelOf(c.width - 1 - y, x);
    return p;
}

// Keyed pictures treat 0 as transparent, also after a 4:4:4 display keeps only the top four bits of
// each channel: a painted pixel must keep one of those bits, or it would vanish there.
uint16_t keepVisible(uint16_t v) {
    // The three masks are the top four bits of red, green and blue. 0x0821 (each channel at 1)
    // matches none of them and is replaced, while 0x1082 keeps one top bit in every channel.
    const bool survives444 = (v & 0xF000) != 0 || (v & 0x0780) != 0 || (v & 0x001E) != 0;
    return survives444 ? v : 0x1082;  // the darkest grey that shows on both kinds of display
}

}  // namespace

uint16_t toRgb565(Rgb c) {
    // Scales 0..255 to 0..levels with rounding, so 128 with 31 levels gives lround(15.56) = 16.
    // Out-of-range inputs are clamped first.
    auto q = [](float v, int levels) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f) * levels / 255.0f));
    };
    return static_cast<uint16_t>(q(c.r, 31) << 11 | q(c.g, 63) << 5 | q(c.b, 31));
}

FramePicture keyedPicture(const Canvas& c, Rgb matte) {
    return toFrame(c, [&](int lx, int ly) -> uint16_t {
        const size_t i = c.index(lx, ly);
        // Coverage under half an 8-bit step counts as uncovered. Every other pixel passes through
        // keepVisible, so it can never come out as the transparent 0.
        if (c.a[i] < 0.5f / 255.0f) return 0;
        // The canvas colour is added without scaling by alpha, with the matte filling the
        // uncovered share k. Half coverage takes half the matte on top of the stored colour.
        const float k = 1.0f - c.a[i];
        const uint16_t v = toRgb565(Rgb{c.r[i] * 255 + matte.r * k, c.g[i] * 255 + matte.g * k,
                                        c.b[i] * 255 + matte.b * k});
        return keepVisible(v);
    });
}

FramePicture opaquePicture(const Canvas& c, Rgb matte) {
    return toFrame(c, [&](int lx, int ly) -> uint16_t {
        const size_t i = c.index(lx, ly);
        // With no transparency test, an uncovered pixel becomes the matte colour, and pure black
        // becomes 0x1082 through keepVisible.
        const float k = 1.0f - c.a[i];
        const uint16_t v = toRgb565(Rgb{c.r[i] * 255 + matte.r * k, c.g[i] * 255 + matte.g * k,
                                        c.b[i] * 255 + matte.b * k});
        return keepVisible(v);
    });
}

FramePicture alphaPicture(const Canvas& c) {
    FramePicture p = toFrame(c, [&](int lx, int ly) -> uint16_t {
        const size_t i = c.index(lx, ly);
        // A pixel whose alpha rounds to 0 stores colour 0. Others store the straight colour, with
        // coverage kept only in the alpha plane.
        if (std::lround(c.a[i] * 255.0f) == 0) return 0;
        return toRgb565(c.colourAt(lx, ly));
    });
    // The alpha plane uses the same rotation as toFrame, so p.alpha[i] belongs to p.pixels[i].
    p.alpha.resize(p.pixels.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.alpha[static_cast<size_t>(y) * p.width + x] =
                static_cast<uint8_t>(std::lround(std::clamp(c.alphaAt(c.width - 1 - y, x), 0.0f, 1.0f) * 255.0f));
    return p;
}

// Same rotation as toFrame for byte masks. With lw = 4 and lh = 2 the frame is 2 x 4, and its (0,
// 0) comes from land[3], the top row's last byte.
std::vector<uint8_t> maskToFrame(const std::vector<uint8_t>& land, int lw, int lh) {
    std::vector<uint8_t> out(land.size());
    const int fw = lh, fh = lw;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            out[static_cast<size_t>(y) * fw + x] = land[static_cast<size_t>(x) * lw + (lw - 1 - y)];
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // False if the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> encodeFormatA(const FramePicture& p) {
    // Rows are padded to four bytes: width 5 gives 10 bytes plus 2.
    const uint32_t rowBytes = 2u * p.width + ((p.width & 1) ? 2u : 0u);
    const uint32_t imageSize = rowBytes * p.height;
    std::vector<uint8_t> out;
    putBitfieldHeaders(out, p.width, p.height, kBitfieldPixelOffset + imageSize, imageSize);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) put16(out, p.pixels[static_cast<size_t>(y) * p.width + x]);
        if (p.width & 1) put16(out, 0);
    }
    return out;
}

std::vector<uint8_t> encodeFormatB(const FramePicture& p) {
    const uint32_t n = static_cast<uint32_t>(p.width) * p.height;
    // Pads so the alpha plane starts on a four-byte boundary. A 2 x 1 picture ends its colour at
    // 70, gets 2 bytes and has alpha at 72, while 3 x 3 ends at 84 and needs none.
    const uint32_t pad = (kBitfieldPixelOffset + 2 * n) % 4 != 0 ? 2 : 0;
    std::vector<uint8_t> out;
    // The file size counts colour, padding and the n alpha bytes, but the image size field counts
    // only the colour bytes.
    putBitfieldHeaders(out, p.width, p.height, kBitfieldPixelOffset + 2 * n + pad + n, 2 * n);
    for (uint16_t v : p.pixels) put16(out, v);
    if (pad) put16(out, 0);
    out.insert(out.end(), p.alpha.begin(), p.alpha.end());
    return out;
}

// Two 16-bit sizes followed by the mask bytes as given, with no padding.
std::vector<uint8_t> encodeFormatC(int width, int height, const std::vector<uint8_t>& mask) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

std::vector<uint8_t> encodeFontStrip(int width, int height, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    // Copies rows in reverse, so rows must hold width * height bytes.
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), rows.begin() + static_cast<long>(y) * width,
                   rows.begin() + static_cast<long>(y + 1) * width);
    return out;
}

std::vector<uint8_t> encodeWave(const std::vector<int16_t>& samples, uint32_t rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    for (char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt chunk (24) and the
    // data header (8), plus the samples.
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    put32(out, 16);
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // block alignment
    put16(out, 16);        // bits per sample
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    put32(out, dataBytes);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<uint8_t> encodeBmp24(int width, int height, const std::vector<uint8_t>& rgb) {
    // Rounds up to four bytes: width 5 gives 15 + 3 = 18, masked down to 16.
    const uint32_t rowBytes = (3u * width + 3u) & ~3u;
    const uint32_t imageSize = rowBytes * height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Bottom row first, with each pixel's bytes reversed to blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (uint32_t i = 3u * width; i < rowBytes; ++i) out.push_back(0);
    }
    return out;
}

FramePicture decodeFormatA(const std::vector<uint8_t>& f) {
    FramePicture p;
    if (f.size() < 54) return p;
    const uint32_t offset = get32(f, 10);
    // Reads only the low 16 bits of the 32-bit width and height fields.
    const int w = static_cast<int>(get16(f, 18)), h = static_cast<int>(get16(f, 22));
    const size_t rowBytes = 2u * w + ((w & 1) ? 2u : 0u);
    // Gives an empty picture on a short file or when the rows would run past its end.
    if (offset < 54 || offset + rowBytes * h > f.size()) return p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(get16(f, offset + y * rowBytes + 2 * x));
    return p;
}

FramePicture decodeFormatB(const std::vector<uint8_t>& f) {
    FramePicture p;
    if (f.size() < 54) return p;
    const uint32_t offset = get32(f, 10);
    const int w = static_cast<int>(get16(f, 18)), h = static_cast<int>(get16(f, 22));
    const size_t n = static_cast<size_t>(w) * h;
    // Repeats encodeFormatB's padding rule, but from the offset stored in the file rather than 66.
    const size_t alphaAt = offset + 2 * n + ((offset + 2 * n) % 4 != 0 ? 2 : 0);
    // Testing the end of the alpha plane also covers the colour rows before it.
    if (offset < 54 || alphaAt + n > f.size()) return p;
    p.width = w;
    p.height = h;
    p.pixels.resize(n);
    p.alpha.assign(f.begin() + static_cast<long>(alphaAt), f.begin() + static_cast<long>(alphaAt + n));
    for (size_t i = 0; i < n; ++i) p.pixels[i] = static_cast<uint16_t>(get16(f, offset + 2 * i));
    return p;
}

}  // namespace assetgen
