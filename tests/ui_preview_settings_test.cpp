// The preview's state: how the key steps it, where it lies in each size and corner, and its file, which
// round trips every state and, when damaged, means hidden with the defaults and is left as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "saved_game_fixtures.h"
#include "ui/preview_settings.h"

namespace {

class PreviewSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setDataFolder(temp.path + "/"); }
    void TearDown() override { setDataFolder(""); }
    std::string path() const { return temp.path + "/preview.dat"; }
    fixtures::TempFolder temp{"preview"};
};

// Starting hidden, each press shows size 0, then grows it to 1 and 2, then hides it with the size
// back at 0, and the next press shows it again at size 0.
TEST(PreviewSteps, TheKeyShowsGrowsAndHidesAndTheCornerKeyGoesRound) {
    PreviewSettings preview;
    const struct {
        bool shown;
        uint8_t sizeStep;
    } steps[] = {{true, 0}, {true, 1}, {true, 2}, {false, 0}, {true, 0}};
    for (const auto& s : steps) {
        preview.step();
        EXPECT_EQ(preview.shown, s.shown);
        EXPECT_EQ(preview.sizeStep, s.sizeStep);
    }

    // A hidden preview is shown where it was; a shown one moves on, clockwise.
    PreviewSettings corners;
    // The first call shows the preview at corner 1, the default, rather than moving it. After
    // that, each call goes 2, 3, 0, 1.
    corners.nextCorner();
    EXPECT_TRUE(corners.shown);
    EXPECT_EQ(corners.corner, 1);
    const uint8_t order[] = {2, 3, 0, 1};
    for (const uint8_t next : order) {
        corners.nextCorner();
        EXPECT_EQ(corners.corner, next);
    }
}

// The small, medium and large boxes are 80×60, 106×79 and 160×120 with a 3-pixel margin; the
// top-right corner also clears the tab of 13, giving a top of 16. For the narrow picture at the
// large size, the height is 120 and the width is 150 × 120 / 240 = 75. The 100×74 picture stays at
// its own size in the medium box, and in the small box it becomes 80 × 59.
TEST(PreviewBox, EachSizeAndCornerFitsTheScreenInThePicturesShape) {
    const struct {
        const char* what;
        int32_t pictureWidth, pictureHeight;
        uint8_t sizeStep;
        uint8_t corner;
        os::FrameRect box;
    } cases[] = {
        {"small, top left", 320, 240, 0, 0, {3, 3, 83, 63}},
        {"small, top right, below the tab", 320, 240, 0, 1, {237, 16, 317, 76}},
        {"small, bottom right", 320, 240, 0, 2, {237, 177, 317, 237}},
        {"small, bottom left", 320, 240, 0, 3, {3, 177, 83, 237}},
        {"medium, top right", 320, 240, 1, 1, {211, 16, 317, 95}},
        {"large, top right", 320, 240, 2, 1, {157, 16, 317, 136}},
        {"large, bottom right", 320, 240, 2, 2, {157, 117, 317, 237}},
        {"large, bottom left", 320, 240, 2, 3, {3, 117, 163, 237}},
        // A narrow picture fills the height, a flat one the width; neither is ever enlarged.
        {"narrow", 150, 240, 2, 0, {3, 3, 78, 123}},
        {"flat", 320, 80, 2, 0, {3, 3, 163, 43}},
        {"small picture", 100, 74, 1, 0, {3, 3, 103, 77}},
        {"small picture, smallest size", 100, 74, 0, 0, {3, 3, 83, 62}},
    };
    for (const auto& c : cases) {
        PreviewSettings preview;
        preview.shown = true;
        preview.sizeStep = c.sizeStep;
        preview.corner = c.corner;
        const os::FrameRect r = preview.box(320, 240, c.pictureWidth, c.pictureHeight, 13);
        EXPECT_EQ(r.left, c.box.left) << c.what;
        EXPECT_EQ(r.top, c.box.top) << c.what;
        EXPECT_EQ(r.right, c.box.right) << c.what;
        EXPECT_EQ(r.bottom, c.box.bottom) << c.what;
    }

    // Hidden, or no picture: nothing to draw.
    PreviewSettings hidden;
    const os::FrameRect none = hidden.box(320, 240, 320, 240, 13);
    EXPECT_EQ(none.right - none.left, 0);
    PreviewSettings shown;
    shown.shown = true;
    // A picture with zero width also yields a box of zero width.
    const os::FrameRect empty = shown.box(320, 240, 0, 240, 13);
    EXPECT_EQ(empty.right - empty.left, 0);
}

TEST_F(PreviewSettingsTest, HiddenUntilShownAndEveryStateIsKept) {
    PreviewSettings preview;
    preview.load();
    EXPECT_FALSE(preview.shown);
    // Every size and corner combination is saved both shown and hidden, and each must read back
    // unchanged.
    for (uint8_t step = 0; step < PreviewSettings::kSizeSteps; ++step)
        for (uint8_t corner = 0; corner < PreviewSettings::kCorners; ++corner)
            for (const bool shown : {false, true}) {
                preview.shown = shown;
                preview.sizeStep = step;
                preview.corner = corner;
                ASSERT_TRUE(preview.save());
                PreviewSettings read;
                read.load();
                EXPECT_EQ(read.shown, shown);
                EXPECT_EQ(read.sizeStep, step);
                EXPECT_EQ(read.corner, corner);
            }
}

TEST_F(PreviewSettingsTest, ADamagedFileHidesThePreviewAndIsLeftAsItIs) {
    // A valid file is eight bytes: "TVPV", version 1, then shown, size step and corner. These
    // cases cover empty, short and long files, a wrong tag, a wrong version, a shown byte of 2, a
    // size of 3 and a corner of 4.
    const std::vector<uint8_t> cases[] = {
        {},
        {'T', 'V', 'P', 'V', 1, 1, 0},
        {'T', 'V', 'P', 'V', 1, 1, 0, 0, 0},
        {'T', 'V', 'P', 'X', 1, 1, 0, 0},
        {'T', 'V', 'P', 'V', 2, 1, 0, 0},
        {'T', 'V', 'P', 'V', 1, 2, 0, 0},
        {'T', 'V', 'P', 'V', 1, 1, 3, 0},
        {'T', 'V', 'P', 'V', 1, 1, 0, 4},
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        ASSERT_TRUE(fixtures::writeFile(path(), bytes));
        PreviewSettings preview;
        // Non-default values are set first, so the expectations below prove that load() overwrites
        // them with the defaults: hidden, size 0, corner 1.
        preview.shown = true;
        preview.sizeStep = 2;
        preview.corner = 3;
        preview.load();
        EXPECT_FALSE(preview.shown) << bytes.size();
        EXPECT_EQ(preview.sizeStep, 0) << bytes.size();
        EXPECT_EQ(preview.corner, 1) << bytes.size();
        // A failed load leaves the file's bytes untouched.
        EXPECT_EQ(fixtures::readAll(path()), bytes);
    }
}

}  // namespace
