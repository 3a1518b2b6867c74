// Reducing a picture by area average in the display's format: each channel is averaged on its own and
// rounded, a source pixel split between two smaller pixels counts in each by its share, rows stay rows,
// and a size that is no reduction is refused without a write.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/picture_reduction.h"

namespace {

TEST(PictureReduction, ChannelsAreAveragedApartAndEachSourcePixelCountsByItsShare) {
    const struct Case {
        const char* what;
        PixelFormat format;
        int32_t width, height;
        std::vector<uint16_t> source;
        int32_t outWidth, outHeight;
        std::vector<uint16_t> expected;
    } cases[] = {
        {"a plain colour stays as it is", PixelFormat::Rgb565, 7, 5, std::vector<uint16_t>(35, 0x8410), 3, 2,
         std::vector<uint16_t>(6, 0x8410)},
        // Red 31 and blue 31 make red 16 and blue 16 (15.5 rounded up), and no green from a carry.
        {"red beside blue", PixelFormat::Rgb565, 2, 1, {0xF800, 0x001F}, 1, 1, {0x8010}},
        {"green full and green off", PixelFormat::Rgb565, 2, 1, {0x07E0, 0x0000}, 1, 1, {0x0400}},
        {"red beside blue, 4:4:4", PixelFormat::Rgb444, 2, 1, {0x0F00, 0x000F}, 1, 1, {0x0808}},
        // Three pixels into two: the middle one gives a third of each (31 / 3 = 10.3).
        {"the middle pixel is shared", PixelFormat::Rgb565, 3, 1, {0x0000, 0x001F, 0x0000}, 2, 1, {0x000A, 0x000A}},
        {"rows stay rows", PixelFormat::Rgb565, 2, 2, {0xF800, 0xF800, 0x001F, 0x001F}, 1, 2, {0xF800, 0x001F}},
        {"columns stay columns", PixelFormat::Rgb565, 2, 2, {0xF800, 0x001F, 0xF800, 0x001F}, 2, 1, {0xF800, 0x001F}},
        {"the same size is a copy", PixelFormat::Rgb565, 2, 1, {0x1234, 0xFEDC}, 2, 1, {0x1234, 0xFEDC}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> out(c.expected.size(), 0xDEAD);
        ASSERT_TRUE(reducePicture(c.source.data(), c.width, c.height, out.data(), c.outWidth, c.outHeight, c.format))
            << c.what;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], c.expected[i]) << c.what << ", pixel " << i << ": " << std::hex << out[i];
    }
}

TEST(PictureReduction, ASizeThatIsNoReductionIsRefusedUnwritten) {
    const std::vector<uint16_t> source(6, 0x8410);
    const struct {
        const char* what;
        int32_t outWidth, outHeight;
    } cases[] = {{"wider", 4, 2}, {"taller", 3, 3}, {"no width", 0, 2}, {"no height", 3, 0}, {"negative", -1, 2}};
    for (const auto& c : cases) {
        std::vector<uint16_t> out(16, 0xDEAD);
        EXPECT_FALSE(reducePicture(source.data(), 3, 2, out.data(), c.outWidth, c.outHeight, PixelFormat::Rgb565))
            << c.what;
        EXPECT_EQ(out, std::vector<uint16_t>(16, 0xDEAD)) << c.what;
    }
}

}  // namespace
