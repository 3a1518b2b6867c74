// The asset formats A (16-bit picture), B (picture with alpha plane) and C (raw mask), placement,
// the quarter turn, 4:4:4 conversion at load, the figure catalogue, and files that lie about their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "gfx/image.h"
#include "platform/file_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the value little-endian, low byte first, so 0xF800 becomes the bytes 0x00, 0xF8, the
// order the loaders read.
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The 54 header bytes with the fields the loaders read, then filler up to the pixel data offset.
Bytes bitmapHeader(uint32_t offset, uint32_t width, uint32_t height, uint16_t bitCount = 16) {
    // Bytes 10, 14, 18, 22, 26 and 28 are the standard bitmap fields for pixel data offset, info
    // header size, width, height, planes and bits per pixel, and the rest stays zero. Filler 0xEE
    // then runs up to the offset, and an offset of 54 or less adds none.
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    storeLE32(&b[10], offset);
    storeLE32(&b[14], 40);
    storeLE32(&b[18], width);
    storeLE32(&b[22], height);
    storeLE16(&b[26], 1);
    storeLE16(&b[28], bitCount);
    while (b.size() < offset) b.push_back(0xEE);
    return b;
}

// A folder of its own for each test, used as the asset folder.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus the test name keeps concurrent runs and different tests from sharing
        // or deleting each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("tavorinex_gfx_image_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Loaders are then given bare file names, which resolve inside this folder.
        setAssetFolder(folder.string());
    }
    // Removes the folder together with whatever the test wrote into it.
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& name, const Bytes& bytes) {
        std::FILE* f = std::fopen((folder / name).c_str(), "wb");
        // A failed ASSERT returns from write only, so the test goes on with the file absent.
        ASSERT_NE(f, nullptr);
        // An empty vector still leaves a zero-length file, which the empty-file cases need.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::path folder;
};

using FormatA = AssetFolder;
using FormatB = AssetFolder;
using FormatC = AssetFolder;
using BadFiles = AssetFolder;
using Figures = AssetFolder;

// Format A rows of the given width: pixel (c, r) = 0x100 * r + c + 1, padded for odd widths.
Bytes formatA(uint32_t offset, uint16_t width, uint16_t height) {
    // Each value encodes its row and column, e.g. row 2, column 1 is 0x0202, so a swapped, shifted
    // or flipped row shows up as a wrong value.
    Bytes b = bitmapHeader(offset, width, height);
    for (uint16_t r = 0; r < height; ++r) {
        for (uint16_t c = 0; c < width; ++c) put16(b, static_cast<uint16_t>(0x100 * r + c + 1));
        // With an odd width, 2 * width bytes end off a 4-byte boundary, so 2 bytes pad each row:
        // width 3 gives 6 + 2 = 8 bytes, and the loader must skip them.
        if (width % 2) put16(b, 0xDEAD);
    }
    return b;
}

TEST_F(FormatA, RowsPaddingAndPlacement) {
    struct Case {
        uint32_t offset;
        uint16_t width, height;
    };
    // Offsets 66 and 70 put filler before the pixels, widths 1, 3, 5 and 7 exercise padding, and
    // height 320 fills the frame so that y becomes 0.
    const Case cases[] = {{54, 3, 2}, {54, 4, 2}, {66, 5, 3}, {70, 1, 1}, {54, 2, 320}, {54, 7, 80}};
    for (const Case& c : cases) {
        write("a.bmp", formatA(c.offset, c.width, c.height));
        Image image;
        EXPECT_TRUE(loadImage(image, "a.bmp", PixelFormat::Rgb565));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_EQ(image.halfWidth, c.width >> 1);
        EXPECT_EQ(image.halfHeight, c.height >> 1);
        EXPECT_EQ(image.x, 0);
        // The expected placement puts the last row at frame row 319: height 2 gives y 318.
        EXPECT_EQ(image.y, 320 - c.height);
        EXPECT_EQ(image.alpha, nullptr);
        // Memory row r must hold file row r, so the loader keeps the file's row order and drops
        // the padding.
        for (uint16_t r = 0; r < c.height; ++r)
            for (uint16_t col = 0; col < c.width; ++col)
                ASSERT_EQ(image.pixels[r * c.width + col], static_cast<uint16_t>(0x100 * r + col + 1))
                    << c.width << " x " << c.height << " at " << col << ", " << r;
    }
}

