// The game's font: 71 glyphs at the fixed widths the game expects, side by side in one strip.
#include <algorithm>
#include <cmath>
#include <cstdio>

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

const float kPixelSize = 14.0f;
const int kHeight = 18;

}  // namespace

bool makeFontStrip(const std::string& folder) {
    const std::string font = fontFile("DejaVuSans-Bold.ttf");
    int stripWidth = 0;
    for (int w : kFontWidths) stripWidth += w;

    // Every glyph that would touch its neighbours is narrowed until it leaves a column free.
    TextInk inks[71];
    int above = 0, below = 0;
    for (int i = 0; i < 71; ++i) {
        const std::string ch(1, kFontAlphabet[i]);
        const int room = std::max(1, kFontWidths[i] - 1);
        float xScale = 1.0f;
        inks[i] = setText(font, kPixelSize, ch);
        while (inks[i].mask.width > room && xScale > 0.5f) {
            xScale -= 0.02f;
            inks[i] = setText(font, kPixelSize, ch, 0, xScale);
        }
        // Letters in cells much wider than themselves are widened a little, so that a word does not
        // fall apart around them.
        while (inks[i].mask.width > 0 && inks[i].mask.width < kFontWidths[i] - 4 && xScale < 1.2f) {
            const TextInk wider = setText(font, kPixelSize, ch, 0, xScale + 0.02f);
            if (wider.mask.width > kFontWidths[i] - 3) break;
            xScale += 0.02f;
            inks[i] = wider;
        }
        above = std::max(above, inks[i].baseline);
        below = std::max(below, inks[i].mask.height - inks[i].baseline);
    }
    if (above + below > kHeight) {
        std::fprintf(stderr, "assetgen: font glyphs need %d rows, more than %d\n", above + below, kHeight);
        return false;
    }
    const int baseline = (kHeight - (above + below)) / 2 + above;

    std::vector<uint8_t> rows(static_cast<size_t>(stripWidth) * kHeight, 0);
    int x0 = 0;
    for (int i = 0; i < 71; ++i) {
        const Mask& m = inks[i].mask;
        const int left = x0 + (kFontWidths[i] - m.width) / 2;
        const int top = baseline - inks[i].baseline;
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
