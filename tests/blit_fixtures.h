// What the blitter tests share: a real 240 x 320 display on the headless backend in either layout, and
// the 5:6:5 blend rule written out per channel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "platform/headless/headless.h"

namespace fixtures {

enum class Layout { Standard, Rotated };

// A real 240 x 320 display on the headless backend in the given layout and pixel format.
struct Screen {
    Display display;

    Screen(Layout layout, bool format444) {
        headless::Config config;
        if (layout == Layout::Rotated) {
            config.xPitch = -640;
            config.yPitch = 2;
        }
        config.formatFlags = format444 ? 0x200 : 0x80;
        headless::reset(config);
        EXPECT_TRUE(openDisplay(display));
        selectBlitTable(display, layout == Layout::Standard);
    }
    uint16_t& at(int32_t x, int32_t y) { return display.backBase[x * display.xStep + y * display.yStep]; }
    void fill(uint16_t v) {
        for (uint32_t n = 0; n < display.spanPixels(); ++n) display.backBuffer[n] = v;
    }
    // The screen in reading order, whatever the layout.
    std::vector<uint16_t> picture() {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x) out.push_back(at(x, y));
        return out;
    }
    const BlitTable& blits() const { return *display.blits; }
};

inline constexpr Layout kLayouts[] = {Layout::Standard, Layout::Rotated};

// The blend of the 5:6:5 rule, written out per channel as a reference.
inline uint16_t referenceBlend(uint16_t d, uint16_t s, int32_t f) {
    int32_t out = 0;
    for (int32_t m : {0x001F, 0x07E0, 0xF800}) {
        const int32_t dc = d & m, sc = s & m;
        const int32_t t = (sc - dc) * f - dc;
        out |= m & (dc + (t >= 0 ? t / 256 : -((-t + 255) / 256)));
    }
    return static_cast<uint16_t>(out);
}

}  // namespace fixtures