TEST_F(FormatA, ConvertsTo444AtLoad) {
    // The 4:4:4 result keeps the top bits of each channel. 0xF800 has red 31, green 0 and blue 0,
    // giving 0x0F00. 0x1111 has red 2, green 8 and blue 17, which shift to 1, 2 and 8, giving
    // 0x0128.
    Bytes b = bitmapHeader(54, 2, 1);
    put16(b, 0xF800);
    put16(b, 0x1111);
    write("a.bmp", b);
    Image image;
    loadImage(image, "a.bmp", PixelFormat::Rgb444);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.pixels[0], 0x0F00);
    EXPECT_EQ(image.pixels[1], 0x0128);
}

TEST_F(FormatA, MissingFileLeavesAnEmptyImage) {
    Image image;
    // Format A reports success even when the file is missing, and the empty image keeps width 0
    // and y = 320 - 0.
    EXPECT_TRUE(loadImage(image, "nothing.bmp", PixelFormat::Rgb565));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.y, 320);
}

// Format B: pixels without padding, 2 bytes when they end halfway through a word, then alpha.
Bytes formatB(uint32_t offset, uint16_t width, uint16_t height) {
    // Pixel n carries 0xF800 | n and alpha byte 10 + n, so the pixels and the alpha plane can be
    // checked apart.
    Bytes b = bitmapHeader(offset, width, height);
    const uint32_t count = uint32_t(width) * height;
    for (uint32_t n = 0; n < count; ++n) put16(b, static_cast<uint16_t>(0xF800 | n));
    // The test uses the absolute file position. Offset 54 plus 8 pixel bytes is 62, not a multiple
    // of 4, so 2 bytes are added and alpha starts at 64.
    if ((offset + 2 * count) % 4 != 0) put16(b, 0xBEEF);
    for (uint32_t n = 0; n < count; ++n) b.push_back(static_cast<uint8_t>(10 + n));
    b.push_back(0x77);  // anything after the alpha plane is ignored
    return b;
}

TEST_F(FormatB, AlphaPlaneFollowsThePaddingRule) {
    struct Case {
        uint32_t offset;
        uint16_t width, height;
        uint32_t alphaAt;  // where the plane starts in the file
    };
    const Case cases[] = {
        {66, 2, 3, 66 + 12 + 2},  // even count: 66 + 12 = 78 is not a multiple of 4
        {66, 3, 3, 66 + 18},      // odd count: 84 is
        {54, 3, 1, 54 + 6},       // 60
        {54, 2, 2, 54 + 8 + 2},   // 62
        {54, 5, 7, 54 + 70},      // 124
    };
    for (const Case& c : cases) {
        const Bytes file = formatB(c.offset, c.width, c.height);
        // Checks the generator first, so a later failure points at the loader rather than at the
        // file.
        EXPECT_EQ(file[c.alphaAt], 10) << c.width << " x " << c.height;
        write("b.bmpa", file);
        Image image;
        EXPECT_TRUE(loadAlphaImage(image, "b.bmpa", PixelFormat::Rgb565));
        ASSERT_NE(image.alpha, nullptr);
        EXPECT_EQ(image.y, 320 - c.height);
        const uint32_t count = uint32_t(c.width) * c.height;
        for (uint32_t n = 0; n < count; ++n) {
            ASSERT_EQ(image.pixels[n], 0xF800 | n);
            // Alpha values 10 + n only line up if the loader skipped exactly the padding the
            // generator wrote.
            ASSERT_EQ(image.alpha[n], 10 + n);
        }
    }
}

