// The browser edition reads a picture's size from its header before the browser decodes it: the size
// must be the one the file's frame announces, whatever comes before it, and a file that ends first or
// is no JPEG or PNG gives no size.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/web/picture_header.h"

namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool sizeOf(const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height) {
    return readPictureHeader(file.data(), file.size(), width, height);
}

TEST(PictureHeader, ReadsTheSizeOfEveryKindOfFile) {
    struct Case {
        const char* file;
        uint32_t width, height;
    };
    // Baseline, progressive (its own frame marker), CMYK and grey JPEGs; PNGs.
    const Case cases[] = {{"landscape_1600x1200.jpg", 1600, 1200}, {"portrait_240x320_progressive.jpg", 240, 320},
                          {"cmyk_16x16.jpg", 16, 16},                {"grey_24x16.jpg", 24, 16},
                          {"square_300x300.jpg", 300, 300},          {"red_16x16.png", 16, 16},
                          {"black_white_2x1.png", 2, 1}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = fixture(c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(sizeOf(file, w, h)) << c.file;
        EXPECT_EQ(w, c.width) << c.file;
        EXPECT_EQ(h, c.height) << c.file;
    }
}

TEST(PictureHeader, SkipsFillBytesAndSegmentsBeforeTheFrame) {
    // Start of image, a comment, fill bytes, then the frame: 8 bits, 5 high, 7 wide.
    const std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h', 'i', 0xFF, 0xFF, 0xFF,
                                       0xC0, 0x00, 0x0B, 0x08, 0x00, 0x05, 0x00, 0x07, 0x01, 0x01, 0x11, 0x00};
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(sizeOf(file, w, h));
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 5u);
}

TEST(PictureHeader, RefusesFilesThatEndOrBreakBeforeTheSize) {
    const std::vector<uint8_t> jpeg = fixture("landscape_320x240.jpg"), png = fixture("red_16x16.png");
    ASSERT_GT(jpeg.size(), 200u);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"a BMP", {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
        {"a PNG cut within its header chunk", std::vector<uint8_t>(png.begin(), png.begin() + 20)},
        {"a JPEG cut after its first segments", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30)},
        {"a JPEG segment shorter than its own length field", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0}},
        {"a JPEG with a stray byte between segments", {0xFF, 0xD8, 0x00, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0, 5, 0, 7}},
        {"a JPEG frame cut within its size", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00}},
    };
    for (const auto& [what, file] : cases) {
        uint32_t w = 1, h = 1;
        EXPECT_FALSE(sizeOf(file, w, h)) << what;
    }
}

}  // namespace
