// Tap targets and the landscape screen space.
#include <gtest/gtest.h>

#include "gfx/image.h"
#include "gfx/button.h"

namespace {

TEST(Button, HitIncludesBothEdgesAndIgnoresNegativePoints) {
    const Button b{10, 20, 30, 5, 7};
    struct Case {
        int32_t x, y, expected;
    };
    const Case cases[] = {
        {10, 20, 7}, {40, 25, 7}, {41, 25, -1}, {40, 26, -1}, {9, 22, -1}, {25, 19, -1}, {-1, 22, -1}, {25, -3, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(b.hit(c.x, c.y), c.expected) << c.x << "," << c.y;
    const Button big{0, 0, 65535, 65535, 65535};
    EXPECT_EQ(big.hit(65535, 65535), 65535);
    EXPECT_EQ(big.hit(-1, 0), -1);
}

TEST(Button, PlacedImagesInTheLandscapeSpace) {
    Image image;
    image.setSize(20, 30);  // landscape 30 wide, 20 high
    placeAt(image, 0, 5);
    EXPECT_EQ(image.x, 5);
    EXPECT_EQ(image.y, 290);
    // A tap on frame row 319 lies at landscape X 1; the image reaches from landscape X 0 to 30.
    EXPECT_EQ(landscapeX(10, 319), 1);
    EXPECT_EQ(landscapeY(10, 319), 10);
    EXPECT_TRUE(containsPoint(image, 5, 320));
    EXPECT_TRUE(containsPoint(image, 25, 290));
    EXPECT_FALSE(containsPoint(image, 26, 300));
    EXPECT_FALSE(containsPoint(image, 10, 289));
    placeAt(image, -10, -4);  // partly off the screen: still hit on the visible part
    EXPECT_TRUE(containsPoint(image, 0, 319));
}

}  // namespace
