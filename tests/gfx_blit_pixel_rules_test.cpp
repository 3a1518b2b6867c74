// The seven blit kinds pixel by pixel: their rules on both pixel formats, clipping at every edge, the
// source corner, and the generic table agreeing with the standard one on a rotated layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "blit_fixtures.h"
#include "gfx/blit_table.h"

namespace {

using namespace fixtures;

// One pixel of each kind drawn over one destination value.
enum class Kind { Opaque, Keyed, Alpha, Shifted, Threshold, MaskColour, Scaled };

struct PixelCase {
    const char* what;
    bool format444;
    Kind kind;
    uint16_t destination;
    uint16_t source;     // source pixel, or the colour of blitMaskColour
    uint8_t alpha;       // alpha or mask byte
    uint32_t parameter;  // shift, threshold or scale factor
    uint16_t expected;
};

const PixelCase kPixelCases[] = {
    {"alpha 128 white over black", false, Kind::Alpha, 0x0000, 0xFFFF, 128, 0, 0x7BEF},
    {"alpha 128 black over white", false, Kind::Alpha, 0xFFFF, 0x0000, 128, 0, 0x7BEF},
    {"alpha 128 blue over red", false, Kind::Alpha, 0xF800, 0x001F, 128, 0, 0x780F},
    {"alpha 255 white over black", false, Kind::Alpha, 0x0000, 0xFFFF, 255, 0, 0xF7DE},
    {"alpha 255 white over grey", false, Kind::Alpha, 0x8410, 0xFFFF, 255, 0, 0xF7DE},
    {"alpha 0 leaves the pixel", false, Kind::Alpha, 0x1234, 0xFFFF, 0, 0, 0x1234},
    {"threshold: alpha above is full strength", false, Kind::Threshold, 0x0000, 0xFFFF, 101, 100, 0xF7DE},
    {"threshold: alpha at it darkens one step", false, Kind::Threshold, 0xFFFF, 0x0000, 100, 100, 0xF7DE},
    {"threshold: alpha 1 darkens one step", false, Kind::Threshold, 0xFFFF, 0x1234, 1, 100, 0xF7DE},
    {"threshold: alpha 0 untouched", false, Kind::Threshold, 0xFFFF, 0x0000, 0, 100, 0xFFFF},
    {"shift 1 of alpha 255 is factor 127", false, Kind::Shifted, 0x0000, 0xFFFF, 255, 1, 0x7BEF},
    {"shift 1 of alpha 1 is factor 0", false, Kind::Shifted, 0xFFFF, 0x0000, 1, 1, 0xF7DE},
    {"shift 32 is factor 0", false, Kind::Shifted, 0xFFFF, 0x0000, 255, 32, 0xF7DE},
    {"scaled by 64", false, Kind::Scaled, 0x1234, 0xFFFF, 0, 64, 0x39E7},
    {"scaled by 0", false, Kind::Scaled, 0x1234, 0xFFFF, 0, 0, 0x0000},
    {"scaled by 256", false, Kind::Scaled, 0x1234, 0xF81F, 0, 256, 0xF81F},
    {"keyed 0 is transparent", false, Kind::Keyed, 0x1234, 0x0000, 0, 0, 0x1234},
    {"keyed 1 is drawn", false, Kind::Keyed, 0x1234, 0x0001, 0, 0, 0x0001},
    {"opaque copies", false, Kind::Opaque, 0x1234, 0x0000, 0, 0, 0x0000},
    {"mask colour 255", false, Kind::MaskColour, 0x0000, 0xFFFF, 255, 0, 0xF7DE},
    {"mask colour 0 untouched", false, Kind::MaskColour, 0x4321, 0xFFFF, 0, 0, 0x4321},
    // 4:4:4: channels 0x0F00, 0x00F0, 0x000F.
    {"444 alpha 128 white over black", true, Kind::Alpha, 0x0000, 0x0FFF, 128, 0, 0x0777},
    {"444 alpha 255 white over black", true, Kind::Alpha, 0x0000, 0x0FFF, 255, 0, 0x0EEE},
    {"444 threshold below darkens one step", true, Kind::Threshold, 0x0FFF, 0x0000, 50, 100, 0x0EEE},
    {"444 scaled by 64", true, Kind::Scaled, 0x0000, 0x0FFF, 0, 64, 0x0333},
    {"444 alpha 128 red over blue", true, Kind::Alpha, 0x000F, 0x0F00, 128, 0, 0x0707},
    // The 5:6:5 colour is converted first: 0xF800 becomes 0x0F00.
    {"444 mask colour converts the colour", true, Kind::MaskColour, 0x0000, 0xF800, 255, 0, 0x0E00},
};

// Draws the case as a 1 x 1 picture at (x, y), with stride 1 and source corner (0, 0). MaskColour
// has no source array: the alpha byte is its mask and `source` is its colour. Threshold passes 255
// as the strength used above the threshold.
void drawOne(Screen& s, const PixelCase& c, int32_t x, int32_t y) {
    const uint16_t src[1] = {c.source};
    const uint8_t a[1] = {c.alpha};
    const BlitTable& t = s.blits();
    switch (c.kind) {
        case Kind::Opaque: t.blitOpaque(s.display, x, y, 1, 1, 1, 0, 0, src); break;
        case Kind::Keyed: t.blitKeyed(s.display, x, y, 1, 1, 1, 0, 0, src); break;
        case Kind::Alpha: t.blitAlpha(s.display, x, y, 1, 1, 1, 0, 0, src, a); break;
        case Kind::Shifted: t.blitAlphaShifted(s.display, x, y, 1, 1, 1, 0, 0, src, a, c.parameter); break;
        case Kind::Threshold:
            t.blitAlphaThreshold(s.display, x, y, 1, 1, 1, 0, 0, src, a, c.parameter, 255);
            break;
        case Kind::MaskColour: t.blitMaskColour(s.display, x, y, 1, 1, a, c.source); break;
        case Kind::Scaled: t.blitScaled(s.display, x, y, 1, 1, src, static_cast<int32_t>(c.parameter)); break;
    }
}

// Each case runs once per layout, so the rotated run goes through the generic table. The left
// neighbour (16, 200) and the neighbour below (17, 201) must keep the 0x5A5A background. A wrong x
// or y step would spill the write onto one of them.
TEST(Blitters, PixelRulesOnBothTablesAndFormats) {
    for (const PixelCase& c : kPixelCases) {
        for (Layout layout : kLayouts) {
            Screen s(layout, c.format444);
            s.fill(0x5A5A);
            s.at(17, 200) = c.destination;
            drawOne(s, c, 17, 200);
            EXPECT_EQ(s.at(17, 200), c.expected)
                << c.what << (layout == Layout::Rotated ? " (generic table)" : " (standard table)");
            EXPECT_EQ(s.at(16, 200), 0x5A5A) << c.what;
            EXPECT_EQ(s.at(17, 201), 0x5A5A) << c.what;
        }
    }
}

// Every kind applied to a rectangle whose pixels are all different, with a reference of what each
// screen pixel must become.
struct Source {
    // 60 x 50 is large enough to straddle any edge of the 240 x 320 screen. It is also large
    // enough to lie wholly inside the second clip rectangle's cut.
    static constexpr int32_t kWidth = 60, kHeight = 50;
    uint16_t pixels[kWidth * kHeight];
    uint8_t alpha[kWidth * kHeight];
    Source() {
        for (int32_t n = 0; n < kWidth * kHeight; ++n) {
            // 37 is odd, so the 3000 values are distinct. None of them is 0: n * 37 + 1 reaches at
            // most 110964, and it would equal 65536 only if 37 divided 65535, which it does not.
            // So the keyed kind draws every pixel.
            pixels[n] = static_cast<uint16_t>(n * 37 + 1);
            // Every seventh byte is 0, so those pixels are skipped. The rest run from 40 to 239,
            // which puts them on both sides of the thresholds 120 and 90 used below.
            alpha[n] = static_cast<uint8_t>(n % 7 == 0 ? 0 : 40 + n % 200);
        }
    }
};

// Row-major index with stride kWidth. For example, (5, 2) gives 5 + 2 * 60 = 125. The Source
// argument is unused.
int32_t at(const Source&, int32_t sx, int32_t sy) { return sx + sy * Source::kWidth; }

using Draw = std::function<void(Screen&, const Source&, int32_t x, int32_t y)>;

// `draw` paints the whole Source rectangle with one kind at a placement. `expect` gives the
// reference value for one covered screen pixel, and the clipping test compares the two over the
// whole screen.
struct KindEntry {
    const char* name;
    Draw draw;
    // What a screen pixel holding `old` becomes under source pixel (sx, sy).
    std::function<uint16_t(const Source&, int32_t sx, int32_t sy, uint16_t old)> expect;
};

// Mask colour is left out here. Its clipping follows a different rule, which
// MaskColourIsNeverCutOnTheLeftOrTop checks.
const KindEntry kKinds[] = {
    {"opaque",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitOpaque(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0,
                              src.pixels);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t) { return src.pixels[at(src, sx, sy)]; }},
    {"keyed",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitKeyed(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0,
                             src.pixels);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint16_t p = src.pixels[at(src, sx, sy)];
         // Only a zero source pixel is transparent. Since no Source pixel is 0, this branch always
         // takes p in practice.
         return p != 0 ? p : old;
     }},
    {"alpha",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitAlpha(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0,
                             src.pixels, src.alpha);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint8_t a = src.alpha[at(src, sx, sy)];
         // A zero alpha byte leaves the pixel. Any other byte blends with that byte as the factor.
         return a != 0 ? referenceBlend(old, src.pixels[at(src, sx, sy)], a) : old;
     }},
    {"alpha shifted",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitAlphaShifted(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0,
                                    0, src.pixels, src.alpha, 1);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint8_t a = src.alpha[at(src, sx, sy)];
         // Shift 1 halves the factor: alpha 239 becomes 119, and alpha 1 becomes 0. Factor 0 still
         // darkens each channel one step, unlike a zero alpha byte.
         return a != 0 ? referenceBlend(old, src.pixels[at(src, sx, sy)], a >> 1) : old;
     }},
    {"alpha threshold",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitAlphaThreshold(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0,
                                      0, src.pixels, src.alpha, 120, 255);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint8_t a = src.alpha[at(src, sx, sy)];
         // Alpha above 120 blends at full strength 255. Alpha from 1 to 120 blends at factor 0,
         // which only darkens one step. Alpha 0 is skipped.
         return a != 0 ? referenceBlend(old, src.pixels[at(src, sx, sy)], a > 120 ? 255 : 0) : old;
     }},
    {"scaled",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         // Factor 256 reproduces each source pixel exactly, so the expectation ignores the old
         // screen value.
         s.blits().blitScaled(s.display, x, y, Source::kWidth, Source::kHeight, src.pixels, 256);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t) { return src.pixels[at(src, sx, sy)]; }},
};

