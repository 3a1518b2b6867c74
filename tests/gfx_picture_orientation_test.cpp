// Pictures shown in their Exif orientation: the eight mirrorings and turns, and puzzle pictures and
// thumbnails of PNG (eXIf) and JPEG (APP1) files stored turned, which must come out exactly as the same
// picture stored the right way up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "gfx/picture_orientation.h"
#include "picture_fixtures.h"
#include "picture_makers.h"

namespace {

using namespace fixtures;

// The stored picture 1 2 3 / 4 5 6 as each orientation shows it, written out from the Exif standard's
// description of where the stored first row and first column end up.
TEST(PictureOrientation, EachValueShowsTheStoredPictureAsExifDescribesIt) {
    const uint16_t stored[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        uint8_t orientation;
        uint32_t width, height;
        std::vector<uint16_t> shown;
    };
    const Case cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}}, {0, 3, 2, {1, 2, 3, 4, 5, 6}},
        {9, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        uint32_t width = 3, height = 2;
        const std::unique_ptr<uint16_t[]> shown = orientPixels(stored, width, height, c.orientation);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(std::vector<uint16_t>(shown.get(), shown.get() + 6), c.shown);
        EXPECT_EQ(orientationSwapsSides(c.orientation), c.width == 2);
    }
}

// A picture to be shown: 3 bytes per pixel, top-down, every pixel told apart from its mirror images.
struct Shown {
    uint32_t width, height;
    uint8_t channel(uint32_t x, uint32_t y, int c) const {
        return uint8_t(c == 0 ? x * 7 + y : c == 1 ? y * 13 + x / 3 : (x * y) * 3 + 40);
    }
};

// Where stored pixel (x, y) comes from in the shown picture, for a camera that stores the picture
// turned or mirrored as the orientation says (the reverse of what the viewer does).
struct From {
    uint32_t x, y;
};
From shownPixelOfStored(uint8_t o, const Shown& s, uint32_t x, uint32_t y) {
    const uint32_t w = s.width, h = s.height;
    switch (o) {
        case 2: return {w - 1 - x, y};
        case 3: return {w - 1 - x, h - 1 - y};
        case 4: return {x, h - 1 - y};
        case 5: return {y, x};
        case 6: return {w - 1 - y, x};
        case 7: return {w - 1 - y, h - 1 - x};
        case 8: return {y, h - 1 - x};
        default: return {x, y};
    }
}

Bytes storedPng(const Shown& s, uint8_t o, const Bytes& exif) {
    const bool swaps = o >= 5;
    const uint32_t width = swaps ? s.height : s.width, height = swaps ? s.width : s.height;
    return makePng(width, height, 2, [&](uint32_t y, uint8_t* row) {
        for (uint32_t x = 0; x < width; ++x) {
            const From f = shownPixelOfStored(o, s, x, y);
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = s.channel(f.x, f.y, c);
        }
    }, exif);
}

struct Decoded {
    Image puzzle, catalogue;
};

class OrientedFiles : public TempFolder {
protected:
    void decode(const std::string& name, const Bytes& file, Decoded& d) {
        const std::string path = write(name, file);
        EXPECT_TRUE(decodePicture(d.puzzle, path, true, PictureUse::Puzzle, PixelFormat::Rgb565));
        EXPECT_TRUE(decodePicture(d.catalogue, path, true, PictureUse::Catalogue, PixelFormat::Rgb565));
    }
};

