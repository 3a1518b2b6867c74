// The rectangles a frame changed: cut to the screen, overlapping ones merged, and a full list merged
// where it grows least, so that every pixel added is still covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/changed_area.h"

namespace {

// Right and bottom edges are exclusive, so {0, 0, 10, 10} covers x and y from 0 to 9.
bool covers(const ChangedArea& a, int32_t x, int32_t y) {
    for (uint32_t i = 0; i < a.count; ++i) {
        const os::FrameRect& r = a.rects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

TEST(ChangedArea, KeepsEveryAddedPixelCoveredOnce) {
    struct Case {
        const char* name;
        std::vector<os::FrameRect> added;
        uint32_t count;  // rectangles left
        uint64_t area;
    };
    std::vector<os::FrameRect> grid;  // twenty 5 x 5 squares 10 pixels apart: more than the list holds
    // Laid out as 4 rows of 5 squares, with 5-pixel gaps so that none of them overlap.
    for (int32_t i = 0; i < 20; ++i) grid.push_back({(i % 5) * 10, (i / 5) * 10, (i % 5) * 10 + 5, (i / 5) * 10 + 5});
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}, 2, 200},
        {"overlapping merge", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 1, 225},
        {"a merge that meets a third", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 4}}, 1, 300},
        {"cut to the screen", {{-10, -10, 5, 5}, {230, 310, 260, 330}}, 2, 25 + 100},
        {"off the screen or empty", {{-10, 0, 0, 10}, {240, 0, 250, 10}, {5, 5, 5, 9}}, 0, 0},
        {"more than the list holds", grid, ChangedArea::kCapacity, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedArea a;
        // Without clear(), as the last test shows, an add sets whole instead of storing
        // rectangles.
        a.clear();
        for (const os::FrameRect& r : c.added) a.add(r, 240, 320);
        EXPECT_FALSE(a.whole);
        EXPECT_EQ(a.count, c.count);
        if (c.area != 0) {
            EXPECT_EQ(a.area(), c.area);
        }
        // Every added pixel that lies on the screen must still be covered, and no two kept
        // rectangles may share a pixel.
        for (const os::FrameRect& r : c.added)
            for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, 320); ++y)
                for (int32_t x = std::max(r.left, 0); x < std::min(r.right, 240); ++x)
                    ASSERT_TRUE(covers(a, x, y)) << x << ", " << y;
        for (uint32_t i = 0; i < a.count; ++i)
            for (uint32_t k = i + 1; k < a.count; ++k)
                EXPECT_TRUE(isEmpty(intersection(a.rects[i], a.rects[k]))) << i << " and " << k << " overlap";
    }
}

TEST(ChangedArea, TheWholeScreenTakesNoRectangles) {
    ChangedArea a;
    // A fresh area that was never cleared reports whole after an add and keeps no rectangles.
    a.add({0, 0, 10, 10}, 240, 320);
    EXPECT_TRUE(a.whole);
    EXPECT_EQ(a.count, 0u);
}

}  // namespace
