// The seven blit kinds: their per-pixel rules on both pixel formats, clipping at every edge, and the
// generic table agreeing with the standard one on a rotated layout. Pictures drawn from prepared runs
// equal blitAlpha's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/sprite_runs.h"
#include "platform/headless/headless.h"

namespace {

// Standard uses the backend's default pitches. Rotated sets x pitch -640 and y pitch 2, and is
// drawn through the generic table.
enum class Layout { Standard, Rotated };

// A real 240 x 320 display on the headless backend in the given layout and pixel format.
struct Screen {
    // The display under test. Its pitches and pixel format come from the headless config applied
    // in the constructor.
    Display display;

    Screen(Layout layout, bool format444) {
        headless::Config config;
        if (layout == Layout::Rotated) {
            config.xPitch = -640;
            config.yPitch = 2;
        }
        config.formatFlags = format444 ? 0x200 : 0x80;
        // The backend is reset before openDisplay so that the display opens with this layout and
        // format. The test fails here if the open does not succeed.
        headless::reset(config);
        EXPECT_TRUE(openDisplay(display));
        // Standard installs the standard table and Rotated the generic one;
        // SelectBlitTableInstallsTheMatchingTable checks this.
        selectBlitTable(display, layout == Layout::Standard);
    }
    // backBase plus signed steps reaches pixel (x, y) in either layout, whatever the signs of
    // xStep and yStep. No bounds check is made, so x must be in 0..239 and y in 0..319.
    uint16_t& at(int32_t x, int32_t y) { return display.backBase[x * display.xStep + y * display.yStep]; }
    void fill(uint16_t v) {
        // Writes every pixel of the span through backBuffer, in memory order rather than screen
        // order.
        for (uint32_t n = 0; n < display.spanPixels(); ++n) display.backBuffer[n] = v;
    }
    // The screen in reading order, whatever the layout.
    std::vector<uint16_t> picture() {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x) out.push_back(at(x, y));
        return out;
    }
    // Returns whichever table selectBlitTable installed. Each test calls through it, so the same
    // code exercises both tables.
    const BlitTable& blits() const { return *display.blits; }
};

// Most tests loop over both layouts. kLayouts[0] and kLayouts[1] are also indexed directly when
// comparing the two.
const Layout kLayouts[] = {Layout::Standard, Layout::Rotated};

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

// On 5:6:5, white is 31/63/31 per channel. 0x7BEF is 15/31/15, and 0xF7DE is 30/62/30. So alpha
// 255 stops one step short of the source, and factor 0 (threshold at or below, shift down to 0)
// darkens white one step. Only a zero alpha or mask byte leaves the pixel unchanged. On 4:4:4,
// 0x0777 is 7 per channel and 0x0EEE is 14.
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

// Draws the case as a 1 x 1 picture at (x, y) with stride 1 and corner (0, 0). MaskColour takes
// the alpha byte as its mask and `source` as its colour. Threshold uses 255 above the threshold.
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

// Each case runs in both layouts. Beyond the target pixel, the left neighbour and the neighbour
// below must keep 0x5A5A, so a write with a wrong step shows up.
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
    // 60 x 50 straddles any edge of the 240 x 320 screen.
    static constexpr int32_t kWidth = 60, kHeight = 50;
    uint16_t pixels[kWidth * kHeight];
    uint8_t alpha[kWidth * kHeight];
    Source() {
        for (int32_t n = 0; n < kWidth * kHeight; ++n) {
            // 37 is odd, so all 3000 values differ. None is 0, because n * 37 + 1 equals 65536
            // only if 37 divides 65535, which it does not. So the keyed kind draws every pixel.
            pixels[n] = static_cast<uint16_t>(n * 37 + 1);
            // Every seventh byte is 0, and the rest run from 40 to 239. That covers skipped pixels
            // and both sides of the thresholds 120 and 90.
            alpha[n] = static_cast<uint8_t>(n % 7 == 0 ? 0 : 40 + n % 200);
        }
    }
};

