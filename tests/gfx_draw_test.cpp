// Drawing operations on images, and the loading progress bar that is drawn with one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "gfx/progress_bar.h"
#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"

namespace {

enum class Layout { Standard, Rotated };
const Layout kLayouts[] = {Layout::Standard, Layout::Rotated};

struct Screen {
    Display display;

    // The rotated layout uses a negative x pitch and a y pitch of 2. at() indexes through xStep
    // and yStep, so tests read logical x and y in either layout. The 0x5A5A fill marks pixels that
    // no drawing touched.
    explicit Screen(Layout layout) {
        headless::Config config;
        if (layout == Layout::Rotated) {
            config.xPitch = -640;
            config.yPitch = 2;
        }
        headless::reset(config);
        EXPECT_TRUE(openDisplay(display));
        selectBlitTable(display, layout == Layout::Standard);
        fill(0x5A5A);
    }
    uint16_t& at(int32_t x, int32_t y) { return display.backBase[x * display.xStep + y * display.yStep]; }
    void fill(uint16_t v) {
        for (uint32_t n = 0; n < display.spanPixels(); ++n) display.backBuffer[n] = v;
    }
};

void makePicture(Image& image, uint16_t width, uint16_t height) {
    image.dropBuffers();
    image.pixels = std::make_unique<uint16_t[]>(size_t(width) * height);
    // Values run n % 60000 + 1: never zero, so none is taken as keyed black, and distinct below
    // 60000, so a wrong index shows.
    for (uint32_t n = 0; n < uint32_t(width) * height; ++n) image.pixels[n] = static_cast<uint16_t>(n % 60000 + 1);
    image.setSize(width, height);
}

void addAlpha(Image& image, uint8_t value) {
    image.alpha = std::make_unique<uint8_t[]>(size_t(image.width) * image.height);
    for (uint32_t n = 0; n < uint32_t(image.width) * image.height; ++n) image.alpha[n] = value;
}

TEST(DrawImage, FullScreenPicturesFillTheFrameWhateverTheirPosition) {
    struct Case {
        uint16_t width, height;
    };
    // A full-screen picture of either orientation is laid into the frame 240 pixels per row, and
    // image.x and image.y are ignored.
    for (const Case c : {Case{240, 320}, Case{320, 240}}) {
        for (Layout layout : kLayouts) {
            Screen s(layout);
            Image image;
            makePicture(image, c.width, c.height);
            image.x = 10;
            image.y = 10;
            drawImage(image, s.display);
            // Both sizes are laid into the frame row after row, 240 pixels to a frame row.
            for (int32_t y = 0; y < 320; ++y)
                for (int32_t x = 0; x < 240; ++x)
                    ASSERT_EQ(s.at(x, y), image.pixels[x + 240 * y]) << c.width << " at " << x << ", " << y;
        }
    }
}

TEST(DrawImage, OtherPicturesAreDrawnAtTheirPosition) {
    for (Layout layout : kLayouts) {
        Screen s(layout);
        Image image;
        makePicture(image, 30, 20);
        image.x = 230;
        image.y = -5;
        drawImage(image, s.display);
        // At (230, -5), the 5 rows above the screen and the 20 columns past x 239 are cut. Screen
        // (230, 0) shows picture row 5, and screen (239, 14) shows row 19, column 9.
        EXPECT_EQ(s.at(230, 0), image.pixels[5 * 30]);
        EXPECT_EQ(s.at(239, 14), image.pixels[19 * 30 + 9]);
        // Just left of the picture, and one row below its last row at -5 + 20 = 15.
        EXPECT_EQ(s.at(229, 0), 0x5A5A);
        EXPECT_EQ(s.at(230, 15), 0x5A5A);
    }
}

TEST(DrawImage, KeyedAlphaAndThresholdGoThroughTheTable) {
    for (Layout layout : kLayouts) {
        Screen s(layout);
        Image image;
        makePicture(image, 4, 4);
        // Index 5 in a 4-wide picture is (1, 1), so that screen pixel must keep the marker.
        image.pixels[5] = 0;
        image.x = 100;
        image.y = 200;
        drawImageKeyed(image, s.display);
        EXPECT_EQ(s.at(100, 200), image.pixels[0]);
        EXPECT_EQ(s.at(101, 201), 0x5A5A);  // black is transparent

        s.fill(0x0000);
        image.pixels[0] = 0xFFFF;
        addAlpha(image, 255);
        image.alpha[1] = 0;
        drawAlphaImage(image, s.display);
        // Full alpha white over black is asserted to give 0xF7DE rather than 0xFFFF, and alpha 0
        // leaves black.
        EXPECT_EQ(s.at(100, 200), 0xF7DE);
        EXPECT_EQ(s.at(101, 200), 0x0000);

        s.fill(0xFFFF);
        image.alpha[0] = 100;
        image.alpha[2] = 101;
        image.pixels[2] = 0xFFFF;
        // Over white, alpha 100, equal to the threshold, and alpha 101 with white both give
        // 0xF7DE, while alpha 0 leaves white.
        drawAlphaImageThreshold(image, s.display, 100, 255);
        EXPECT_EQ(s.at(100, 200), 0xF7DE);  // alpha at the threshold: factor 0 darkens one step
        EXPECT_EQ(s.at(101, 200), 0xFFFF);  // alpha 0
        EXPECT_EQ(s.at(102, 200), 0xF7DE);  // white at full strength
    }
}

TEST(DrawImage, ImagesWithoutPixelsDrawNothing) {
    Screen s(Layout::Standard);
    Image entry;  // a catalogue entry keeps only its size and thumbnail
    entry.setSize(240, 320);
    // A size without pixels makes each of the four draw calls a no-op.
    drawImage(entry, s.display);
    drawImageKeyed(entry, s.display);
    drawAlphaImage(entry, s.display);
    drawAlphaImageThreshold(entry, s.display, 0, 255);
    EXPECT_EQ(s.at(0, 0), 0x5A5A);
    EXPECT_EQ(s.at(239, 319), 0x5A5A);
}

TEST(DrawThumbnailScaled, PlacesAtTheLandscapeCornerAndScales) {
    Screen s(Layout::Standard);
    Image entry;
    entry.thumbnail = std::make_unique<uint16_t[]>(74 * 100);
    for (int n = 0; n < 74 * 100; ++n) entry.thumbnail[n] = 0xFFFF;
    entry.thumbWidth = 74;
    entry.thumbHeight = 100;
    // Sets entry.x and entry.y and draws the 74 x 100 thumbnail from (34, 217) to (107, 316). The
    // white thumbnail shows as 0x39E7, and the pixels just outside keep the marker.
    drawThumbnailScaled(entry, s.display, 3, 34, 64);
    EXPECT_EQ(entry.x, 34);
    EXPECT_EQ(entry.y, 217);
    EXPECT_EQ(s.at(34, 217), 0x39E7);
    EXPECT_EQ(s.at(107, 316), 0x39E7);
    EXPECT_EQ(s.at(33, 217), 0x5A5A);
    EXPECT_EQ(s.at(108, 316), 0x5A5A);

    Image bare;
    bare.thumbHeight = 100;
    drawThumbnailScaled(bare, s.display, 50, 20, 64);
    EXPECT_EQ(bare.x, 20);
    // With no thumbnail buffer only the position is set. Both asserted positions fit y = 320 -
    // thumbHeight - the third argument: 217 and 170.
    EXPECT_EQ(bare.y, 170);
}

TEST(StampMask, WritesTheValueOnlyUnderTheShape) {
    ShapeMask mask;
    const uint8_t shape[4 * 3] = {1, 0, 0, 1,  //
                                  0, 9, 0, 0,  //
                                  0, 0, 255, 0};
    mask.mask = std::make_unique<uint8_t[]>(4 * 3);
    std::copy(shape, shape + 4 * 3, mask.mask.get());
    mask.width = 4;
    mask.height = 3;
    std::vector<uint8_t> map(10 * 6, 2);
    // Any nonzero mask byte (1, 9 or 255) writes 5 at offset (3, 2) in the 10-wide map, and zero
    // bytes leave 2. Mask row 0 has bytes at columns 0 and 3, which land at map columns 3 and 6.
    stampMask(mask, map.data(), 10, 3, 2, 4, 3, 5);
    const std::vector<uint8_t> expected = {
        2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  //
        2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  //
        2, 2, 2, 5, 2, 2, 5, 2, 2, 2,  //
        2, 2, 2, 2, 5, 2, 2, 2, 2, 2,  //
        2, 2, 2, 2, 2, 5, 2, 2, 2, 2,  //
        2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    };
    EXPECT_EQ(map, expected);

    // A rectangle narrower than the mask still steps through the mask by its own width.
    std::vector<uint8_t> narrow(3 * 3, 0);
    // With a 2-wide rectangle, rect row 1 still reads mask bytes 4 and 5, that is {0, 9}, and row
    // 2 reads {0, 0}.
    stampMask(mask, narrow.data(), 3, 0, 0, 2, 3, 7);
    EXPECT_EQ(narrow, (std::vector<uint8_t>{7, 0, 0, 0, 7, 0, 0, 0, 0}));

    // A rectangle larger than the mask (a part mask smaller than its figure) stamps only what the
    // mask holds instead of reading past it.
    std::vector<uint8_t> wide(6 * 5, 0);
    stampMask(mask, wide.data(), 6, 0, 0, 6, 5, 3);
    EXPECT_EQ(wide, (std::vector<uint8_t>{3, 0, 0, 3, 0, 0,  //
                                          0, 3, 0, 0, 0, 0,  //
                                          0, 0, 3, 0, 0, 0,  //
                                          0, 0, 0, 0, 0, 0,  //
                                          0, 0, 0, 0, 0, 0}));
}

// --- The progress bar -----------------------------------------------------------------------------

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A per-process folder lets concurrent test runs not share progress_bar.bmpa, and
        // setAssetFolder points bar.load at it.
        folder = std::filesystem::temp_directory_path() / ("tavorinex_gfx_progress_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        setAssetFolder(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // A format B bar whose alpha plane is given; every pixel white.
    void writeBar(uint16_t width, uint16_t height, const std::vector<uint8_t>& alpha) {
        // Only the signature, offset, width and height are set. Then come two white bytes per
        // pixel, two zero bytes when needed for 4-byte alignment, and one alpha byte per pixel.
        // For 4 x 2, 54 + 16 = 70, so 2 pad bytes put the alpha at 72.
        std::vector<uint8_t> b(54, 0);
        b[0] = 'B';
        b[1] = 'M';
        storeLE32(&b[10], 54);
        storeLE32(&b[18], width);
        storeLE32(&b[22], height);
        for (uint32_t n = 0; n < uint32_t(width) * height; ++n) {
            b.push_back(0xFF);
            b.push_back(0xFF);
        }
        if ((54 + 2 * width * height) % 4) b.insert(b.end(), {0, 0});
        b.insert(b.end(), alpha.begin(), alpha.end());
        std::FILE* f = std::fopen((folder / "progress_bar.bmpa").c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    std::filesystem::path folder;
};

TEST_F(ProgressBarTest, PlacementCentresTheBar) {
    struct Case {
        uint16_t width, height;
        int16_t x, y;
    };
    // Expected positions per size, including negative ones for a bar taller than the screen and
    // for a full-screen one.
    const Case cases[] = {{100, 100, 70, 110}, {20, 200, 20, -30}, {240, 320, -40, -40}, {3, 1, 119, 161}};
    for (const Case& c : cases) {
        writeBar(c.width, c.height, std::vector<uint8_t>(size_t(c.width) * c.height, 1));
        ProgressBar bar;
        EXPECT_TRUE(bar.load(PixelFormat::Rgb565));
        EXPECT_EQ(bar.image.x, c.x) << c.width << " x " << c.height;
        EXPECT_EQ(bar.image.y, c.y) << c.width << " x " << c.height;
    }
}

TEST_F(ProgressBarTest, ThresholdFillsTheBarAndDarkensTheRest) {
    // Pixel alphas: 0, 1, 195, 255 in the first row of a 4 x 2 bar; the second row 200.
    writeBar(4, 2, {0, 1, 195, 255, 200, 200, 200, 200});
    ProgressBar bar;
    ASSERT_TRUE(bar.load(PixelFormat::Rgb565));
    struct Step {
        int32_t value;
        uint16_t expected[4];  // first row after this call, over a screen that started white
    };
    // Calls accumulate: a pixel not yet filled darkens by one step per call.
    const Step steps[] = {
        {255, {0xFFFF, 0xF7DE, 0xF7DE, 0xF7DE}},
        {200, {0xFFFF, 0xEFBD, 0xEFBD, 0xF7DE}},
        {190, {0xFFFF, 0xE79C, 0xF7DE, 0xF7DE}},
    };
    Screen s(Layout::Standard);
    s.fill(0xFFFF);
    for (const Step& step : steps) {
        const uint32_t before = headless::framesPresented();
        showProgress(bar, s.display, step.value);
        EXPECT_EQ(headless::framesPresented(), before + 1) << "the frame is presented at once";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.at(bar.image.x + i, bar.image.y), step.expected[i]) << step.value << " pixel " << i;
            // The presented frame must match the back buffer at the same logical position.
            EXPECT_EQ(headless::framePixel(bar.image.x + i, bar.image.y), step.expected[i]);
        }
    }
    // The pixel left of the bar is outside it and must stay white after all three calls.
    EXPECT_EQ(s.at(bar.image.x - 1, bar.image.y), 0xFFFF);
}

TEST_F(ProgressBarTest, MissingPictureDrawsNothing) {
    ProgressBar bar;
    // No progress_bar.bmpa was written, so load fails, yet showProgress must still be callable and
    // leave the marker.
    EXPECT_FALSE(bar.load(PixelFormat::Rgb565));
    Screen s(Layout::Standard);
    showProgress(bar, s.display, 100);
    EXPECT_EQ(s.at(120, 160), 0x5A5A);
}

}  // namespace
