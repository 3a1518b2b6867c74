// Puzzle and catalogue pictures through our BMP reader: 8, 16 and 24 bits, row padding, refusals, short
// files, thumbnails, and the outside corpus of good, bad and questionable BMP files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "picture_fixtures.h"

namespace {

using namespace fixtures;

// --- BMP ------------------------------------------------------------------------------------------

void put16(Bytes& b, uint16_t v) {
    // Writes the low byte first, so 0x0102 is stored as 02 then 01, the little-endian order of
    // every BMP field.
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Makes a 54-byte header: the 14-byte file header and a 40-byte info header, zero except for the
// signature, the pixel data offset, the info header size, the width, the height and the bit count.
// A positive height means the rows are stored bottom-up.
Bytes bmpHeader(uint32_t offset, uint32_t width, uint32_t height, uint16_t bits) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    storeLE32(&b[10], offset);
    storeLE32(&b[14], 40);
    storeLE32(&b[18], width);
    storeLE32(&b[22], height);
    storeLE16(&b[28], bits);
    return b;
}

// Stored bottom-up: the first stored row is the bottom row of the picture.
Bytes bmp16(uint16_t width, uint16_t height, uint32_t offset = 66) {
    // Each pixel holds row * 256 + column + 1 in top-down terms, so (0, 0) is 1 and a pixel taken
    // from the wrong row or column shows at once. The default offset of 66 leaves 12 bytes between
    // the headers and the pixels.
    Bytes b = bmpHeader(offset, width, height, 16);
    while (b.size() < offset) b.push_back(0xAB);  // the channel masks of a bit-field file
    for (int stored = 0; stored < height; ++stored) {
        // Maps stored order to picture rows: with height 4, stored row 0 is picture row 3.
        const int row = height - 1 - stored;
        for (int c = 0; c < width; ++c) put16(b, uint16_t(row * 256 + c + 1));
        // An odd width leaves a row at 2 mod 4 bytes, so one 0xFFFF word pads it: 3 pixels take 6
        // bytes plus 2.
        if (width % 2) put16(b, 0xFFFF);
    }
    return b;
}

// Rows of 3 * width bytes, padded by width % 4 bytes, which here always reaches a multiple of 4:
// width 3 gives 9 + 3, width 1 gives 3 + 1, width 2 gives 6 + 2.
Bytes bmp24(uint16_t width, uint16_t height) {
    Bytes b = bmpHeader(54, width, height, 24);
    for (int stored = 0; stored < height; ++stored) {
        const int row = height - 1 - stored;
        for (int c = 0; c < width; ++c) {
            b.push_back(uint8_t(c * 8));      // blue
            b.push_back(uint8_t(row * 8));    // green
            b.push_back(uint8_t(255 - c));    // red
        }
        for (int p = 0; p < width % 4; ++p) b.push_back(0xCC);
    }
    return b;
}

// The pixels start after 256 four-byte palette entries, and entry n holds blue n, green 255 - n
// and red n / 2. Each pixel is the index row * 16 + column.
Bytes bmp8(uint16_t width, uint16_t height) {
    Bytes b = bmpHeader(54 + 1024, width, height, 8);
    for (int n = 0; n < 256; ++n) {
        b.push_back(uint8_t(n));        // blue
        b.push_back(uint8_t(255 - n));  // green
        b.push_back(uint8_t(n / 2));    // red
        b.push_back(0);
    }
    for (int stored = 0; stored < height; ++stored) {
        const int row = height - 1 - stored;
        for (int c = 0; c < width; ++c) b.push_back(uint8_t(row * 16 + c));
        while ((b.size() - 54 - 1024) % 4) b.push_back(0);
    }
    return b;
}

TEST_F(TempFolder, BmpBitCountsRowsAndPadding) {
    {
        Image picture;
        // Checks that the odd-width pad word is skipped, that rows come out top-down, and that
        // 16-bit values pass through unchanged.
        ASSERT_TRUE(readBmpPicture(picture, write("odd16.bmp", bmp16(3, 4)), true, PictureUse::Puzzle, PixelFormat::Rgb565));
        ASSERT_EQ(picture.width, 3);
        ASSERT_EQ(picture.height, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(picture.pixels[r * 3 + c], r * 256 + c + 1);
    }
    {
        Image picture;
        ASSERT_TRUE(readBmpPicture(picture, write("p24.bmp", bmp24(3, 5)), true, PictureUse::Puzzle, PixelFormat::Rgb565));
        ASSERT_EQ(picture.height, 5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(picture.pixels[r * 3 + c], colourFromRgb(uint8_t(255 - c), uint8_t(r * 8), uint8_t(c * 8)));
    }
    {
        Image picture;
        ASSERT_TRUE(readBmpPicture(picture, write("p8.bmp", bmp8(5, 6)), true, PictureUse::Puzzle, PixelFormat::Rgb565));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) {
                const int n = r * 16 + c;
                // Each index is looked up in the palette, so pixel n gets palette entry n's
                // channels.
                EXPECT_EQ(picture.pixels[r * 5 + c], colourFromRgb(uint8_t(n / 2), uint8_t(255 - n), uint8_t(n)));
            }
    }
    {
        // Wider than tall: turned upright.
        Image picture;
        // A 4 x 2 file comes out 2 x 4. Its top row is the original rightmost column read
        // downward: row 0 column 3 holds 4, and row 1 column 3 holds 260.
        ASSERT_TRUE(readBmpPicture(picture, write("wide.bmp", bmp16(4, 2, 54)), true, PictureUse::Puzzle, PixelFormat::Rgb565));
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 4);
        EXPECT_EQ(picture.pixels[0], 4);  // top row: (d, h)
        EXPECT_EQ(picture.pixels[1], 256 + 4);
    }
}

TEST_F(TempFolder, BmpRefusals) {
    Bytes noSignature = bmp16(3, 4);
    noSignature[0] = 'X';
    Bytes huge = bmpHeader(54, 65535, 65535, 24);
    // The header claims a 65535 x 65535 24-bit picture, but the file holds only 60 bytes.
    huge.resize(60);
    Bytes zeroWidth = bmpHeader(54, 0, 4, 24);
    Bytes shortByARow = bmp24(3, 4);
    // 12 bytes is exactly one padded row of a 3-pixel 24-bit picture: 9 bytes of pixels plus 3 of
    // padding.
    shortByARow.resize(shortByARow.size() - 12);
    Bytes headerOnly = bmp24(3, 4);
    // 30 bytes ends partway through the info header.
    headerOnly.resize(30);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"1 bit", bmpHeader(54, 4, 4, 1)},   {"4 bits", bmpHeader(54, 4, 4, 4)},
        {"32 bits", bmpHeader(54, 4, 4, 32)}, {"0 bits", bmpHeader(54, 4, 4, 0)},
        {"no BM", noSignature},              {"60 bytes claiming 65535 x 65535", huge},
        {"no pixels", zeroWidth},            {"short by a whole row", shortByARow},
        {"shorter than the headers", headerOnly}, {"empty", Bytes()},
    };
    // Each case overwrites the same file. Both uses must refuse it and leave their buffer null.
    for (const Case& c : cases) {
        const std::string path = write("x.bmp", c.file);
        Image picture;
        EXPECT_FALSE(readBmpPicture(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565)) << c.what;
        EXPECT_EQ(picture.pixels, nullptr) << c.what;
        Image entry;
        EXPECT_FALSE(readBmpPicture(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565)) << c.what;
        EXPECT_EQ(entry.thumbnail, nullptr) << c.what;
    }
    Image picture;
    EXPECT_FALSE(readBmpPicture(picture, (folder / "missing.bmp").string(), true, PictureUse::Puzzle, PixelFormat::Rgb565));
}