// The blend of the 5:6:5 rule, written out per channel as a reference.
uint16_t referenceBlend(uint16_t d, uint16_t s, int32_t f) {
    // Computes t = (sc - dc) * f - dc per channel, then adds t / 256 rounded toward minus
    // infinity. White over black at f = 128: blue gives 31 * 128 / 256 = 15, green 2016 * 128 /
    // 256 = 1008 masked to 0x3E0, red 0x7800, so the result is 0x7BEF. The - dc term is why f = 0
    // on white still gives 30/62/30.
    int32_t out = 0;
    for (int32_t m : {0x001F, 0x07E0, 0xF800}) {
        const int32_t dc = d & m, sc = s & m;
        const int32_t t = (sc - dc) * f - dc;
        // The negative branch is a floor division: t = -31 gives -((31 + 255) / 256) = -1. Masking
        // afterwards drops any borrow that ran into the next channel's bits.
        out |= m & (dc + (t >= 0 ? t / 256 : -((-t + 255) / 256)));
    }
    return static_cast<uint16_t>(out);
}

// Row-major index with stride kWidth. The Source argument is unused.
int32_t at(const Source&, int32_t sx, int32_t sy) { return sx + sy * Source::kWidth; }

using Draw = std::function<void(Screen&, const Source&, int32_t x, int32_t y)>;

// `draw` paints the whole Source with one kind. `expect` is the reference value for a covered
// pixel that held `old`.
struct KindEntry {
    const char* name;
    Draw draw;
    // What a screen pixel holding `old` becomes under source pixel (sx, sy).
    std::function<uint16_t(const Source&, int32_t sx, int32_t sy, uint16_t old)> expect;
};