TEST_F(FormatB, ConvertsPixelsNotAlphaTo444AndRefusesMissingFile) {
    write("b.bmpa", formatB(54, 2, 2));
    Image image;
    EXPECT_TRUE(loadAlphaImage(image, "b.bmpa", PixelFormat::Rgb444));
    // Pixel 0 is 0xF800 and converts to 0x0F00, while alpha bytes stay as stored.
    EXPECT_EQ(image.pixels[0], 0x0F00);
    EXPECT_EQ(image.alpha[0], 10);
    EXPECT_EQ(image.alpha[3], 13);

    // Unlike format A, a missing format B file returns false and leaves the earlier image intact.
    EXPECT_FALSE(loadAlphaImage(image, "missing.bmpa", PixelFormat::Rgb444));
    EXPECT_EQ(image.width, 2);  // unchanged
    ASSERT_NE(image.pixels, nullptr);
}

TEST_F(FormatC, RawMask) {
    Bytes b;
    // Format C is a 4-byte header of 16-bit width and height, followed by width * height mask
    // bytes with no padding.
    put16(b, 3);
    put16(b, 2);
    for (uint8_t v : {0, 1, 2, 3, 0, 255}) b.push_back(v);
    write("m.bmpa", b);
    ShapeMask mask;
    EXPECT_TRUE(loadShapeMask(mask, "m.bmpa"));
    ASSERT_NE(mask.mask, nullptr);
    EXPECT_EQ(mask.width, 3);
    EXPECT_EQ(mask.height, 2);
    // Halves are width >> 1 and height >> 1, so 3 and 2 both give 1.
    EXPECT_EQ(mask.halfWidth, 1);
    EXPECT_EQ(mask.halfHeight, 1);
    EXPECT_EQ(mask.mask[5], 255);
}

