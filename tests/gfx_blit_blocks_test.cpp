// The blit kinds that draw many pixels at a time: the folded 5:6:5 blend, alpha and scaled blocks of
// every width, and pictures drawn from prepared runs, each equal to the pixel rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "blit_fixtures.h"
#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/sprite_runs.h"

namespace {

using namespace fixtures;

// The 5:6:5 blend runs with the channel masks folded in as constants; it must give the plain rule's
// result for every factor.
TEST(Blitters, FoldedBlendMatchesThePlainRuleForEveryFactor) {
    const uint16_t values[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x1234, 0xEDCB, 0x0821, 0x7BEF};
    uint16_t source[256];
    uint8_t alpha[256];
    for (Layout layout : kLayouts) {
        Screen s(layout, false);
        for (uint16_t d : values) {
            for (uint16_t v : values) {
                for (int f = 0; f < 256; ++f) {
                    source[f] = v;
                    alpha[f] = static_cast<uint8_t>(f);
                }
                for (int32_t x = 0; x < 240; ++x) s.at(x, 7) = d;
                s.at(0, 8) = d;
                // One row of 240 factors, then the remaining 16 on the next row.
                s.blits().blitAlpha(s.display, 0, 7, 240, 1, 240, 0, 0, source, alpha);
                for (int32_t x = 0; x < 16; ++x) s.at(x, 8) = d;
                s.blits().blitAlpha(s.display, 0, 8, 16, 1, 16, 0, 0, source + 240, alpha + 240);
                for (int f = 1; f < 256; ++f) {
                    const uint16_t got = f < 240 ? s.at(f, 7) : s.at(f - 240, 8);
                    ASSERT_EQ(got, referenceBlend(d, v, f)) << std::hex << d << " " << v << " factor " << std::dec << f;
                }
            }
        }
    }
}

// The blend written out for any three channel masks: the literal rule every blit kind applies.
uint16_t plainBlend(const uint32_t (&masks)[3], uint16_t d, uint16_t s, int32_t f) {
    int32_t out = 0;
    for (uint32_t um : masks) {
        const int32_t m = static_cast<int32_t>(um), dc = d & m, sc = s & m;
        const int32_t t = (sc - dc) * f - dc;
        out |= m & (dc + (t >= 0 ? t / 256 : -((-t + 255) / 256)));
    }
    return static_cast<uint16_t>(out);
}

// The alpha kinds draw many pixels at a time, in blocks with an overlapping last block per row. Rows of
// every width from 1 to 70 at every alignment, clipped on all sides, through masks of 0 and 255 (as
// pieces have), of any value, and mixed, must come out as the pixel rule gives them.
TEST(Blitters, BlockBlendsMatchThePixelRuleOnEveryWidth) {
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    enum class AlphaKind { Plain, Shifted, Threshold };
    for (const bool format444 : {false, true}) {
        Screen screen(Layout::Standard, format444);
        const uint32_t(&masks)[3] = screen.display.channelMasks;
        for (int32_t width = 1; width <= 70; ++width) {
            for (const AlphaKind kind : {AlphaKind::Plain, AlphaKind::Shifted, AlphaKind::Threshold}) {
                const int32_t height = 5, stride = width + 3;
                std::vector<uint16_t> pixels(static_cast<size_t>(stride) * height);
                std::vector<uint8_t> alpha(pixels.size());
                for (size_t n = 0; n < pixels.size(); ++n) {
                    pixels[n] = static_cast<uint16_t>(next() * 2 + (next() & 1));
                    const uint32_t pick = next() % 8;
                    alpha[n] = pick < 3 ? 0 : pick < 6 ? 255 : static_cast<uint8_t>(next());
                    if (width % 3 == 0) alpha[n] = pick < 4 ? 0 : 255;  // piece masks: only 0 and 255
                }
                std::vector<uint16_t> before(screen.display.spanPixels());
                for (uint16_t& v : before) v = static_cast<uint16_t>(next() * 2 + (next() & 1));
                const int32_t x = static_cast<int32_t>(next() % 260) - 10;
                const int32_t y = static_cast<int32_t>(next() % 330) - 5;
                std::copy(before.begin(), before.end(), screen.display.backBuffer.get());
                const BlitTable& t = screen.blits();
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
                        t.blitAlphaThreshold(screen.display, x, y, stride, height, width, 1, 0, pixels.data(),
                                             alpha.data(), threshold, 200);
                        break;
                }
                std::vector<uint16_t> expected = before;
                for (int32_t j = 0; j < height; ++j) {
                    for (int32_t i = 0; i < width; ++i) {
                        const int32_t sx = x + i, sy = y + j;
                        const size_t n = static_cast<size_t>(j) * stride + 1 + i;
                        if (sx < 0 || sy < 0 || sx >= 240 || sy >= 320 || alpha[n] == 0) continue;
                        const int32_t f = kind == AlphaKind::Plain     ? alpha[n]
                                          : kind == AlphaKind::Shifted ? alpha[n] >> shift
                                          : alpha[n] > threshold       ? 200
                                                                       : 0;
                        uint16_t& d = expected[static_cast<size_t>(sy) * 240 + sx];
                        d = plainBlend(masks, d, pixels[n], f);
                    }
                }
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
            const int32_t factor = width % 7 == 0 ? 256 : width % 11 == 0 ? 0 : static_cast<int32_t>(next() % 257);
            std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
            for (uint16_t& v : pixels) v = static_cast<uint16_t>(next() * 2 + (next() & 1));
            const int32_t x = static_cast<int32_t>(next() % 260) - 10;
            const int32_t y = static_cast<int32_t>(next() % 330) - 5;
            screen.fill(0x5A5A);
            std::vector<uint16_t> expected(screen.display.backBuffer.get(), screen.display.backBuffer.get() + 240 * 320);
            screen.blits().blitScaled(screen.display, x, y, width, height, pixels.data(), factor);
            for (int32_t j = 0; j < height; ++j) {
                for (int32_t i = 0; i < width; ++i) {
                    const int32_t sx = x + i, sy = y + j;
                    if (sx < 0 || sy < 0 || sx >= 240 || sy >= 320) continue;
                    uint32_t out = 0;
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
    uint32_t state = 777;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    Screen screens[2] = {Screen(Layout::Standard, false), Screen(Layout::Standard, true)};
    const int32_t farPlaces[][2] = {{-100000, 5}, {5, 2000000000}, {-2000000000, -2000000000}, {239, 319}};
    for (int32_t width = 1; width <= 70; ++width) {
        const int32_t height = 1 + width % 9;
        std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
        std::vector<uint8_t> mask(pixels.size());
        const bool partly = width % 2 == 0;
        for (size_t n = 0; n < pixels.size(); ++n) {
            pixels[n] = static_cast<uint16_t>(next() * 2 + (next() & 1));
            const uint32_t pick = next() % 8;
            mask[n] = pick < 3 ? 0 : pick < 6 || !partly ? 255 : static_cast<uint8_t>(next());
        }
        SpriteRuns runs;
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 2) {
                for (size_t n = 0; n < mask.size(); n += 3) mask[n] = static_cast<uint8_t>(255 - mask[n]);
                runs.clear();
            }
            for (Screen& screen : screens) {
                Display& d = screen.display;
                runs.prepare(pixels.data(), mask.data(), static_cast<uint16_t>(width), static_cast<uint16_t>(height), d);
                for (int place = 0; place < 8; ++place) {
                    int32_t x = static_cast<int32_t>(next() % 320) - 40, y = static_cast<int32_t>(next() % 400) - 40;
                    if (place < 4) {
                        x = farPlaces[place][0];
                        y = farPlaces[place][1];
                    }
                    std::vector<uint16_t> before(d.spanPixels());
                    for (uint16_t& v : before) v = static_cast<uint16_t>(next() * 2 + (next() & 1));
                    std::copy(before.begin(), before.end(), d.backBuffer.get());
                    d.blits->blitAlpha(d, x, y, width, height, width, 0, 0, pixels.data(), mask.data());
                    const std::vector<uint16_t> expected(d.backBuffer.get(), d.backBuffer.get() + before.size());
                    std::copy(before.begin(), before.end(), d.backBuffer.get());
                    runs.draw(d, x, y);
                    ASSERT_EQ(expected, std::vector<uint16_t>(d.backBuffer.get(), d.backBuffer.get() + before.size()))
                        << "width " << width << " height " << height << " at " << x << "," << y << " pass " << pass
                        << (d.channelMasks[0] == 0x0F00 ? " on 4:4:4" : "");
                }
            }
        }
    }
}

}  // namespace