TEST_F(TempFolder, BmpShortByLessThanARowReadsZeros) {
    Bytes file = bmp24(3, 4);
    // Cutting 11 of the top row's 12 bytes leaves only its first pixel's blue byte, which bmp24
    // set to 0. The rest of that row is read as zeros.
    file.resize(file.size() - 11);  // the top row keeps its first byte only
    Image picture;
    ASSERT_TRUE(readBmpPicture(picture, write("short.bmp", file), true, PictureUse::Puzzle, PixelFormat::Rgb565));
    EXPECT_EQ(picture.pixels[0], colourFromRgb(0, 0, 0));
    EXPECT_EQ(picture.pixels[2], 0);
    // Row 1, column 0 was stored as red 255, green 8, blue 0.
    EXPECT_EQ(picture.pixels[3], colourFromRgb(255, 8, 0));  // second row intact
}

TEST_F(TempFolder, BmpCatalogueKeepsOnlyTheThumbnail) {
    Image entry;
    // A 100 x 80 file is wider than tall, so it is turned to 80 x 100. halfWidth 40 is half of 80,
    // and only the 74 x 100 thumbnail is kept.
    ASSERT_TRUE(readBmpPicture(entry, write("c.bmp", bmp16(100, 80, 54)), true, PictureUse::Catalogue, PixelFormat::Rgb565));
    EXPECT_EQ(entry.pixels, nullptr);
    EXPECT_EQ(entry.width, 80);
    EXPECT_EQ(entry.height, 100);
    EXPECT_EQ(entry.halfWidth, 40);
    ASSERT_NE(entry.thumbnail, nullptr);
    EXPECT_EQ(entry.thumbWidth, 74);
    EXPECT_EQ(entry.thumbHeight, 100);
}

