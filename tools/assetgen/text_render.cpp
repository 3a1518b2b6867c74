/*
 * Sets text with FreeType into anti-aliased coverage masks for the asset generator. library()
 * starts FreeType once, and face() keeps one open face per font path for the whole process.
 * Because faces are shared, each setter first sets its own char size and x-scale transform before
 * loading glyphs. setText walks the string with a 26.6 pen, applies kerning and tracking, copies
 * each glyph bitmap, and then merges them into one mask cut tight to the ink. setGlyph renders a
 * single outline glyph widened horizontally. setTextToFit calls setText at growing sizes until the
 * text no longer fits.
 */
#include "tools/assetgen/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {

namespace {

// The lambda runs only on the first call. A start failure ends the process with exit code 1, and
// the library is kept for the process lifetime.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            std::fprintf(stderr, "assetgen: FreeType did not start\n");
            std::exit(1);
        }
        return l;
    }();
    return lib;
}

FT_Face face(const std::string& file) {
    // Keyed by the path string exactly as passed. Faces are never closed, and size and transform
    // set by one call stay on the face until the next call sets them.
    static std::map<std::string, FT_Face> faces;
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    FT_Face f = nullptr;
    if (FT_New_Face(library(), file.c_str(), 0, &f) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", file.c_str());
        std::exit(1);
    }
    faces[file] = f;
    return f;
}

// One rendered glyph. x is its left column relative to the pen origin, and bits holds w*h coverage
// bytes row by row with the bitmap's row padding removed.
struct Placed {
    int x, y, w, h;  // y is the top row relative to the baseline (negative above it)
    std::vector<uint8_t> bits;
};

}  // namespace

// Only prefixes a fixed directory; whether the file exists is found out later, when face() opens
// it.
std::string fontFile(const std::string& name) { return "/usr/share/fonts/truetype/dejavu/" + name; }

TextInk setText(const std::string& font, float pixelSize, const std::string& text, int tracking,
                float xScale) {
    FT_Face f = face(font);
    // The size is in 26.6 at 72 dpi, so points equal pixels: pixelSize 12.5 gives 800.
    FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(pixelSize * 64.0f), 72, 72);
    // FT_Fixed is 16.16, so xScale 0.8 gives 52428. The y scale stays 0x10000, which is 1.0.
    FT_Matrix scale{static_cast<FT_Fixed>(xScale * 65536.0f), 0, 0, 0x10000};
    FT_Set_Transform(f, &scale, nullptr);
    std::vector<Placed> placed;
    long pen = 0;  // 26.6
    FT_UInt previous = 0;
    for (char ch : text) {
        // Each byte is looked up as its own character code. A character the font lacks gets index
        // 0.
        const FT_UInt index = FT_Get_Char_Index(f, static_cast<unsigned char>(ch));
        // No kerning before the first glyph or next to a missing glyph, since either index is then
        // 0.
        if (previous && index && FT_HAS_KERNING(f)) {
            FT_Vector k;
            FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &k);
            pen += k.x;
        }
        // A glyph that fails to load adds no ink and no advance, and it does not become
        // `previous`.
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        // (pen + 32) >> 6 rounds the 26.6 pen to the nearest pixel: a pen of 200 (3.125 px) gives
        // 232 >> 6 = 3. y is -bitmap_top, so rows above the baseline are negative.
        Placed p{static_cast<int>((pen + 32) >> 6) + g->bitmap_left, -g->bitmap_top,
                 static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows), {}};
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) p.bits.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
        placed.push_back(std::move(p));
        // Tracking is in whole pixels, so it is scaled to 26.6 before being added to the glyph's
        // advance.
        pen += g->advance.x + tracking * 64;
        previous = index;
    }
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const Placed& p : placed) {
        // Glyphs without ink, such as a space, do not widen the box, though their advance was
        // still counted.
        if (p.w == 0 || p.h == 0) continue;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + p.w);
        y1 = std::max(y1, p.y + p.h);
    }
    TextInk ink;
    // With no inked glyph x0 stays INT_MAX, which is above x1, so an empty TextInk is returned.
    if (x0 > x1) return ink;
    ink.mask = Mask(x1 - x0, y1 - y0);
    // A tallest glyph top at -9 gives y0 = -9 and a baseline on row 9.
    ink.baseline = -y0;
    ink.left = -x0;
    for (const Placed& p : placed)
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                float& c = ink.mask.ref(p.x - x0 + x, p.y - y0 + y);
                // Where neighbouring glyphs overlap their coverage adds up, capped at 1.
                c = std::min(1.0f, c + p.bits[static_cast<size_t>(y) * p.w + x] / 255.0f);
            }
    return ink;
}

TextInk setGlyph(const std::string& font, float pixelSize, char ch, float xScale, float stemChange) {
    FT_Face f = face(font);
    FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(pixelSize * 64.0f), 72, 72);
    FT_Matrix scale{static_cast<FT_Fixed>(xScale * 65536.0f), 0, 0, 0x10000};
    FT_Set_Transform(f, &scale, nullptr);
    TextInk ink;
    const FT_UInt index = FT_Get_Char_Index(f, static_cast<unsigned char>(ch));
    // NO_BITMAP keeps the outline unrendered so it can be widened and moved before rendering.
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return ink;
    const FT_GlyphSlot g = f->glyph;
    // Bitmap-only glyphs and empty outlines, such as a space, give an empty TextInk.
    if (g->format != FT_GLYPH_FORMAT_OUTLINE || g->outline.n_points == 0) return ink;
    // Only the x strength is set, so vertical stems widen by stemChange pixels while heights stay
    // the same: 0.5 becomes 32 in 26.6.
    FT_Outline_EmboldenXY(&g->outline, static_cast<FT_Pos>(std::lround(stemChange * 64.0f)), 0);
    // The left edge on a pixel boundary keeps the first stem sharp rather than smeared over two columns.
    FT_BBox box;
    FT_Outline_Get_CBox(&g->outline, &box);
    // xMin & 63 is the fractional part of the left edge in 26.6. An xMin of 100 moves left by 36,
    // to 64, exactly one pixel.
    FT_Outline_Translate(&g->outline, -(box.xMin & 63), 0);
    if (FT_Render_Glyph(g, FT_RENDER_MODE_LIGHT) != 0 || g->bitmap.width == 0 || g->bitmap.rows == 0) return ink;
    ink.mask = Mask(static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows));
    ink.baseline = g->bitmap_top;
    ink.left = -g->bitmap_left;
    for (int y = 0; y < ink.mask.height; ++y)
        for (int x = 0; x < ink.mask.width; ++x) ink.mask.ref(x, y) = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
    return ink;
}

TextInk setTextToFit(const std::string& font, const std::string& text, int maxWidth, int maxHeight,
                     int tracking) {
    TextInk best;
    // Quarters 16 to 400 cover 4 to 100 pixels. The loop stops at the first size that overflows
    // and keeps the size before it. If 4 px already overflows, an empty TextInk is returned.
    for (int quarter = 16; quarter <= 400; ++quarter) {
        TextInk ink = setText(font, quarter / 4.0f, text, tracking);
        if (ink.mask.width > maxWidth || ink.mask.height > maxHeight) break;
        best = std::move(ink);
    }
    return best;
}

}  // namespace assetgen
