// The one proportional font of the menus: 71 anti-aliased glyphs cut from a strip of coverage bytes
// and drawn in any colour in the landscape screen space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct Display;

// Every character the font can draw, in the order of the strip.
constexpr const char* kFontAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,()! :-'0123456789";
constexpr uint32_t kGlyphCount = 71;
// The strip must hold every glyph side by side: the widths add up to this many columns.
constexpr uint32_t kFontStripMinWidth = 682;

struct Glyph {
    uint16_t width = 0;
    // height bytes per row, width rows: row (width - 1 - c), column r is the landscape pixel (c, r), so
    // the block lies in the back buffer the way the glyph appears on the sideways screen. Its height
    // comes from the font file.
    std::unique_ptr<uint8_t[]> coverage;
};

struct BitmapFont {
    Glyph glyphs[kGlyphCount];
    uint16_t height = 0;

    // The widths are fixed by the program; only the coverage comes from the file.
    BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the strip file by bare name. A missing file, or one that holds fewer coverage bytes than its
    // header announces, leaves every glyph without coverage: text then takes its room but shows
    // nothing. Glyphs that lie beyond a strip narrower than kFontStripMinWidth are cut at its edge.
    bool load(const std::string& fileName);
    // Leaves every glyph without coverage and the height 0.
    void clear();

    // Top-left corner at landscape (X, Y). Characters outside the alphabet are skipped.
    void drawText(Display& display, const char* text, int32_t X, int32_t Y, uint16_t colour) const;
    // Sum of the glyph widths, without the narrowing that drawText applies after "f" and "i".
    int32_t measure(const char* text) const;
};

// The glyph index of a character, or -1 when the font has no glyph for it.
int32_t glyphIndex(char c);