struct Placement {
    int32_t x, y;
};

// Across every edge, in every corner and wholly outside.
const Placement kPlacements[] = {
    {100, 100}, {-20, 100}, {220, 100}, {100, -30}, {100, 300}, {-59, -49}, {239, 319},
    {-20, -30}, {220, 300}, {240, 100}, {-60, 100}, {100, 320}, {100, -50}, {5000, -7000},
    {-2147483647, 0}, {2147483600, 2147483600},
};

// The screen's edges, and a clip rectangle inside it that cuts the placements above on every side.
const os::FrameRect kClips[] = {{0, 0, INT32_MAX, INT32_MAX}, {110, 120, 150, 140}};

// Runs every kind, in both layouts, under both clip rectangles, at every placement. The whole
// screen is checked each time, so stray writes outside the picture or outside the clip are caught
// too.
TEST(Blitters, ClippingAtEveryEdgeForEveryKind) {
    const Source src;
    for (const KindEntry& kind : kKinds) {
        for (Layout layout : kLayouts) {
            Screen s(layout, false);
            for (const os::FrameRect& clip : kClips)
            for (const Placement& p : kPlacements) {
                s.fill(0x5A5A);
                // The clip is set again before each draw, so each draw is cut only by the
                // rectangle under test.
                s.display.clip = clip;
                kind.draw(s, src, p.x, p.y);
                int wrong = 0;
                for (int32_t y = 0; y < 320; ++y) {
                    for (int32_t x = 0; x < 240; ++x) {
                        // These are 64-bit so that x - p.x cannot overflow. For example, x = 10
                        // and p.x = -2147483647 give 2147483657, which is past INT32_MAX.
                        const int64_t sx = int64_t(x) - p.x, sy = int64_t(y) - p.y;
                        // The clip is half-open: left and top are included, right and bottom are
                        // not.
                        const bool clipped = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                        const bool inside =
                            clipped && sx >= 0 && sx < Source::kWidth && sy >= 0 && sy < Source::kHeight;
                        const uint16_t expected =
                            inside ? kind.expect(src, int32_t(sx), int32_t(sy), 0x5A5A) : uint16_t(0x5A5A);
                        // `wrong` counts the mismatches, but only the first one for a placement is
                        // reported, so the log stays short.
                        if (s.at(x, y) != expected && wrong++ == 0) {
                            ADD_FAILURE() << kind.name << " at (" << p.x << ", " << p.y << "), clip " << clip.left
                                          << ": screen pixel ("
                                          << x << ", " << y << ") is " << s.at(x, y) << ", expected " << expected;
                        }
                    }
                }
            }
        }
    }
}

