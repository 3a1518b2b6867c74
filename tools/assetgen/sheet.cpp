/*
 * Draws game assets onto an 8-bit RGB contact sheet and writes it as a PNG through libpng's
 * simplified API. Frame pictures are stored portrait and turned to landscape by drawUpright; the
 * font strip is stored bottom row first and flipped on loading, and drawText applies the game's
 * spacing rule to it; presets are read from 24-bit BMPs. All drawing goes through Sheet::blend,
 * which clips to the sheet and enlarges each pixel by scale.
 */
#include "tools/assetgen/sheet.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "tools/assetgen/text_render.h"

namespace assetgen {

void label(Sheet& s, int x, int y, const std::string& text, Rgb colour) {
    const TextInk ink = setText(fontFile("DejaVuSans.ttf"), 11, text);
    for (int j = 0; j < ink.mask.height; ++j)
        for (int i = 0; i < ink.mask.width; ++i) s.blend(x + i, y + j, colour, ink.mask.at(i, j));
}

// Source pixel (x, y) goes to (X + height - 1 - y, Y + x): source rows become columns from right
// to left, e.g. in a 3-row picture row 0 lands on column X + 2. Keyed skips value 0; Alpha uses
// the alpha byte / 255.
void drawUpright(Sheet& s, const FramePicture& p, int X, int Y, Mode mode, int scale) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = static_cast<size_t>(y) * p.width + x;
            const int lx = X + p.height - 1 - y, ly = Y + x;
            const uint16_t v = p.pixels[i];
            if (mode == Mode::Keyed && v == 0) continue;
            const float a = mode == Mode::Alpha ? p.alpha[i] / 255.0f : 1.0f;
            if (a > 0) s.blend(lx, ly, fromRgb565(v), a, scale);
        }
}

// Names containing ".bmpa" use decodeFormatB; every other name uses decodeFormatA.
FramePicture load(const std::string& folder, const std::string& name) {
    const std::vector<uint8_t> f = readFile(folder + "/" + name);
    return name.find(".bmpa") != std::string::npos ? decodeFormatB(f) : decodeFormatA(f);
}

// A 4-byte header of little-endian width and height, then one byte per pixel; a file too short for
// either gives an empty ShapeBytes of size 0.
ShapeBytes loadMask(const std::string& folder, const std::string& name) {
    const std::vector<uint8_t> f = readFile(folder + "/" + name);
    ShapeBytes m;
    if (f.size() < 4) return m;
    m.width = f[0] | f[1] << 8;
    m.height = f[2] | f[3] << 8;
    if (f.size() < 4 + static_cast<size_t>(m.width) * m.height) return ShapeBytes{};
    m.mask.assign(f.begin() + 4, f.begin() + 4 + static_cast<long>(m.width) * m.height);
    return m;
}

// The strip is stored bottom row first, so row r is copied from stored row height - 1 - r. The 71
// glyphs sit side by side, and each start is the running sum of the widths before it.
Font loadFont(const std::string& folder) {
    Font font;
    const std::vector<uint8_t> f = readFile(folder + "/base_font_mask.bmp");
    if (f.size() < 4) return font;
    font.width = f[0] | f[1] << 8;
    font.height = f[2] | f[3] << 8;
    if (f.size() < 4 + static_cast<size_t>(font.width) * font.height) return Font{};
    font.rowsTop.resize(static_cast<size_t>(font.width) * font.height);
    for (int r = 0; r < font.height; ++r)
        std::memcpy(&font.rowsTop[static_cast<size_t>(r) * font.width],
                    &f[4 + static_cast<size_t>(font.height - 1 - r) * font.width], font.width);
    int x = 0;
    for (int i = 0; i < 71; ++i) {
        font.start[i] = x;
        font.widths[i] = kFontWidths[i];
        x += kFontWidths[i];
    }
    return font;
}

// The pen advances by the glyph's width before drawing, and left is the glyph's left edge. After
// the first glyph the pen moves back 2 when the previous character is "f" or "i", and 2 more when
// this one is "f". Characters not in the alphabet are skipped without advancing or changing last;
// ch == 0 is excluded because strchr matches the terminator.
void drawText(Sheet& s, const Font& font, const std::string& text, int X, int Y, Rgb colour, int scale) {
    if (font.width == 0) return;
    int pen = 0;
    char last = 0;
    bool first = true;
    for (char ch : text) {
        const char* at = std::strchr(kFontAlphabet, ch);
        if (!at || ch == 0) continue;
        const int g = static_cast<int>(at - kFontAlphabet);
        pen += font.widths[g];
        if (!first) {
            if (last == 'f' || last == 'i') pen -= 2;
            if (ch == 'f') pen -= 2;
        }
        const int left = X + pen - font.widths[g];
        for (int r = 0; r < font.height; ++r)
            for (int c = 0; c < font.widths[g]; ++c) {
                const uint8_t cover = font.rowsTop[static_cast<size_t>(r) * font.width + font.start[g] + c];
                if (cover) s.blend(left + c, Y + r, colour, cover / 255.0f, scale);
            }
        last = ch;
        first = false;
    }
}

// A plain sum of glyph widths, without drawText's 2-pixel tightening around "f" and "i".
int measure(const std::string& text) {
    int w = 0;
    for (char ch : text) {
        const char* at = std::strchr(kFontAlphabet, ch);
        if (at && ch) w += kFontWidths[at - kFontAlphabet];
    }
    return w;
}

// Width and height come from offsets 18 and 22; rows are padded to 4 bytes, e.g. w = 321 gives 963
// bytes rounded to 964. Pixels start at 54, bottom row first, in BGR order. If the data is too
// short an empty picture is returned, but w and h may already have been set.
FramePicture presetLandscape(const std::string& folder, const std::string& name, int& w, int& h) {
    const std::vector<uint8_t> f = readFile(folder + "/" + name);
    FramePicture p;
    if (f.size() < 54) return p;
    w = f[18] | f[19] << 8;
    h = f[22] | f[23] << 8;
    const size_t row = (3u * w + 3u) & ~3u;
    if (54 + row * h > f.size()) return p;
    // Stored as a plain picture: width w, height h, top row first (the sheet draws it unturned).
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* q = &f[54 + (h - 1 - y) * row + 3 * x];
            p.pixels[static_cast<size_t>(y) * w + x] = toRgb565(rgb(q[2], q[1], q[0]));
        }
    return p;
}

void drawPlain(Sheet& s, const FramePicture& p, int X, int Y) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) s.blend(X + x, Y + y, fromRgb565(p.pixels[static_cast<size_t>(y) * p.width + x]), 1.0f);
}

// The smaller ratio keeps all 100 x 74 samples inside; for 320 x 240 the step is 3.2, the last
// sample is at (316, 233), and rows past about 237 are cut. darken scales each channel.
void drawThumb(Sheet& s, const FramePicture& p, int X, int Y, float darken) {
    const float step = std::min(float(p.width) / 100.0f, float(p.height) / 74.0f);
    for (int j = 0; j < 74; ++j)
        for (int i = 0; i < 100; ++i) {
            Rgb c = fromRgb565(p.pixels[static_cast<size_t>(int(j * step)) * p.width + int(i * step)]);
            s.blend(X + i, Y + j, Rgb{c.r * darken, c.g * darken, c.b * darken}, 1.0f);
        }
}

// Row stride 0 tells libpng the rows are packed, width * 3 bytes each; a nonzero result means
// success.
bool writePng(const std::string& path, const Sheet& s) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s.width);
    image.height = static_cast<png_uint_32>(s.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, s.rgb.data(), 0, nullptr) != 0;
}

}  // namespace assetgen