// Files whose headers promise more than they hold: nothing is allocated from the claim, and a file
// short by less than its last row still loads with the missing pixels 0.
TEST_F(BadFiles, SizesAreCheckedAgainstTheFile) {
    enum Loader { A, B, C };
    struct Case {
        const char* what;
        Loader loader;
        Bytes file;
        bool loads;
    };
    // The file holds 54 header bytes plus 6 pixel bytes, while the claim would need 65535 * 65535
    // * 2 bytes, about 8.6 GB.
    Bytes huge = bitmapHeader(54, 65535, 65535);
    huge.resize(60, 0);
    Bytes hugeMask;
    put16(hugeMask, 65535);
    put16(hugeMask, 65535);
    hugeMask.resize(60, 1);
    Bytes shortA = formatA(54, 4, 3);
    // 54 + 3 rows of 8 bytes is 78, and removing 7 leaves 71, so the last row keeps 1 byte.
    shortA.resize(shortA.size() - 7);  // last row of 8 bytes short by 7
    Bytes shortRowA = formatA(54, 4, 3);
    // 70 bytes hold exactly 2 of the 3 rows.
    shortRowA.resize(shortRowA.size() - 8);  // a whole row missing
    Bytes shortB = formatB(54, 4, 3);
    // 54 + 24 pixel bytes is 78, padded by 2 to 80, plus 12 alpha bytes and 1 trailing byte gives
    // 93. The remaining 89 bytes leave 1 of 4 bytes in the last alpha row.
    shortB.resize(shortB.size() - 1 - 3);  // the trailing byte and 3 of the last alpha row
    Bytes shortRowB = formatB(54, 4, 3);
    // 88 bytes stop exactly at the end of the second alpha row.
    shortRowB.resize(shortRowB.size() - 1 - 4);
    Bytes shortC;
    put16(shortC, 4);
    put16(shortC, 2);
    // 9 bytes are the header plus 5 of the 8 mask bytes, so the second row of 4 keeps 1 byte, and
    // the resize fills those bytes with 9.
    shortC.resize(4 + 8 - 3, 9);
    Bytes headerOnly = bitmapHeader(54, 2, 2);
    headerOnly.resize(40);
    Bytes lowOffset = formatA(54, 2, 2);
    // The pixels still sit at byte 54, so a load that reads from 54 finds them intact.
    storeLE32(&lowOffset[10], 10);  // pixel data cannot start inside the headers: read from 54
    Bytes offsetBeyond = formatA(54, 2, 2);
    // An offset near the top of the 32-bit range lies far past the end of this 62-byte file.
    storeLE32(&offsetBeyond[10], 0xFFFFFFF0u);
    const Case cases[] = {
        {"A: 60 bytes claiming 65535 x 65535", A, huge, false},
        {"B: 60 bytes claiming 65535 x 65535", B, huge, false},
        {"C: 60 bytes claiming 65535 x 65535", C, hugeMask, false},
        {"A: short by less than the last row", A, shortA, true},
        {"A: short by a whole row", A, shortRowA, false},
        {"B: short by less than the last alpha row", B, shortB, true},
        {"B: short by a whole alpha row", B, shortRowB, false},
        {"C: short by less than the last row", C, shortC, true},
        {"A: shorter than its headers", A, headerOnly, false},
        {"B: shorter than its headers", B, headerOnly, false},
        {"A: pixel data offset below 54", A, lowOffset, true},
        {"A: pixel data offset beyond the file", A, offsetBeyond, false},
        {"A: empty file", A, Bytes(), false},
        {"C: empty file", C, Bytes(), false},
    };
    for (const Case& c : cases) {
        write("x", c.file);
        bool loaded = false;
        // Every loader call is expected to return true here, and whether something loaded is
        // judged only by the buffer it leaves.
        if (c.loader == C) {
            ShapeMask mask;
            EXPECT_TRUE(loadShapeMask(mask, "x")) << c.what;
            loaded = mask.mask != nullptr;
        } else {
            Image image;
            EXPECT_TRUE(c.loader == A ? loadImage(image, "x", PixelFormat::Rgb565) : loadAlphaImage(image, "x", PixelFormat::Rgb565)) << c.what;
            loaded = image.pixels != nullptr;
            if (!loaded) {
                // A refused file must also leave the width at zero, so no caller sees dimensions
                // without pixels.
                EXPECT_EQ(image.width, 0) << c.what;
            }
        }
        EXPECT_EQ(loaded, c.loads) << c.what;
    }
}

TEST_F(BadFiles, MissingPixelsOfAShortFileAreZero) {
    Bytes a = formatA(54, 4, 3);
    a.resize(a.size() - 1);  // the last pixel loses its high byte
    write("a.bmp", a);
    Image image;
    loadImage(image, "a.bmp", PixelFormat::Rgb565);
    ASSERT_NE(image.pixels, nullptr);
    // Pixel 10 is row 2, column 2: 0x100 * 2 + 2 + 1 = 0x0203.
    EXPECT_EQ(image.pixels[10], 0x0203);
    // Pixel 11 would be 0x0204, but only its low byte 0x04 arrived.
    EXPECT_EQ(image.pixels[11], 0x0004);  // low byte read, high byte missing

    Bytes c;
    put16(c, 4);
    put16(c, 2);
    // A 4 x 2 mask gets only 6 of its 8 bytes, so bytes 6 and 7 must read as 0.
    for (int n = 0; n < 6; ++n) c.push_back(7);
    write("m.bmpa", c);
    ShapeMask mask;
    loadShapeMask(mask, "m.bmpa");
    ASSERT_NE(mask.mask, nullptr);
    EXPECT_EQ(mask.mask[5], 7);
    EXPECT_EQ(mask.mask[6], 0);
    EXPECT_EQ(mask.mask[7], 0);
}

