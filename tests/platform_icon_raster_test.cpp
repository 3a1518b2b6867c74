// The bar's icons drawn from their paths: every icon of the bar reads whole and shows; a stroke lies where
// its path runs, two units wide, with soft edges; a path the reader does not know draws nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/control_bar.h"
#include "platform/icon_raster.h"

namespace {

uint32_t inked(const std::vector<uint8_t>& coverage) {
    uint32_t n = 0;
    for (uint8_t c : coverage) n += c > 127;
    return n;
}

TEST(IconRaster, EveryIconOfTheBarReadsAndShows) {
    uint32_t count = 0;
    const bar::BarButton* buttons = bar::barButtons(count);
    ASSERT_GT(count, 0u);
    for (uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(buttons[i].id);
        std::vector<uint8_t> coverage;
        ASSERT_TRUE(rasterizeIcon(buttons[i].icon, 48, coverage));
        // Strokes, not a filled square: between a twentieth and half of the box.
        EXPECT_GT(inked(coverage), 48u * 48u / 20u);
        EXPECT_LT(inked(coverage), 48u * 48u / 2u);
    }
}

TEST(IconRaster, AStrokeLiesWhereItsPathRuns) {
    struct Case {
        const char* what;
        const char* path;
        int inkedRow;  // a row of the 24-pixel square the stroke covers, across the middle
    };
    const Case cases[] = {
        {"absolute line", "M2 12H22", 12},
        {"relative line", "M2 12h20", 12},
        {"line by L with its pairs run on", "M2 6L12 6 22 6", 6},
        {"a closed box's bottom side", "M2 4h20v16H2z", 19},
        {"the bottom of a half circle", "M2 8a10 10 0 0 0 20 0", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> coverage;
        ASSERT_TRUE(rasterizeIcon(c.path, 24, coverage));
        EXPECT_GE(coverage[c.inkedRow * 24 + 12], 200) << "no stroke in the middle of row " << c.inkedRow;
        EXPECT_EQ(coverage[1 * 24 + 12], 0) << "ink far from the path";
    }
    // Two units wide at one pixel a unit: on a pixel boundary it covers two rows whole; through the middle
    // of a row, that row whole and half of each row beside it.
    std::vector<uint8_t> coverage;
    ASSERT_TRUE(rasterizeIcon("M0 12H24", 24, coverage));
    EXPECT_EQ(coverage[11 * 24 + 12], 255);
    EXPECT_EQ(coverage[12 * 24 + 12], 255);
    EXPECT_EQ(coverage[10 * 24 + 12], 0);
    EXPECT_EQ(coverage[13 * 24 + 12], 0);
    ASSERT_TRUE(rasterizeIcon("M0 12.5H24", 24, coverage));
    EXPECT_EQ(coverage[12 * 24 + 12], 255);
    EXPECT_NEAR(coverage[11 * 24 + 12], 128, 1);
    EXPECT_NEAR(coverage[13 * 24 + 12], 128, 1);
}

TEST(IconRaster, APathItCannotReadDrawsNothing) {
    for (const char* path : {"M2", "Q2 2 4 4", "2 2", "M2 2 L", "M2 2z 4"}) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> coverage;
        EXPECT_FALSE(rasterizeIcon(path, 16, coverage));
        EXPECT_EQ(inked(coverage), 0u);
    }
}

}  // namespace