// At x = -20, source columns 20 to 59 land on screen columns 0 to 39, and column 40 stays 0. At x
// = 220, source columns 0 to 19 fill 220 to 239, and 219 stays 0.
TEST(Blitters, SixtyWidePictureShowsTheRightColumnsAtTheEdges) {
    uint16_t pixels[60];
    for (int i = 0; i < 60; ++i) pixels[i] = static_cast<uint16_t>(1000 + i);
    for (Layout layout : kLayouts) {
        Screen s(layout, false);
        s.fill(0);
        s.blits().blitOpaque(s.display, -20, 5, 60, 1, 60, 0, 0, pixels);
        for (int x = 0; x < 40; ++x) EXPECT_EQ(s.at(x, 5), 1020 + x);
        EXPECT_EQ(s.at(40, 5), 0);
        s.blits().blitOpaque(s.display, 220, 6, 60, 1, 60, 0, 0, pixels);
        for (int x = 220; x < 240; ++x) EXPECT_EQ(s.at(x, 6), 1000 + x - 220);
        EXPECT_EQ(s.at(219, 6), 0);
    }
}

TEST(Blitters, SourceCornerSelectsTheRectangle) {
    const Source src;
    for (Layout layout : kLayouts) {
        Screen s(layout, false);
        s.fill(0);
        // The 10 x 4 rectangle at source (7, 3), drawn with its top-left at (-2, 316): 8 x 4 visible.
        s.blits().blitOpaque(s.display, -2, 316, Source::kWidth, 4, 10, 7, 3, src.pixels);
        // Screen x = 0 shows source column 7 + 2 = 9, because two columns fall off the left. All
        // four rows, 316 to 319, fit on the screen.
        for (int y = 316; y < 320; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(s.at(x, y), src.pixels[(7 + 2 + x) + (3 + y - 316) * Source::kWidth]);
        // Column 8 would be source column 17, which lies outside the 10-wide rectangle, so the
        // pixel stays 0.
        EXPECT_EQ(s.at(8, 316), 0);
    }
}

TEST(Blitters, MaskColourIsNeverCutOnTheLeftOrTop) {
    uint8_t mask[20 * 3];
    // In each 20-wide row, columns 0 to 9 and column 15 get 200 and the rest get 0. That makes 11
    // marked pixels per row and 33 in all.
    for (int n = 0; n < 60; ++n) mask[n] = static_cast<uint8_t>(n % 20 < 10 || n % 20 == 15 ? 200 : 0);
    struct Case {
        const char* what;
        int32_t x, y;
        int expectedChanged;
    };
    // At x = 230, only columns 0 to 9 land on screen, giving 10 per row and 30 in all. At y = 319,
    // only row 0 is visible, giving 11. A start even one pixel left or above draws nothing at all,
    // rather than a cut picture.
    const Case cases[] = {
        {"inside", 100, 100, 33},
        {"right edge: mask columns 0 to 9", 230, 100, 30},
        {"one row above the screen", 100, -1, 0},
        {"one column left of the screen", -1, 100, 0},
        {"beyond the right edge", 240, 100, 0},
        {"beyond the bottom edge", 100, 320, 0},
        {"bottom edge: first row only", 100, 319, 11},
    };
    for (const Case& c : cases) {
        for (Layout layout : kLayouts) {
            Screen s(layout, false);
            s.fill(0);
            s.blits().blitMaskColour(s.display, c.x, c.y, 20, 3, mask, 0xFFFF);
            int changed = 0;
            for (int y = 0; y < 320; ++y)
                for (int x = 0; x < 240; ++x) changed += s.at(x, y) != 0;
            EXPECT_EQ(changed, c.expectedChanged) << c.what;
            // With nothing drawn, the pattern check would have no visible pixels to compare.
            if (c.expectedChanged == 0) continue;
            // The loops stop at the right and bottom edges, so only visible mask positions are
            // compared.
            for (int row = 0; row < 3 && c.y + row < 320; ++row)
                for (int i = 0; i < 20 && c.x + i < 240; ++i)
                    EXPECT_EQ(s.at(c.x + i, c.y + row) != 0, mask[row * 20 + i] != 0) << c.what;
        }
    }
}

// A frame of mixed drawing must come out the same through the generic table on the -640 / 2 layout
// as through the standard table.
TEST(Blitters, GenericTableOnRotatedLayoutMatchesStandard) {
    const Source src;
    uint8_t mask[30 * 30];
    // 13 is odd, so n from 0 to 255 already yields every byte value. The mask covers 0, 255 and
    // everything between.
    for (int n = 0; n < 900; ++n) mask[n] = static_cast<uint8_t>((n * 13) % 256);
    std::vector<uint16_t> pictures[2];
    for (int k = 0; k < 2; ++k) {
        Screen s(kLayouts[k], false);
        s.fill(0x1111);
        const BlitTable& t = s.blits();
        // The draws straddle the top-left corner, the right edge and the bottom edge. Later draws
        // overlap earlier ones, so the order of the calls is part of the picture.
        t.blitOpaque(s.display, -10, -10, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0, src.pixels);
        t.blitKeyed(s.display, 200, 30, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0, src.pixels);
        t.blitAlpha(s.display, 30, 290, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0, src.pixels,
                    src.alpha);
        // A 30 x 40 part starting at source (5, 5), with stride 60 and shift 2.
        t.blitAlphaShifted(s.display, 90, 90, Source::kWidth, 40, 30, 5, 5, src.pixels, src.alpha, 2);
        t.blitAlphaThreshold(s.display, 100, 150, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0,
                             src.pixels, src.alpha, 90, 255);
        t.blitMaskColour(s.display, 220, 305, 30, 30, mask, 0xF81F);
        t.blitMaskColour(s.display, 0, 0, 30, 30, mask, 0x07E0);
        t.blitScaled(s.display, 150, 200, Source::kWidth, Source::kHeight, src.pixels, 100);
        // picture() reads in screen order, so frames from the two memory layouts can be compared
        // directly.
        pictures[k] = s.picture();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

// selectBlitTable with true (the standard layout) installs the standard table. With false (the
// rotated layout) it installs the generic one.
TEST(Blitters, SelectBlitTableInstallsTheMatchingTable) {
    Screen standard(Layout::Standard, false);
    EXPECT_EQ(standard.display.blits, &kStandardBlitTable);
    Screen rotated(Layout::Rotated, false);
    EXPECT_EQ(rotated.display.blits, &kGenericBlitTable);
}

}  // namespace