TEST(TurnToPortrait, QuarterTurn) {
    Image image;
    const uint16_t landscape[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Letters as pixel values make the turn readable, with rows abcd and efgh.
    image.pixels = std::make_unique<uint16_t[]>(8);
    std::copy(landscape, landscape + 8, image.pixels.get());
    image.setSize(4, 2);
    turnToPortrait(image);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.halfWidth, 1);
    EXPECT_EQ(image.halfHeight, 2);
    // The right column, d and h, becomes the top row and the left column, a and e, the bottom row:
    // a quarter turn counter-clockwise.
    const uint16_t expected[8] = {'d', 'h', 'c', 'g', 'b', 'f', 'a', 'e'};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(image.pixels[n], expected[n]) << n;

    // Not wider than tall: left alone.
    turnToPortrait(image);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels[0], 'd');

    // A second dropBuffers on buffers that are already empty must be harmless.
    image.dropBuffers();
    image.dropBuffers();
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(TurnToPortrait, LandscapeFrameBecomesPortraitFrame) {
    Image image;
    image.pixels = std::make_unique<uint16_t[]>(320 * 240);
    // Values above 65535 wrap in the cast, and the expected values below wrap the same way.
    for (int n = 0; n < 320 * 240; ++n) image.pixels[n] = static_cast<uint16_t>(n);
    image.setSize(320, 240);
    turnToPortrait(image);
    EXPECT_EQ(image.width, 240);
    EXPECT_EQ(image.height, 320);
    // Landscape column i, row j lands at frame column j, row 319 - i.
    EXPECT_EQ(image.pixels[319 * 240 + 0], 0);
    EXPECT_EQ(image.pixels[0 * 240 + 0], 319);
    // Frame column 239, row 0 comes from landscape column 319, row 239, which is n = 239 * 320 +
    // 319.
    EXPECT_EQ(image.pixels[0 * 240 + 239], static_cast<uint16_t>(239 * 320 + 319));
}

// Builds a format C file of w x h bytes, all equal to fill.
Bytes maskFile(uint16_t w, uint16_t h, uint8_t fill) {
    Bytes b;
    put16(b, w);
    put16(b, h);
    b.resize(4 + size_t(w) * h, fill);
    return b;
}

TEST_F(Figures, CatalogueLoadsOutlinesAndPartsWithRunningIndices) {
    for (int k = 0; k < kFigureCount; ++k) {
        const FigureFiles& files = kFigureFiles[k];
        // Widths of 10 + k tell each figure's outline apart, and a fill of j + 2 tells each part
        // apart, so a part loaded into the wrong slot shows.
        write(files.outline, maskFile(static_cast<uint16_t>(10 + k), 20, 1));
        for (int j = 0; j < files.partCount; ++j) write(files.parts[j], maskFile(static_cast<uint16_t>(10 + k), 20, uint8_t(j + 2)));
    }
    FigureMasks masks;
    masks.load();
    // These counts sum to 29, the number the running index must reach.
    const int expectedCounts[kFigureCount] = {3, 3, 2, 2, 4, 2, 2, 2, 2, 2, 3, 2};
    int next = 0;
    for (int k = 0; k < kFigureCount; ++k) {
        const FigureMask& f = masks.figures[k];
        EXPECT_EQ(f.partCount, expectedCounts[k]) << k;
        EXPECT_EQ(f.outline.width, 10 + k);
        for (int j = 0; j < f.partCount; ++j) {
            // Part indices continue across figures, so figure 1's first part is 3, right after
            // figure 0's three parts.
            EXPECT_EQ(f.partIndex[j], next) << k;
            const ShapeMask& part = masks.parts[f.partIndex[j]];
            ASSERT_NE(part.mask, nullptr);
            EXPECT_EQ(part.width, 10 + k);
            EXPECT_EQ(part.mask[0], j + 2);
            ++next;
        }
    }
    EXPECT_EQ(next, kFigurePartCount);
    EXPECT_STREQ(kFigureFiles[4].outline, "mask_leaf.bmpa");
    EXPECT_STREQ(kFigureFiles[4].parts[3], "leaf3.bmpa");
    EXPECT_STREQ(kFigureFiles[11].parts[1], "b1.bmpa");
}