// Mask colour is not in this list, because it clips differently; its own test covers it.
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
         // A zero source pixel is transparent. No Source pixel is 0, so every pixel is drawn here.
         return p != 0 ? p : old;
     }},
    {"alpha",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitAlpha(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0,
                             src.pixels, src.alpha);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint8_t a = src.alpha[at(src, sx, sy)];
         // A zero alpha byte leaves the pixel; any other byte is the blend factor.
         return a != 0 ? referenceBlend(old, src.pixels[at(src, sx, sy)], a) : old;
     }},
    {"alpha shifted",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitAlphaShifted(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0,
                                    0, src.pixels, src.alpha, 1);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint8_t a = src.alpha[at(src, sx, sy)];
         // Shift 1 halves the factor: 239 becomes 119, and 1 becomes 0. Factor 0 still darkens one
         // step.
         return a != 0 ? referenceBlend(old, src.pixels[at(src, sx, sy)], a >> 1) : old;
     }},
    {"alpha threshold",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         s.blits().blitAlphaThreshold(s.display, x, y, Source::kWidth, Source::kHeight, Source::kWidth, 0,
                                      0, src.pixels, src.alpha, 120, 255);
     },
     [](const Source& src, int32_t sx, int32_t sy, uint16_t old) {
         const uint8_t a = src.alpha[at(src, sx, sy)];
         // Above 120 the factor is 255. From 1 to 120 the factor is 0, which only darkens one
         // step. A zero byte is skipped.
         return a != 0 ? referenceBlend(old, src.pixels[at(src, sx, sy)], a > 120 ? 255 : 0) : old;
     }},
    {"scaled",
     [](Screen& s, const Source& src, int32_t x, int32_t y) {
         // Factor 256 copies each source pixel exactly, so the expectation ignores `old`.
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

// Checks every kind and both layouts at every placement, over the whole screen. Pixels outside the
// picture must keep 0x5A5A.
TEST(Blitters, ClippingAtEveryEdgeForEveryKind) {
    const Source src;
    for (const KindEntry& kind : kKinds) {
        for (Layout layout : kLayouts) {
            Screen s(layout, false);
            for (const Placement& p : kPlacements) {
                s.fill(0x5A5A);
                kind.draw(s, src, p.x, p.y);
                int wrong = 0;
                for (int32_t y = 0; y < 320; ++y) {
                    for (int32_t x = 0; x < 240; ++x) {
                        // These are 64-bit because p.x = -2147483647 would make x - p.x overflow
                        // int32.
                        const int64_t sx = int64_t(x) - p.x, sy = int64_t(y) - p.y;
                        const bool inside = sx >= 0 && sx < Source::kWidth && sy >= 0 && sy < Source::kHeight;
                        const uint16_t expected =
                            inside ? kind.expect(src, int32_t(sx), int32_t(sy), 0x5A5A) : uint16_t(0x5A5A);
                        // All mismatches are counted, but only the first one for each placement is
                        // reported.
                        if (s.at(x, y) != expected && wrong++ == 0) {
                            ADD_FAILURE() << kind.name << " at (" << p.x << ", " << p.y << "): screen pixel ("
                                          << x << ", " << y << ") is " << s.at(x, y) << ", expected " << expected;
                        }
                    }
                }
            }
        }
    }
}

// The 5:6:5 blend runs with the channel masks folded in as constants; it must give the plain rule's
// result for every factor.
TEST(Blitters, FoldedBlendMatchesThePlainRuleForEveryFactor) {
    // These values give full, empty and single-channel colours, plus mixed ones, for every pair of
    // destination and source.
    const uint16_t values[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x1234, 0xEDCB, 0x0821, 0x7BEF};
    uint16_t source[256];
    uint8_t alpha[256];
    for (Layout layout : kLayouts) {
        Screen s(layout, false);
        for (uint16_t d : values) {
            for (uint16_t v : values) {
                // The source is one value repeated, and the factors run 0 to 255 along the
                // picture, so one draw covers every factor.
                for (int f = 0; f < 256; ++f) {
                    source[f] = v;
                    alpha[f] = static_cast<uint8_t>(f);
                }
                // Rows 7 and 8 are reset to d before each pair, so the result does not depend on
                // the previous pair.
                for (int32_t x = 0; x < 240; ++x) s.at(x, 7) = d;
                s.at(0, 8) = d;
                // One row of 240 factors, then the remaining 16 on the next row.
                s.blits().blitAlpha(s.display, 0, 7, 240, 1, 240, 0, 0, source, alpha);
                // The screen is only 240 wide, so factors 240 to 255 go onto the next row.
                for (int32_t x = 0; x < 16; ++x) s.at(x, 8) = d;
                s.blits().blitAlpha(s.display, 0, 8, 16, 1, 16, 0, 0, source + 240, alpha + 240);
                // Factor 0 is left out: alpha 0 skips the pixel instead of blending.
                for (int f = 1; f < 256; ++f) {
                    const uint16_t got = f < 240 ? s.at(f, 7) : s.at(f - 240, 8);
                    // ASSERT stops at the first wrong factor, because later ones would mostly
                    // repeat the failure.
                    ASSERT_EQ(got, referenceBlend(d, v, f)) << std::hex << d << " " << v << " factor " << std::dec << f;
                }
            }
        }
    }
}

// The blend written out for any three channel masks: the literal rule every blit kind applies.
uint16_t plainBlend(const uint32_t (&masks)[3], uint16_t d, uint16_t s, int32_t f) {
    // Same rule as referenceBlend, but it takes the display's own channel masks, so it also gives
    // the expected 4:4:4 results.
    int32_t out = 0;
    for (uint32_t um : masks) {
        const int32_t m = static_cast<int32_t>(um), dc = d & m, sc = s & m;
        const int32_t t = (sc - dc) * f - dc;
        // Rounding is toward minus infinity. Masking afterwards keeps each channel from borrowing
        // into the next.
        out |= m & (dc + (t >= 0 ? t / 256 : -((-t + 255) / 256)));
    }
    return static_cast<uint16_t>(out);
}

// The alpha kinds draw many pixels at a time, in blocks with an overlapping last block per row. Rows of
// every width from 1 to 70 at every alignment, clipped on all sides, through masks of 0 and 255 (as
// pieces have), of any value, and mixed, must come out as the pixel rule gives them.
TEST(Blitters, BlockBlendsMatchThePixelRuleOnEveryWidth) {
    // A fixed seed makes every run draw the same pictures and places, so a failure can be
    // repeated.
    uint32_t state = 12345;
    auto next = [&state] {
        // A linear congruential step. next() returns bits 16 to 30 of the state, a value from 0 to
        // 32767.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    enum class AlphaKind { Plain, Shifted, Threshold };
    // Only the standard layout is used. The expected frame indexes backBuffer as plain 240-wide
    // rows, which holds for that layout.
    for (const bool format444 : {false, true}) {
        Screen screen(Layout::Standard, format444);
        // These are the masks the display chose for its pixel format: 5:6:5 or 4:4:4.
        const uint32_t(&masks)[3] = screen.display.channelMasks;
        for (int32_t width = 1; width <= 70; ++width) {
            for (const AlphaKind kind : {AlphaKind::Plain, AlphaKind::Shifted, AlphaKind::Threshold}) {
                // The stride is width + 3, and draws start at source column 1. So each row has
                // unused columns on both sides, and an overlapping last block must not read or
                // blend them.
                const int32_t height = 5, stride = width + 3;
                std::vector<uint16_t> pixels(static_cast<size_t>(stride) * height);
                std::vector<uint8_t> alpha(pixels.size());
                for (size_t n = 0; n < pixels.size(); ++n) {
                    // next() gives only 15 bits, so it is doubled and a fresh low bit is added,
                    // covering the full 16-bit range.
                    pixels[n] = static_cast<uint16_t>(next() * 2 + (next() & 1));
                    const uint32_t pick = next() % 8;
                    // Three in eight bytes are 0, three in eight are 255, and two in eight are any
                    // value.
                    alpha[n] = pick < 3 ? 0 : pick < 6 ? 255 : static_cast<uint8_t>(next());
                    // When the width is a multiple of 3, masks hold only 0 and 255.
                    if (width % 3 == 0) alpha[n] = pick < 4 ? 0 : 255;  // piece masks: only 0 and 255
                }
                // `before` is a random whole frame. Every pixel the blit must not touch is checked
                // against it.
                std::vector<uint16_t> before(screen.display.spanPixels());
                for (uint16_t& v : before) v = static_cast<uint16_t>(next() * 2 + (next() & 1));
                // x runs from -10 to 249 and y from -5 to 324. So rows start off the left, cross
                // the right edge, or lie wholly off the screen.
                const int32_t x = static_cast<int32_t>(next() % 260) - 10;
                const int32_t y = static_cast<int32_t>(next() % 330) - 5;
                std::copy(before.begin(), before.end(), screen.display.backBuffer.get());
                const BlitTable& t = screen.blits();
                // The shift is 1 to 3 and the threshold 0 to 255. They are drawn for every kind,
                // so the random sequence advances the same way whichever kind runs.
                const uint32_t shift = 1 + next() % 3, threshold = next() % 256;
                switch (kind) {
                    case AlphaKind::Plain:
                        t.blitAlpha(screen.display, x, y, stride, height, width, 1, 0, pixels.data(), alpha.data());
                        break;
                    case AlphaKind::Shifted:
                        t.blitAlphaShifted(screen.display, x, y, stride, height, width, 1, 0, pixels.data(),
                                           alpha.data(), shift);
                        break;
                    case AlphaKind::Threshold:
                        // Full strength here is 200, not 255, so the expectation below uses 200
                        // above the threshold.
                        t.blitAlphaThreshold(screen.display, x, y, stride, height, width, 1, 0, pixels.data(),
                                             alpha.data(), threshold, 200);
                        break;
                }
                // Applies the pixel rule to a copy of `before`, one source pixel at a time.
                std::vector<uint16_t> expected = before;
                for (int32_t j = 0; j < height; ++j) {
                    for (int32_t i = 0; i < width; ++i) {
                        const int32_t sx = x + i, sy = y + j;
                        // Source index for row j, column i, offset by the source corner's column
                        // 1.
                        const size_t n = static_cast<size_t>(j) * stride + 1 + i;
                        // Off-screen pixels and zero mask bytes leave the copy as it was.
                        if (sx < 0 || sy < 0 || sx >= 240 || sy >= 320 || alpha[n] == 0) continue;
                        // The factor per kind: the alpha byte itself, the byte shifted right, or
                        // 200 above the threshold and 0 at or below it.
                        const int32_t f = kind == AlphaKind::Plain     ? alpha[n]
                                          : kind == AlphaKind::Shifted ? alpha[n] >> shift
                                          : alpha[n] > threshold       ? 200
                                                                       : 0;
                        uint16_t& d = expected[static_cast<size_t>(sy) * 240 + sx];
                        d = plainBlend(masks, d, pixels[n], f);
                    }
                }
                // The whole back buffer is compared, so writes outside the clipped rectangle fail
                // too.
                ASSERT_EQ(expected, std::vector<uint16_t>(screen.display.backBuffer.get(),
                                                          screen.display.backBuffer.get() + expected.size()))
                    << "width " << width << " at " << x << "," << y << " kind " << static_cast<int>(kind)
                    << (format444 ? " on 4:4:4" : "");
            }
        }
    }
}

// Scaled pictures of every width up to 70, clipped at every edge, with factors from 0 to 256 on both
// formats, equal the per-pixel rule.
TEST(Blitters, ScaledBlocksMatchThePixelRuleOnEveryWidth) {
    // A fixed seed keeps every run the same.
    uint32_t state = 4242;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    for (const bool format444 : {false, true}) {
        Screen screen(Layout::Standard, format444);
        const uint32_t(&masks)[3] = screen.display.channelMasks;
        for (int32_t width = 1; width <= 70; ++width) {
            const int32_t height = 4;
            // Multiples of 7 use 256 and other multiples of 11 use 0, so both end factors are
            // covered. Other widths take a random factor from 0 to 256.
            const int32_t factor = width % 7 == 0 ? 256 : width % 11 == 0 ? 0 : static_cast<int32_t>(next() % 257);
            std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
            // The full 16-bit range: 15 bits doubled plus one random low bit.
            for (uint16_t& v : pixels) v = static_cast<uint16_t>(next() * 2 + (next() & 1));
            const int32_t x = static_cast<int32_t>(next() % 260) - 10;
            const int32_t y = static_cast<int32_t>(next() % 330) - 5;
            screen.fill(0x5A5A);
            // The expected frame is captured after the fill and before the blit. It is read as
            // plain 240-wide rows, which holds for the standard layout.
            std::vector<uint16_t> expected(screen.display.backBuffer.get(), screen.display.backBuffer.get() + 240 * 320);
            // blitScaled takes no stride or source corner, so the picture rows are packed at
            // `width`.
            screen.blits().blitScaled(screen.display, x, y, width, height, pixels.data(), factor);
            for (int32_t j = 0; j < height; ++j) {
                for (int32_t i = 0; i < width; ++i) {
                    const int32_t sx = x + i, sy = y + j;
                    if (sx < 0 || sy < 0 || sx >= 240 || sy >= 320) continue;
                    uint32_t out = 0;
                    // The scaled rule per channel is (p & m) * factor / 256, in unsigned
                    // arithmetic, with no destination term. Factor 256 returns p itself, and
                    // factor 0 returns black.
                    for (uint32_t m : masks) out |= m & (((pixels[j * width + i] & m) * static_cast<uint32_t>(factor)) / 256);
                    expected[static_cast<size_t>(sy) * 240 + sx] = static_cast<uint16_t>(out);
                }
            }
            ASSERT_EQ(expected, std::vector<uint16_t>(screen.display.backBuffer.get(), screen.display.backBuffer.get() + expected.size()))
                << "width " << width << " at " << x << "," << y << " factor " << factor << (format444 ? " on 4:4:4" : "");
        }
    }
}

// Pictures of every width up to 70 with masks of 0 and 255 only (as pieces have), or partly covered
// pixels too, drawn at places across every edge and far off the screen: the prepared runs give
// blitAlpha's frame. The runs prepared on one pixel format are prepared again for the other, and
// again after the mask changed in place and was released.
TEST(Blitters, PreparedRunsDrawWhatBlitAlphaDraws) {
    // A fixed seed keeps every run the same.
    uint32_t state = 777;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    // One 5:6:5 screen and one 4:4:4 screen share the same `runs` object.
    Screen screens[2] = {Screen(Layout::Standard, false), Screen(Layout::Standard, true)};
    // Far places whose coordinates are far beyond the screen, plus the bottom-right pixel.
    const int32_t farPlaces[][2] = {{-100000, 5}, {5, 2000000000}, {-2000000000, -2000000000}, {239, 319}};
    for (int32_t width = 1; width <= 70; ++width) {
        // Heights cycle from 1 to 9.
        const int32_t height = 1 + width % 9;
        std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
        std::vector<uint8_t> mask(pixels.size());
        // Odd widths use only 0 and 255 masks. Even widths also have partly covered pixels.
        const bool partly = width % 2 == 0;
        for (size_t n = 0; n < pixels.size(); ++n) {
            pixels[n] = static_cast<uint16_t>(next() * 2 + (next() & 1));
            const uint32_t pick = next() % 8;
            mask[n] = pick < 3 ? 0 : pick < 6 || !partly ? 255 : static_cast<uint8_t>(next());
        }
        // Declared outside the passes, so each prepare call finds runs already prepared, either
        // from the previous screen or from the previous pass.
        SpriteRuns runs;
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 2) {
                // Inverts every third mask byte in place. Without the release() and fresh prepare
                // that follow, runs prepared from the old mask would disagree with blitAlpha.
                for (size_t n = 0; n < mask.size(); n += 3) mask[n] = static_cast<uint8_t>(255 - mask[n]);
                runs.release();
            }
            for (Screen& screen : screens) {
                Display& d = screen.display;
                // Called for each screen in turn, so runs last prepared on one format are prepared
                // again for the other.
                runs.prepare(pixels.data(), mask.data(), static_cast<uint16_t>(width), static_cast<uint16_t>(height), d);
                for (int place = 0; place < 8; ++place) {
                    // Random places cover x from -40 to 279 and y from -40 to 359. The first four
                    // places are overridden by farPlaces.
                    int32_t x = static_cast<int32_t>(next() % 320) - 40, y = static_cast<int32_t>(next() % 400) - 40;
                    if (place < 4) {
                        x = farPlaces[place][0];
                        y = farPlaces[place][1];
                    }
                    std::vector<uint16_t> before(d.spanPixels());
                    for (uint16_t& v : before) v = static_cast<uint16_t>(next() * 2 + (next() & 1));
                    std::copy(before.begin(), before.end(), d.backBuffer.get());
                    // blitAlpha's frame from `before` is the expected result. The buffer is then
                    // restored so runs.draw starts from the same frame.
                    d.blits->blitAlpha(d, x, y, width, height, width, 0, 0, pixels.data(), mask.data());
                    const std::vector<uint16_t> expected(d.backBuffer.get(), d.backBuffer.get() + before.size());
                    std::copy(before.begin(), before.end(), d.backBuffer.get());
                    runs.draw(d, x, y);
                    // Comparing whole frames also catches stray writes. channelMasks[0] == 0x0F00
                    // marks the 4:4:4 screen in the message.
                    ASSERT_EQ(expected, std::vector<uint16_t>(d.backBuffer.get(), d.backBuffer.get() + before.size()))
                        << "width " << width << " height " << height << " at " << x << "," << y << " pass " << pass
                        << (d.channelMasks[0] == 0x0F00 ? " on 4:4:4" : "");
                }
            }
        }
    }
}

// At x = -20, source columns 20 to 59 fill screen columns 0 to 39, and 40 stays 0. At x = 220,
// columns 0 to 19 fill 220 to 239, and 219 stays 0.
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

// Two columns fall off the left, so screen x = 0 shows source column 9. Column 8 would be source
// column 17, past the 10-wide rectangle.
TEST(Blitters, SourceCornerSelectsTheRectangle) {
    const Source src;
    for (Layout layout : kLayouts) {
        Screen s(layout, false);
        s.fill(0);
        // The 10 x 4 rectangle at source (7, 3), drawn with its top-left at (-2, 316): 8 x 4 visible.
        s.blits().blitOpaque(s.display, -2, 316, Source::kWidth, 4, 10, 7, 3, src.pixels);
        for (int y = 316; y < 320; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(s.at(x, y), src.pixels[(7 + 2 + x) + (3 + y - 316) * Source::kWidth]);
        EXPECT_EQ(s.at(8, 316), 0);
    }
}

// Mask rows mark columns 0 to 9 and 15, which is 11 per row and 33 in all. At x = 230, 10 per row
// survive, giving 30. At y = 319, only row 0 shows, giving 11. Any start left of or above the
// screen draws nothing.
TEST(Blitters, MaskColourIsNeverCutOnTheLeftOrTop) {
    uint8_t mask[20 * 3];
    for (int n = 0; n < 60; ++n) mask[n] = static_cast<uint8_t>(n % 20 < 10 || n % 20 == 15 ? 200 : 0);
    struct Case {
        const char* what;
        int32_t x, y;
        int expectedChanged;
    };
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
            // The pattern check is skipped when nothing was drawn, since there are no visible
            // pixels to compare. The loops below stop at the right and bottom edges.
            if (c.expectedChanged == 0) continue;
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
    // 13 is odd, so the first 256 entries already take every byte value.
    for (int n = 0; n < 900; ++n) mask[n] = static_cast<uint8_t>((n * 13) % 256);
    std::vector<uint16_t> pictures[2];
    for (int k = 0; k < 2; ++k) {
        Screen s(kLayouts[k], false);
        s.fill(0x1111);
        const BlitTable& t = s.blits();
        // The draws straddle the top-left corner, the right edge and the bottom edge, and they
        // overlap one another. So the order of calls is part of the compared frame.
        t.blitOpaque(s.display, -10, -10, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0, src.pixels);
        t.blitKeyed(s.display, 200, 30, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0, src.pixels);
        t.blitAlpha(s.display, 30, 290, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0, src.pixels,
                    src.alpha);
        t.blitAlphaShifted(s.display, 90, 90, Source::kWidth, 40, 30, 5, 5, src.pixels, src.alpha, 2);
        t.blitAlphaThreshold(s.display, 100, 150, Source::kWidth, Source::kHeight, Source::kWidth, 0, 0,
                             src.pixels, src.alpha, 90, 255);
        t.blitMaskColour(s.display, 220, 305, 30, 30, mask, 0xF81F);
        t.blitMaskColour(s.display, 0, 0, 30, 30, mask, 0x07E0);
        t.blitScaled(s.display, 150, 200, Source::kWidth, Source::kHeight, src.pixels, 100);
        // picture() reads in screen order, so the two memory layouts can be compared directly.
        pictures[k] = s.picture();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

// true (standard layout) installs the standard table; false (rotated layout) installs the generic
// one.
TEST(Blitters, SelectBlitTableInstallsTheMatchingTable) {
    Screen standard(Layout::Standard, false);
    EXPECT_EQ(standard.display.blits, &kStandardBlitTable);
    Screen rotated(Layout::Rotated, false);
    EXPECT_EQ(rotated.display.blits, &kGenericBlitTable);
}

}  // namespace
