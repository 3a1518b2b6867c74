// The display on every layout the handheld may report, and the whole-buffer operations.
#include <gtest/gtest.h>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "platform/headless/headless.h"

namespace {

// One layout the headless backend can report: pitches in bytes and format flags as given, then the
// steps, offset range, channel masks and standard flag that opening the display is expected to
// derive from them.
struct Layout {
    const char* name;
    int32_t xPitch, yPitch;
    uint32_t flags;
    int32_t xStep, yStep, minOffset, maxOffset;
    uint32_t masks[3];
    bool standard;
};

// Steps are the pitches divided by the two bytes of a pixel; for the rotated row, xStep -320 and
// yStep 1 give offsets from 239 * -320 = -76480 up to 319 * 1 = 319, and the standard row reaches
// 239 + 319 * 240 = 76799.
const Layout kLayouts[] = {
    {"standard 565", 2, 480, os::kFormat565, 1, 240, 0, 76799, {0x001F, 0x07E0, 0xF800}, true},
    {"rotated 565", -640, 2, os::kFormat565, -320, 1, -76480, 319, {0x001F, 0x07E0, 0xF800}, false},
    {"standard 444", 2, 480, os::kFormat444, 1, 240, 0, 76799, {0x0F00, 0x00F0, 0x000F}, true},
    {"both flags: 565 wins", 2, 480, 0x280, 1, 240, 0, 76799, {0x001F, 0x07E0, 0xF800}, true},
    {"unknown format", 2, 480, 0x10, 1, 240, 0, 76799, {0, 0, 0}, true},
    {"upside down", -2, -480, os::kFormat565, -1, -240, -76799, 0, {0x001F, 0x07E0, 0xF800}, false},
};

// Resets the headless backend before opening, so each call starts from fresh backend state; the
// standard blit table is chosen only when both pitches match the standard layout, as the standard
// column of kLayouts expects.
void openWith(Display& display, int32_t xPitch, int32_t yPitch, uint32_t flags) {
    headless::Config config;
    config.xPitch = xPitch;
    config.yPitch = yPitch;
    config.formatFlags = flags;
    headless::reset(config);
    ASSERT_TRUE(openDisplay(display));
    const os::DisplayProperties& p = display.properties;
    selectBlitTable(display, p.xPitch == 2 && p.yPitch == 480);
}

TEST(Display, LayoutsGiveStepsOffsetsMasksAndTable) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        Display d;
        openWith(d, l.xPitch, l.yPitch, l.flags);
        EXPECT_EQ(d.width, 240);
        EXPECT_EQ(d.height, 320);
        EXPECT_EQ(d.xStep, l.xStep);
        EXPECT_EQ(d.yStep, l.yStep);
        EXPECT_EQ(d.minOffset, l.minOffset);
        EXPECT_EQ(d.maxOffset, l.maxOffset);
        // Every layout covers 76800 pixels, whichever way it runs, so the span is 153600 bytes.
        EXPECT_EQ(d.spanPixels() * 2, 153600u);
        // backBase is shifted by minOffset so that any offset from minOffset to maxOffset indexes
        // inside backBuffer; for the rotated row that is backBuffer + 76480.
        EXPECT_EQ(d.backBase, d.backBuffer.get() - d.minOffset);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.channelMasks[i], l.masks[i]);
        EXPECT_EQ(d.standardLayout, l.standard);
    }
}

TEST(Display, RotatedLayoutPlacesScreenCorners) {
    Display d;
    openWith(d, -640, 2, os::kFormat565);
    // Screen pixel (0, 0) sits at offset 0, which is 76480 pixels into the buffer, while (239, 0)
    // sits at 239 * -320 = -76480, the buffer's first pixel.
    EXPECT_EQ(&d.backBase[0 * d.xStep + 0 * d.yStep], d.backBuffer.get() + 76480);
    EXPECT_EQ(&d.backBase[239 * d.xStep + 0 * d.yStep], d.backBuffer.get() + 0);
}