TEST(Corpus, BmpReaderMatchesTheReferencePixels) {
    if (!fs::exists(kCorpus / "bmp" / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int compared = 0, refused = 0;
    for (const auto& row : manifest(kCorpus / "bmp" / "MANIFEST.tsv")) {
        // Manifest columns used: 0 is the file, 2 is the expected outcome, 3 and 4 are the width
        // and height, and 6 is the raw reference or "-".
        ASSERT_GE(row.size(), 7u);
        const std::string path = (kCorpus / row[0]).string();
        const std::string& expect = row[2];
        Image picture;
        const bool ok = readBmpPicture(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565);
        Image entry;
        // The catalogue read's result is not checked. It only has to run without failing.
        readBmpPicture(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565);
        if (expect == "refuse") {
            EXPECT_FALSE(ok) << row[0];
            ++refused;
        } else if (expect == "pixels") {
            ASSERT_TRUE(ok) << row[0];
            if (row[6] == "-") continue;  // no decoder made a reference for it
            const uint32_t w = std::stoul(row[3]), h = std::stoul(row[4]);
            const Bytes raw = readWhole(kCorpus / row[6]);
            // The reference holds two little-endian bytes per pixel, in the file's own
            // orientation.
            ASSERT_EQ(raw.size(), size_t(w) * h * 2) << row[6];
            std::vector<uint16_t> reference(size_t(w) * h);
            for (size_t n = 0; n < reference.size(); ++n) reference[n] = loadLE16(&raw[2 * n]);
            if (w > h) {
                // The reference is turned to portrait the same way the reader turns wide pictures,
                // so the two can be compared directly.
                const std::unique_ptr<uint16_t[]> turned = turnPixelsToPortrait(reference.data(), w, h);
                reference.assign(turned.get(), turned.get() + size_t(w) * h);
            }
            // Only the pixel counts are compared, because the width and height have been swapped
            // by the turn.
            ASSERT_EQ(picture.width * picture.height, w * h) << row[0];
            EXPECT_TRUE(std::equal(reference.begin(), reference.end(), picture.pixels.get())) << row[0];
            ++compared;
        }
    }
    // Both floors catch a corpus that is missing or mostly empty, which would otherwise pass
    // trivially.
    EXPECT_GT(compared, 20);
    EXPECT_GT(refused, 20);
}

// No result is checked here: every .bmp in both folders only has to get through a puzzle read and
// a catalogue read.
TEST(Corpus, BmpReaderSurvivesBadAndQuestionableFiles) {
    if (!fs::exists(kCorpus / "bmp")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int files = 0;
    for (const char* folder : {"bad", "questionable"}) {
        for (const auto& entry : fs::directory_iterator(kCorpus / "bmp" / folder)) {
            if (entry.path().extension() != ".bmp") continue;
            Image picture, thumbnail;
            readBmpPicture(picture, entry.path().string(), true, PictureUse::Puzzle, PixelFormat::Rgb565);
            readBmpPicture(thumbnail, entry.path().string(), true, PictureUse::Catalogue, PixelFormat::Rgb565);
            ++files;
        }
    }
    EXPECT_GT(files, 40);
}

}  // namespace
