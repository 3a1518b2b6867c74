// Puzzle and catalogue pictures through the JPEG/PNG decoder: its scale rule, the size reduction of the
// puzzle variant, thumbnails, and the outside corpus of good and damaged JPEG and PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"
#include "picture_fixtures.h"
#include "png_fixtures.h"

namespace {

using namespace fixtures;

// --- Scale rule -----------------------------------------------------------------------------------

TEST(PuzzleScale, ReducesPicturesBeyondTheFrame) {
    // Pictures that fit 320 x 240 in either orientation, or are narrower like 100 x 320, keep 100
    // percent. Larger ones are reduced, and 321 x 100, one column too wide, already drops to 66.
    struct Case {
        int32_t width, height;
        uint32_t percent;
    };
    const Case cases[] = {
        {640, 480, 40}, {480, 640, 40}, {1600, 1200, 18}, {300, 300, 57},
        {320, 240, 100}, {240, 320, 100}, {100, 320, 100}, {321, 100, 66}, {2000, 1072, 14},
    };
    // These percentages give the sizes in the next test when rounded to nearest: 640 * 40 / 100 =
    // 256, 480 * 40 / 100 = 192 and (300 * 57 + 50) / 100 = 171.
    for (const Case& c : cases)
        EXPECT_EQ(puzzleScalePercent(c.width, c.height), c.percent) << c.width << " x " << c.height;
}

// --- The library route ----------------------------------------------------------------------------

TEST(DecodeWithLibrary, PuzzlePicturesAreReducedAndTurnedUpright) {
    struct Case {
        const char* file;
        uint16_t width, height;
    };
    const Case cases[] = {
        {"landscape_640x480.jpg", 192, 256},
        {"landscape_1600x1200.jpg", 216, 288},
        {"square_300x300.jpg", 171, 171},
        {"landscape_320x240.jpg", 240, 320},
        {"portrait_240x320_progressive.jpg", 240, 320},
        {"grey_24x16.jpg", 16, 24},
        {"cmyk_16x16.jpg", 16, 16},
        {"red_16x16.png", 16, 16},
    };
    for (const Case& c : cases) {
        Image picture;
        ASSERT_TRUE(decodeWithLibrary(picture, kData + c.file, true, PictureUse::Puzzle, PixelFormat::Rgb565)) << c.file;
        // Sizes come from the scale rule and are then turned so that the width does not exceed the
        // height: 640 x 480 at 40 percent is 256 x 192, stored as 192 x 256.
        EXPECT_EQ(picture.width, c.width) << c.file;
        EXPECT_EQ(picture.height, c.height) << c.file;
        ASSERT_NE(picture.pixels, nullptr);
        // The puzzle variant keeps only pixels and makes no thumbnail.
        EXPECT_EQ(picture.thumbnail, nullptr);
        // 0x20 is the lowest of the six green bits in 5:6:5, so a clear bit means green carries 5
        // bits, like red and blue.
        for (uint32_t n = 0; n < uint32_t(c.width) * c.height; ++n)
            ASSERT_EQ(picture.pixels[n] & 0x20, 0) << c.file << ": green keeps 5 bits";
    }
}

TEST(DecodeWithLibrary, ColoursOfPngGreyAndCmyk) {
    Image png;
    ASSERT_TRUE(decodeWithLibrary(png, kData + "red_16x16.png", true, PictureUse::Puzzle, PixelFormat::Rgb565));
    // 0xF800 is full red with no green or blue.
    EXPECT_EQ(png.pixels[0], 0xF800);
    Image cmyk;
    ASSERT_TRUE(decodeWithLibrary(cmyk, kData + "cmyk_16x16.jpg", true, PictureUse::Puzzle, PixelFormat::Rgb565));
    // The centre pixel of the CMYK picture must come out close to pure red: red at least 29 of 31,
    // and both the upper five green bits and blue at most 2, which allows for lossy decoding.
    const uint16_t p = cmyk.pixels[8 * 16 + 8];
    EXPECT_GE(p >> 11, 29) << std::hex << p;
    EXPECT_LE((p >> 6) & 0x1F, 2) << std::hex << p;
    EXPECT_LE(p & 0x1F, 2) << std::hex << p;
    Image grey;
    ASSERT_TRUE(decodeWithLibrary(grey, kData + "grey_24x16.jpg", true, PictureUse::Puzzle, PixelFormat::Rgb565));
    // Grey pixels must have equal red, blue and upper five green bits.
    for (int n = 0; n < 16 * 24; ++n) {
        const uint16_t v = grey.pixels[n];
        ASSERT_EQ(v >> 11, (v >> 6) & 0x1F);
        ASSERT_EQ(v >> 11, v & 0x1F);
    }
}

TEST_F(TempFolder, TheContentDecidesNotTheName) {
    // The fixture's write returns the full path of a file that holds the other format's bytes
    // under the wrong extension.
    const std::string pngAsJpg = write("picture.jpg", readWhole(kData + "red_16x16.png"));
    const std::string jpgAsPng = write("picture.png", readWhole(kData + "grey_24x16.jpg"));
    Image a, b;
    EXPECT_TRUE(decodeWithLibrary(a, pngAsJpg, true, PictureUse::Puzzle, PixelFormat::Rgb565));
    EXPECT_TRUE(decodeWithLibrary(b, jpgAsPng, true, PictureUse::Puzzle, PixelFormat::Rgb565));
}

TEST_F(TempFolder, FailuresOfThePuzzleAndCatalogueVariants) {
    Bytes truncated = readWhole(kData + "landscape_640x480.jpg");
    // Cutting the last 200 bytes removes the end of the compressed data.
    truncated.resize(truncated.size() - 200);
    const std::string paths[] = {(folder / "missing.jpg").string(), write("truncated.jpg", truncated),
                                 write("text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'})};
    for (const std::string& path : paths) {
        Image picture;
        // Each of the three paths fails the puzzle variant and leaves no pixels behind.
        EXPECT_FALSE(decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565)) << path;
        EXPECT_EQ(picture.pixels, nullptr);
        Image entry;
        // The catalogue variant still reports success for the same files, but without a thumbnail.
        EXPECT_TRUE(decodeWithLibrary(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565)) << path;
        EXPECT_EQ(entry.thumbnail, nullptr);
    }
}

TEST(DecodeWithLibrary, CatalogueKeepsOnlyTheThumbnail) {
    Image entry;
    ASSERT_TRUE(decodeWithLibrary(entry, kData + "landscape_640x480.jpg", true, PictureUse::Catalogue, PixelFormat::Rgb565));
    // The catalogue variant keeps the upright full size of 480 x 640 but discards the pixels.
    EXPECT_EQ(entry.pixels, nullptr);
    EXPECT_EQ(entry.width, 480);  // decoded in full, turned upright
    EXPECT_EQ(entry.height, 640);
    ASSERT_NE(entry.thumbnail, nullptr);
    // The limits of 100 rows for 640 and 74 columns for 480 fill the thumbnail box whole, at 74 x
    // 100.
    EXPECT_EQ(entry.thumbWidth, 74);
    EXPECT_EQ(entry.thumbHeight, 100);
}

// The catalogue samples its thumbnail while the rows are decoded; it must equal the thumbnail of the whole
// picture decoded at full size, turned upright and sampled afterwards.
TEST(DecodeWithLibrary, StreamedThumbnailEqualsTheWholePictureSampled) {
    const char* const files[] = {"landscape_1600x1200.jpg", "landscape_640x480.jpg", "landscape_320x240.jpg",
                                 "portrait_240x320_progressive.jpg", "square_300x300.jpg", "cmyk_16x16.jpg",
                                 "grey_24x16.jpg", "red_16x16.png", "black_white_2x1.png"};
    // Both output formats are run, since the streamed path must apply the 4:4:4 conversion the
    // same way makeThumbnail does.
    for (const PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Rgb444}) {
        for (const char* file : files) {
            SCOPED_TRACE(std::string(file) + (format == PixelFormat::Rgb444 ? " on 4:4:4" : ""));
            const Bytes bytes = readWhole(kData + file);
            DecodedBitmap bitmap;
            // The reference path decodes the whole file, converts its rows to 5:6:5, turns the
            // picture and only then samples it.
            ASSERT_TRUE(decodeBytes(bytes, 100, bitmap));
            Image whole;
            whole.pixels = std::make_unique<uint16_t[]>(static_cast<size_t>(bitmap.width) * bitmap.height);
            convertBgrRows(bitmap.bits.get(), whole.pixels.get(), bitmap.width, bitmap.height);
            whole.setSize(static_cast<uint16_t>(bitmap.width), static_cast<uint16_t>(bitmap.height));
            turnToPortrait(whole);
            // The limits are given as height first, then width, here the catalogue's own limits.
            makeThumbnail(whole, kThumbnailHeight, kThumbnailWidth, format);

            Image entry;
            ASSERT_TRUE(decodeWithLibrary(entry, kData + file, true, PictureUse::Catalogue, format));
            EXPECT_EQ(entry.width, whole.width);
            EXPECT_EQ(entry.height, whole.height);
            ASSERT_EQ(entry.thumbWidth, whole.thumbWidth);
            ASSERT_EQ(entry.thumbHeight, whole.thumbHeight);
            ASSERT_NE(entry.thumbnail, nullptr);
            const size_t count = static_cast<size_t>(entry.thumbWidth) * entry.thumbHeight;
            // The thumbnails must match pixel for pixel, not just in size.
            EXPECT_EQ(std::vector<uint16_t>(entry.thumbnail.get(), entry.thumbnail.get() + count),
                      std::vector<uint16_t>(whole.thumbnail.get(), whole.thumbnail.get() + count));
        }
    }
}

// --- Thumbnails ---------------------------------------------------------------------------------

TEST(MakeThumbnail, SmallerRatioFillsTheThumbnailAndCutsTheRest) {
    struct Case {
        uint16_t width, height;
        uint16_t thumbWidth, thumbHeight;
        uint16_t lastColumn, lastRow;  // picture column and row behind the last thumbnail pixel
    };
    const Case cases[] = {
        {240, 320, 74, 100, 233, 316},  // step 3.2: columns past 233.6 never appear
        {74, 100, 74, 100, 73, 99},     // the picture itself
        {50, 60, 50, 60, 49, 59},       // never enlarged
        {148, 400, 74, 100, 146, 198},  // step 2: the lower half is cut
    };
    for (const Case& c : cases) {
        Image image;
        image.pixels = std::make_unique<uint16_t[]>(size_t(c.width) * c.height);
        // Each value holds the row modulo 128 from bit 9 up and the column below it, so the last
        // thumbnail pixel tells which picture pixel was sampled.
        for (uint32_t r = 0; r < c.height; ++r)
            for (uint32_t col = 0; col < c.width; ++col) image.pixels[r * c.width + col] = uint16_t((r % 128) * 512 + col);
        image.setSize(c.width, c.height);
        // The limits are height 100 and width 74.
        EXPECT_TRUE(makeThumbnail(image, 100, 74, PixelFormat::Rgb565));
        // The expected pixels follow from a step equal to the smaller of width / 74 and height /
        // 100, with column i taken from floor(i * step). 240 x 320 gives a step of 3.2, so column
        // 73 maps to 233 and row 99 to 316. 148 x 400 gives a step of 2, so rows stop at 198.
        // Pictures within 74 x 100 are copied at full size.
        ASSERT_EQ(image.thumbWidth, c.thumbWidth);
        ASSERT_EQ(image.thumbHeight, c.thumbHeight);
        const uint16_t last = image.thumbnail[size_t(c.thumbHeight) * c.thumbWidth - 1];
        EXPECT_EQ(last % 512, c.lastColumn) << c.width << " x " << c.height;
        EXPECT_EQ(last / 512, c.lastRow % 128) << c.width << " x " << c.height;
        // At exactly 74 x 100 the thumbnail equals the picture.
        if (c.width == 74) {
            for (int n = 0; n < 74 * 100; ++n) ASSERT_EQ(image.thumbnail[n], image.pixels[n]);
        }
    }
}

TEST(MakeThumbnail, ZeroLimitsDoNothingAnd444Converts) {
    Image image;
    image.pixels = std::make_unique<uint16_t[]>(4);
    std::fill(image.pixels.get(), image.pixels.get() + 4, 0xF800);
    image.setSize(2, 2);
    // A zero height limit leaves no thumbnail.
    makeThumbnail(image, 0, 74, PixelFormat::Rgb565);
    EXPECT_EQ(image.thumbnail, nullptr);
    makeThumbnail(image, 100, 74, PixelFormat::Rgb444);
    ASSERT_NE(image.thumbnail, nullptr);
    // 0xF800 again becomes 0x0F00 in 4:4:4.
    EXPECT_EQ(image.thumbnail[0], 0x0F00);
}

// --- The outside corpus ----------------------------------------------------------------------------

TEST(Corpus, JpegGoodDecodesAndBadIsRefused) {
    // Runs only where the outside corpus is present.
    if (!fs::exists(kCorpus / "jpeg" / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int good = 0, bad = 0;
    for (const auto& row : manifest(kCorpus / "jpeg" / "MANIFEST.tsv")) {
        // Rows need 10 columns: 0 is the path, 1 the category, 3 and 4 the width and height, and 9
        // a note.
        ASSERT_GE(row.size(), 10u);
        const std::string path = (kCorpus / row[0]).string();
        const std::string& category = row[1];
        const std::string& note = row[9];
        Image picture;
        const bool ok = decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565);
        if (category == "good") {
            ASSERT_TRUE(ok) << row[0];
            const int32_t w = std::stoi(row[3]), h = std::stoi(row[4]);
            const uint32_t percent = puzzleScalePercent(w, h);
            // The expected size repeats the scale rule: round to nearest with at least 1 pixel,
            // then swap so the width is the shorter side, as the decoder turns pictures upright.
            uint32_t ow = uint32_t(std::max<int64_t>(1, (int64_t(w) * percent + 50) / 100));
            uint32_t oh = uint32_t(std::max<int64_t>(1, (int64_t(h) * percent + 50) / 100));
            if (ow > oh) std::swap(ow, oh);
            EXPECT_EQ(picture.width, ow) << row[0];
            EXPECT_EQ(picture.height, oh) << row[0];
            ++good;
        } else if (note.find("actually a PNG") != std::string::npos) {
            // Files noted as really PNG under a JPEG name must decode, since the content decides
            // the format.
            EXPECT_TRUE(ok) << row[0] << " is read by its content";
        } else if (category == "bad") {
            EXPECT_FALSE(ok) << row[0];
            ++bad;
        } else {
            // Other categories must decode exactly when their note mentions CMYK.
            EXPECT_EQ(ok, note.find("CMYK") != std::string::npos) << row[0];
        }
    }
    // The minimum counts fail the test when a manifest parses but checks almost nothing.
    EXPECT_GT(good, 40);
    EXPECT_GT(bad, 35);
}

TEST(Corpus, PngGoodDecodesAndBadDoesNotCrash) {
    if (!fs::exists(kCorpus / "png" / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int good = 0;
    for (const auto& row : manifest(kCorpus / "png" / "MANIFEST.tsv")) {
        const Bytes bytes = readWhole(kCorpus / row[0]);
        DecodedBitmap bitmap;
        // Bad PNG files only need to return without crashing, and their result is not checked.
        const bool ok = decodeBytes(bytes, 100, bitmap);
        if (row[1] == "good") {
            ASSERT_TRUE(ok) << row[0];
            // Here columns 2 and 3 hold the width and height, unlike the JPEG manifest.
            EXPECT_EQ(bitmap.width, std::stoul(row[2])) << row[0];
            EXPECT_EQ(bitmap.height, std::stoul(row[3])) << row[0];
            ++good;
        }
    }
    EXPECT_GT(good, 80);
}

}  // namespace