TEST(Display, WholeBufferOperations) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool is444;
        uint16_t start;
        void (*operation)(Display&);
        uint16_t expected;
    };
    // Dimming halves each channel: 565 white 31, 63, 31 becomes 15, 31, 15, packed as 0x7BEF, and
    // 444 white becomes 7 in each channel, 0x0777; a 444 fill converts the colour first, as
    // convertTo444 does.
    const Case cases[] = {
        {"dim 565 white", os::kFormat565, false, 0xFFFF, dimBackBuffer, 0x7BEF},
        {"dim 444 white", os::kFormat444, true, 0x0FFF, dimBackBuffer, 0x0777},
        {"dim unknown format is black", 0x10, false, 0xFFFF, dimBackBuffer, 0x0000},
        {"fill 565", os::kFormat565, false, 0, [](Display& d) { fillBackBuffer(d, 0x1111); }, 0x1111},
        {"fill 444 converts", os::kFormat444, true, 0, [](Display& d) { fillBackBuffer(d, 0x1111); }, 0x0128},
        {"clear", os::kFormat565, false, 0xABCD, clearBackBuffer, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on the standard and the rotated layout, since whole-buffer operations are
        // expected to treat the span alike whatever its order.
        for (auto pitches : {std::pair<int32_t, int32_t>{2, 480}, {-640, 2}}) {
            Display d;
            openWith(d, pitches.first, pitches.second, c.flags);
            EXPECT_EQ(d.format, c.is444 ? PixelFormat::Rgb444 : PixelFormat::Rgb565);
            for (uint32_t n = 0; n < d.spanPixels(); ++n) d.backBuffer[n] = c.start;
            c.operation(d);
            for (uint32_t n = 0; n < d.spanPixels(); ++n) ASSERT_EQ(d.backBuffer[n], c.expected) << n;
        }
    }
}

// The format belongs to each display: a second display of the other format changes nothing in the first.
TEST(Display, TwoDisplaysKeepTheirOwnFormat) {
    Display standard, other;
    openWith(standard, 2, 480, 0x80);
    openWith(other, 2, 480, 0x200);
    ASSERT_EQ(standard.format, PixelFormat::Rgb565);
    ASSERT_EQ(other.format, PixelFormat::Rgb444);
    const uint8_t mask[1] = {255};
    for (Display* d : {&standard, &other}) {
        fillBackBuffer(*d, 0x1111);
        // The same 565 colour goes through each display's own blit table at (5, 7), which is index
        // 7 * 240 + 5 in the standard layout both use.
        d->blits->blitMaskColour(*d, 5, 7, 1, 1, mask, 0xF800);
    }
    EXPECT_EQ(standard.backBuffer[0], 0x1111);
    EXPECT_EQ(other.backBuffer[0], 0x0128);
    // Mask 255 leaves the colour one step below its own value in every non-zero channel.
    EXPECT_EQ(standard.backBuffer[7 * 240 + 5], 0xF000);
    EXPECT_EQ(other.backBuffer[7 * 240 + 5], 0x0E00);
}

TEST(Display, ConvertTo444KeepsTopBitsOfEachChannel) {
    EXPECT_EQ(convertTo444(0xFFFF), 0x0FFF);
    // 0x1111 splits into 565 fields 2, 8 and 17; keeping the top four bits of each gives 1, 2 and
    // 8, hence 0x0128.
    EXPECT_EQ(convertTo444(0x1111), 0x0128);
    EXPECT_EQ(convertTo444(0x0001), 0x0000);  // a nearly black picture pixel becomes transparent
    EXPECT_EQ(convertTo444(0xF800), 0x0F00);
    EXPECT_EQ(convertTo444(0x07E0), 0x00F0);
    EXPECT_EQ(convertTo444(0x001F), 0x000F);
}

