/*
 * Cuts the menu font's glyphs out of one coverage strip and draws them: load turns each glyph's
 * strip columns into a sideways block, drawText blits the blocks in one colour while a pen
 * advances by the fixed widths, and measure sums the same widths for centring. glyphIndex gives
 * the slot that the width table and the glyph array share.
 */
#include "screens/bitmap_font.h"

#include <cstring>
#include <new>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "platform/file_stream.h"
#include "platform/screen_geometry.h"

namespace {

// One width per character of kFontAlphabet, in its order; the 71 values add up to 682, which is
// kFontStripMinWidth.
constexpr uint16_t kGlyphWidths[kGlyphCount] = {
    13, 12, 11, 13, 12, 12, 11, 16, 8,  11, 13, 10, 16,  // A..M
    17, 11, 11, 14, 14, 10, 12, 14, 13, 17, 14, 11, 11,  // N..Z
    8,  9,  7,  9,  7,  12, 9,  9,  7,  9,  11, 6,  12,  // a..m
    9,  7,  10, 8,  7,  6,  6,  10, 9,  13, 10, 9,  9,   // n..z
    4,  4,  9,  8,  5,  7,  3,  7,  3,                   // . , ( ) ! space : - '
    8,  6,  8,  7,  8,  9,  8,  7,  8,  8,               // 0..9
};

}  // namespace

int32_t glyphIndex(char c) {
    // For '\0' strchr would find the alphabet's terminator and give 71, one past the last glyph.
    if (c == '\0') return -1;
    const char* found = std::strchr(kFontAlphabet, c);
    return found == nullptr ? -1 : static_cast<int32_t>(found - kFontAlphabet);
}

BitmapFont::BitmapFont() {
    for (uint32_t i = 0; i < kGlyphCount; ++i) glyphs[i].width = kGlyphWidths[i];
}

void BitmapFont::clear() {
    for (Glyph& g : glyphs) g.coverage.reset();
    height = 0;
}

bool BitmapFont::load(const std::string& fileName) {
    // Clearing first means every early return below leaves all glyphs blank and the height 0; load
    // reports true in every case.
    clear();
    FileStream stream;
    if (!stream.openRead(fileName, false)) return true;
    uint8_t header[4];
    if (stream.remaining < sizeof header || stream.read(header, sizeof header) != sizeof header) return true;
    // The header holds two little-endian 16-bit values, width then height; comparing their product
    // with remaining rejects a strip that the file cannot hold.
    const uint32_t stripWidth = loadLE16(header);
    const uint32_t stripHeight = loadLE16(header + 2);
    const uint64_t stripBytes = static_cast<uint64_t>(stripWidth) * stripHeight;
    if (stripBytes == 0 || stripBytes > stream.remaining) return true;

    const std::unique_ptr<uint8_t[]> strip(new (std::nothrow) uint8_t[stripBytes]);
    if (strip == nullptr || readBytes(stream, strip.get(), stripBytes) != stripBytes) return true;
    height = static_cast<uint16_t>(stripHeight);
    uint32_t x0 = 0;
    for (Glyph& g : glyphs) {
        // The value-initialised block starts all zero, so columns past the strip's edge stay
        // transparent; a failed allocation blanks just this glyph.
        g.coverage.reset(new (std::nothrow) uint8_t[static_cast<size_t>(g.width) * stripHeight]());
        if (g.coverage != nullptr) {
            // Stored row H - 1 - r is the glyph's row r; columns past the strip's edge stay transparent.
            for (uint32_t c = 0; c < g.width && x0 + c < stripWidth; ++c) {
                // Strip column x0 + c fills block row width - 1 - c: for a 13-wide glyph, column 0
                // lands at offset 12 * height.
                uint8_t* out = g.coverage.get() + static_cast<size_t>(g.width - 1 - c) * stripHeight;
                for (uint32_t r = 0; r < stripHeight; ++r)
                    out[r] = strip[static_cast<size_t>(stripHeight - 1 - r) * stripWidth + x0 + c];
            }
        }
        // x0 advances even for a blank glyph, so later glyphs keep their own strip columns.
        x0 += g.width;
    }
    return true;
}

void BitmapFont::drawText(Display& display, const char* text, int32_t X, int32_t Y, uint16_t colour) const {
    int32_t pen = 0;
    char last = '\0';
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const int32_t index = glyphIndex(text[i]);
        if (index < 0) continue;
        const Glyph& g = glyphs[index];
        // The pen moves before each glyph is drawn. For "fi", widths 12 and 7 put it at 12 and
        // then 19, less 2 after the f, so 17, while measure reports 19.
        pen += g.width;
        if (i > 0) {
            if (last == 'f' || last == 'i') pen -= 2;
            if (text[i] == 'f') pen -= 2;
        }
        // The blitter reads the position as unsigned 16-bit values, so a glyph that starts left of or
        // above the back buffer is dropped whole.
        if (g.coverage != nullptr)
            display.blits->blitMaskColour(display, Y, static_cast<uint16_t>(frameTopOfBox(X, pen)), height, g.width,
                                          g.coverage.get(), colour);
        last = text[i];
    }
}

int32_t BitmapFont::measure(const char* text) const {
    int32_t sum = 0;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const int32_t index = glyphIndex(text[i]);
        if (index >= 0) sum += glyphs[index].width;
    }
    return sum;
}