TEST_F(Figures, MissingFilesLeaveEmptyMasks) {
    FigureMasks masks;
    masks.load();
    EXPECT_EQ(masks.figures[0].outline.mask, nullptr);
    // Indices are assigned even when files are missing. Figure 4's fourth part follows 3 + 3 + 2 +
    // 2 = 10 parts, so it is 13.
    EXPECT_EQ(masks.figures[4].partIndex[3], 13);
    // 28 is the last of the 29 parts.
    EXPECT_EQ(masks.parts[28].mask, nullptr);
}

}  // namespace

namespace {

// The pictures and masks shipped in assets/ must suit the loaders that read them.
TEST(ShippedAssets, EveryPictureAndMaskLoads) {
    // TAVORINEX_SOURCE_DIR comes from the build, and progress_bar.bmpa is taken as the sign that
    // the folder is present.
    const std::string assets = std::string(TAVORINEX_SOURCE_DIR) + "/assets";
    if (!std::filesystem::exists(assets + "/progress_bar.bmpa")) GTEST_SKIP() << "no assets in " << assets;
    setAssetFolder(assets);
    const char* formatA[] = {"curl.bmp", "filled_curl.bmp", "left_arrow.bmp", "right_arrow.bmp",
                             "image_border.bmp", "rect_style.bmp", "classic_style.bmp", "curl_style.bmp",
                             "fancy_style.bmp", "filled_rect_style.bmp", "filled_classic_style.bmp",
                             "filled_curl_style.bmp", "filled_fancy_style.bmp", "gradient_line.bmp",
                             "disabled_plus.bmp", "plus.bmp", "minus.bmp", "disabled_minus.bmp", "question.bmp",
                             "popup_menu_closed.bmp", "popup_menu.bmp", "slider_panel.bmp", "scroll_down.bmp",
                             "scroll_up.bmp", "scroll_line.bmp", "scroller.bmp"};
    for (const char* name : formatA) {
        if (!std::filesystem::exists(assets + "/" + name)) continue;  // not generated yet
        Image image;
        // The format A loader returns true even without a file, so success is judged by the
        // pixels.
        loadImage(image, name, PixelFormat::Rgb565);
        EXPECT_NE(image.pixels, nullptr) << name;
    }
    for (const char* name : {"progress_bar.bmpa", "velmorant.bmpa", "play.bmpa", "options.bmpa", "exit.bmpa",
                             "slider_ball.bmpa"}) {
        if (!std::filesystem::exists(assets + "/" + name)) continue;
        Image image;
        EXPECT_TRUE(loadAlphaImage(image, name, PixelFormat::Rgb565)) << name;
        EXPECT_NE(image.alpha, nullptr) << name;
    }
    // Parts are stamped over their figure's rectangle with the part's own row length.
    FigureMasks masks;
    masks.load();
    for (int k = 0; k < kFigureCount; ++k) {
        const FigureMask& figure = masks.figures[k];
        ASSERT_NE(figure.outline.mask, nullptr) << kFigureFiles[k].outline;
        for (int j = 0; j < figure.partCount; ++j) {
            const ShapeMask& part = masks.parts[figure.partIndex[j]];
            ASSERT_NE(part.mask, nullptr) << kFigureFiles[k].parts[j];
            // Width and height must match the outline, because each part is stamped over the
            // outline's rectangle using its own row length.
            EXPECT_EQ(part.width, figure.outline.width) << kFigureFiles[k].parts[j];
            EXPECT_EQ(part.height, figure.outline.height) << kFigureFiles[k].parts[j];
        }
    }
}

}  // namespace
