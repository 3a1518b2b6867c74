// The game's font: 71 glyphs at the fixed widths the game expects, side by side in one strip.
//
// The game sets each glyph at the end of the previous one, two columns earlier after "f" and "i" and two
// columns earlier for an "f" itself. Each glyph is therefore drawn to fill the part of its cell that no
// neighbour covers, one blank column on the left, so that every pair of letters is one column apart
// whatever the cells' widths; a glyph is never centred in a cell much wider than its ink.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/text_render.h"

namespace assetgen {

const char kFontAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,()! :-'0123456789";
const int kFontWidths[71] = {13, 12, 11, 13, 12, 12, 11, 16, 8,  11, 13, 10, 16, 17, 11, 11, 14, 14,
                         10, 12, 14, 13, 17, 14, 11, 11, 8,  9,  7,  9,  7,  12, 9,  9,  7,  9,
                         11, 6,  12, 9,  7,  10, 8,  7,  6,  6,  10, 9,  13, 10, 9,  9,  4,  4,
                         9,  8,  5,  7,  3,  7,  3,  8,  6,  8,  7,  8,  9,  8,  7,  8,  8};

namespace {

const int kHeight = 18;

// Sizes in pixels; digits a little smaller, as their cells are narrower than the letters'.
const float kLetterSize = 14.0f;
const float kDigitSize = 13.0f;
// The widest a letter is stretched; a wider cell keeps its spare columns.
const float kMostStretch = 1.6f;
// Vertical stems of DejaVu Sans Bold, as a share of the size.
const float kStemShare = 0.174f;

struct Placement {
    TextInk ink;
    int left = 0;  // first column of the ink inside the cell
};

// The columns of a cell that the glyph may ink: the game draws the next glyph two columns earlier after
// "f" and "i", and an "f" two columns into the glyph before it.
void freeColumns(char ch, int width, int& first, int& end) {
    first = ch == 'f' ? 2 : 0;
    end = width - (ch == 'f' || ch == 'i' ? 2 : 0);
}

Placement placeGlyph(char ch, int width) {
    const float size = ch >= '0' && ch <= '9' ? kDigitSize : kLetterSize;
    // A bare stem would stand alone in its wide cell: these take the serifs and tails of the monospaced face.
    const bool serifed = std::strchr("IJjl", ch) != nullptr;
    const std::string font = fontFile(serifed ? "DejaVuSansMono-Bold.ttf" : "DejaVuSans-Bold.ttf");
    const std::string text(1, ch);
    int first = 0, end = 0;
    freeColumns(ch, width, first, end);
    const int room = std::max(1, end - first - 1);

    const float stem = kStemShare * size;
    auto set = [&](float xScale) { return setGlyph(font, size, ch, xScale, stem * (1.0f - xScale)); };
    Placement p;
    p.ink = set(1.0f);
    if (p.ink.mask.width == 0) return p;
    // From the scale that would bring the ink to the room, within what still reads as the same letter,
    // step down until the hinted ink really fits.
    float xScale = std::clamp(static_cast<float>(room) / p.ink.mask.width + 0.2f, 0.4f, kMostStretch);
    p.ink = set(xScale);
    while (p.ink.mask.width > room && xScale > 0.4f) {
        xScale -= 0.01f;
        p.ink = set(xScale);
    }
    // A glyph that cannot grow to its room keeps the spare columns on both sides; marks that close a
    // word and the "j" (whose tail reaches back) keep them on their right, an opening bracket all but
    // one on its left.
    const int spare = room - p.ink.mask.width;
    const int before = ch == '(' ? std::max(0, spare - 1) : std::strchr(".,!:'j", ch) != nullptr ? 0 : spare / 2;
    p.left = first + 1 + before;
    return p;
}

}  // namespace

bool makeFontStrip(const std::string& folder) {
    int stripWidth = 0;
    for (int w : kFontWidths) stripWidth += w;

    Placement glyphs[71];
    int above = 0, below = 0;
    for (int i = 0; i < 71; ++i) {
        glyphs[i] = placeGlyph(kFontAlphabet[i], kFontWidths[i]);
        above = std::max(above, glyphs[i].ink.baseline);
        below = std::max(below, glyphs[i].ink.mask.height - glyphs[i].ink.baseline);
    }
    if (above + below > kHeight) {
        std::fprintf(stderr, "assetgen: font glyphs need %d rows, more than %d\n", above + below, kHeight);
        return false;
    }
    const int baseline = (kHeight - (above + below)) / 2 + above;

    std::vector<uint8_t> rows(static_cast<size_t>(stripWidth) * kHeight, 0);
    int x0 = 0;
    for (int i = 0; i < 71; ++i) {
        const Mask& m = glyphs[i].ink.mask;
        const int left = x0 + glyphs[i].left;
        const int top = baseline - glyphs[i].ink.baseline;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const int sx = left + x, sy = top + y;
                if (sx < x0 || sx >= x0 + kFontWidths[i] || sy < 0 || sy >= kHeight) continue;
                rows[static_cast<size_t>(sy) * stripWidth + sx] =
                    static_cast<uint8_t>(std::lround(std::clamp(m.at(x, y), 0.0f, 1.0f) * 255.0f));
            }
        x0 += kFontWidths[i];
    }
    return saveAsset(folder, "base_font_mask.bmp", encodeFontStrip(stripWidth, kHeight, rows));
}

}  // namespace assetgen