// Every game colour goes to the chooser and comes back unchanged; the widened channels reach 0 and 255.
TEST(Display, ChooserColoursRoundTrip) {
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        const uint16_t colour = static_cast<uint16_t>(c & ~0x0020u);  // green's lowest bit is never set
        ASSERT_EQ(colourFromChooser(chooserFromColour(colour)), colour) << c;
    }
    EXPECT_EQ(chooserFromColour(0x0000), 0x000000u);
    EXPECT_EQ(chooserFromColour(0xFFDF), 0xFFFFFFu);
    // Without green's lowest bit, 0x1111 has fields 2, 4 and 17; widening each to eight bits by
    // repeating its top bits gives 0x10, 0x21 and 0x8C, with the low field in the top byte.
    EXPECT_EQ(chooserFromColour(0x1111), 0x8C2110u);
}

TEST(Display, ColourConversions) {
    EXPECT_EQ(colourFromChooser(0x00FFFFFF), 0xFFDF);
    EXPECT_EQ(colourFromChooser(0x0000FF00), 0x07C0);
    EXPECT_EQ(colourFromChooser(0x000000FF), 0xF800);
    EXPECT_EQ(colourFromChooser(0x00FF0000), 0x001F);
    // Two rows of 3 pixels, bottom row first, each row padded to 12 bytes.
    const uint8_t rows[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 9, 9, 9,
                            255, 255, 255, 0, 0, 0, 8, 16, 24, 9, 9, 9};
    uint16_t out[6];
    // Output is top row first: the second input row fills out[0..2] and the first fills out[3..5],
    // each triple read as blue, green, red, so 8, 16, 24 becomes colourFromRgb(24, 16, 8); the
    // three padding bytes of 9 are skipped.
    convertBgrRows(rows, out, 3, 2);
    const uint16_t expected[6] = {0xFFDF, 0x0000, colourFromRgb(24, 16, 8), 0xF800, 0x07C0, 0x001F};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(Display, EndFrameCopiesStraightOrTurned) {
    for (auto pitches : {std::pair<int32_t, int32_t>{2, 480}, {-640, 2}}) {
        for (bool flipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << pitches.first << " flipped " << flipped);
            Display d;
            openWith(d, pitches.first, pitches.second, 0x80);
            // Each logical pixel is written through backBase with the layout's steps and holds its
            // own index x + 240 * y, so the presented frame shows where each pixel went.
            for (int32_t y = 0; y < 320; ++y)
                for (int32_t x = 0; x < 240; ++x)
                    d.backBase[x * d.xStep + y * d.yStep] = static_cast<uint16_t>(x + 240 * y);
            d.flipped = flipped;
            beginFrame(d);
            ASSERT_NE(d.frameBuffer, nullptr);
            endFrame(d);
            // A flipped display is expected to present the picture turned half around, so (x, y)
            // lands at (239 - x, 319 - y) on the frame.
            for (auto [x, y] : {std::pair<int32_t, int32_t>{0, 0}, {239, 0}, {10, 20}, {239, 319}}) {
                const int32_t sx = flipped ? 239 - x : x;
                const int32_t sy = flipped ? 319 - y : y;
                EXPECT_EQ(headless::framePixel(sx, sy), static_cast<uint16_t>(x + 240 * y));
            }
        }
    }
}

TEST(Display, NullFrameBufferLosesTheFrameOnly) {
    headless::Config config;
    config.nullFrameBuffer = true;
    headless::reset(config);
    Display d;
    ASSERT_TRUE(openDisplay(d));
    fillBackBuffer(d, 0x1234);
    beginFrame(d);
    EXPECT_EQ(d.frameBuffer, nullptr);
    // endFrame is expected to return 1 and present nothing: only this frame is lost.
    EXPECT_EQ(endFrame(d), 1);
    EXPECT_EQ(headless::framesPresented(), 0u);
}

TEST(Display, FailingDisplayReportsFalse) {
    headless::Config config;
    config.failDisplay = true;
    headless::reset(config);
    Display d;
    EXPECT_FALSE(openDisplay(d));
    EXPECT_EQ(d.backBuffer, nullptr);
}

}  // namespace