// Each 5:6:5 channel at most one step apart.
bool closeColours(uint16_t a, uint16_t b) {
    for (const int shift : {0, 6, 11}) {
        const int d = int((a >> shift) & 31) - int((b >> shift) & 31);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

// A reduced picture stored a quarter turned is averaged across its stored rows, the upright one across
// the other way, so their roundings may differ by one step; everything else is exact.
void expectSamePictures(const Decoded& a, const Decoded& b, bool averagedCrosswise) {
    ASSERT_EQ(a.puzzle.width, b.puzzle.width);
    ASSERT_EQ(a.puzzle.height, b.puzzle.height);
    ASSERT_NE(a.puzzle.pixels, nullptr);
    const size_t count = size_t(a.puzzle.width) * a.puzzle.height;
    if (averagedCrosswise) {
        EXPECT_TRUE(std::equal(a.puzzle.pixels.get(), a.puzzle.pixels.get() + count, b.puzzle.pixels.get(),
                               closeColours));
    } else {
        EXPECT_TRUE(std::equal(a.puzzle.pixels.get(), a.puzzle.pixels.get() + count, b.puzzle.pixels.get()));
    }
    ASSERT_EQ(a.catalogue.width, b.catalogue.width);
    ASSERT_EQ(a.catalogue.thumbWidth, b.catalogue.thumbWidth);
    ASSERT_EQ(a.catalogue.thumbHeight, b.catalogue.thumbHeight);
    ASSERT_NE(a.catalogue.thumbnail, nullptr);
    const size_t thumb = size_t(a.catalogue.thumbWidth) * a.catalogue.thumbHeight;
    EXPECT_TRUE(std::equal(a.catalogue.thumbnail.get(), a.catalogue.thumbnail.get() + thumb,
                           b.catalogue.thumbnail.get()));
}

// Landscape pictures are also turned upright afterwards, portrait ones are not; the 400 x 300 one is
// reduced for the puzzle and sampled with a step for its thumbnail.
TEST_F(OrientedFiles, PngStoredTurnedComesOutAsTheUprightOne) {
    for (const Shown shown : {Shown{150, 100}, Shown{100, 150}, Shown{400, 300}}) {
        Decoded upright;
        decode("upright.png", storedPng(shown, 1, {}), upright);
        for (uint8_t o = 1; o <= 8; ++o) {
            for (const bool big : {false, true}) {
                SCOPED_TRACE(std::to_string(shown.width) + " x " + std::to_string(shown.height) + " orientation " +
                             std::to_string(o) + (big ? " MM" : " II"));
                Decoded turned;
                decode("turned.png", storedPng(shown, o, exifTiff(o, big)), turned);
                const bool reduced = shown.width > 320;
                expectSamePictures(turned, upright, reduced && orientationSwapsSides(o));
            }
        }
    }
}

// JPEG is lossy, so the stored files differ only in their APP1 segments: the same stored picture with
// orientation 6 must come out as with orientation 1 turned by hand.
TEST_F(OrientedFiles, JpegApp1OrientationIsFoundAmongOtherSegments) {
    const Shown shown{160, 96};
    const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e', 0, '<', 'x', '>'};
    auto jpeg = [&](std::vector<Bytes> app1) {
        return makeJpeg(shown.height, shown.width, 3, [&](uint32_t y, uint8_t* row) {
            for (uint32_t x = 0; x < shown.height; ++x) {
                const From f = shownPixelOfStored(6, shown, x, y);
                for (int c = 0; c < 3; ++c) row[x * 3 + c] = shown.channel(f.x, f.y, c);
            }
        }, app1, 90);
    };
    Decoded asStored;
    decode("plain.jpg", jpeg({}), asStored);
    ASSERT_EQ(asStored.puzzle.width, 96u);  // stored portrait: not turned
    // The picture as stored, shown turned a quarter clockwise, then upright again: half a turn.
    Image expected;
    uint32_t width = asStored.puzzle.width, height = asStored.puzzle.height;
    expected.pixels = orientPixels(asStored.puzzle.pixels.get(), width, height, 6);
    expected.setSize(uint16_t(width), uint16_t(height));
    turnToPortrait(expected);
    makeThumbnail(expected, kThumbnailHeight, kThumbnailWidth, PixelFormat::Rgb565);
    makeThumbnail(asStored.puzzle, kThumbnailHeight, kThumbnailWidth, PixelFormat::Rgb565);
    struct Case {
        const char* what;
        std::vector<Bytes> app1;
        bool turned;
    };
    const Case cases[] = {
        {"Exif", {exifSegment(exifTiff(6, false))}, true},
        {"XMP, then Exif big-endian", {xmp, exifSegment(exifTiff(6, true, 3))}, true},
        {"only the first Exif counts", {exifSegment(exifTiff(1, true)), exifSegment(exifTiff(6, true))}, false},
        {"damaged Exif", {exifSegment({'M', 'M', 0, 42, 0xFF, 0xFF})}, false},
        {"too short for Exif", {{'E', 'x', 'i', 'f', 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded d;
        decode("tagged.jpg", jpeg(c.app1), d);
        const Image& want = c.turned ? expected : asStored.puzzle;
        ASSERT_EQ(d.puzzle.width, want.width);
        ASSERT_EQ(d.puzzle.height, want.height);
        const size_t count = size_t(want.width) * want.height;
        EXPECT_TRUE(std::equal(want.pixels.get(), want.pixels.get() + count, d.puzzle.pixels.get()));
        // Both decoded at full size, so the thumbnail samples the same pixels.
        ASSERT_EQ(d.catalogue.thumbWidth, want.thumbWidth);
        ASSERT_EQ(d.catalogue.thumbHeight, want.thumbHeight);
        const size_t thumb = size_t(want.thumbWidth) * want.thumbHeight;
        EXPECT_TRUE(std::equal(want.thumbnail.get(), want.thumbnail.get() + thumb, d.catalogue.thumbnail.get()));
    }
}

// The size the catalogue checks is the size as shown.
TEST_F(OrientedFiles, HeaderSizeIsTheShownSize) {
    const PictureHeader turned = readPictureHeader(write("h.png", storedPng(Shown{90, 80}, 8, exifTiff(8, true))));
    EXPECT_EQ(turned.problem, ImageProblem::None);
    EXPECT_EQ(turned.width, 90u);
    EXPECT_EQ(turned.height, 80u);
}

}  // namespace
