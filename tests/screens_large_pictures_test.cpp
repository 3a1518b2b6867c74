// Phone photos of 48 and 100 megapixels, JPEG and PNG, made by the test: they are added to the
// catalogue and become puzzle pictures without the decoder ever holding them; and tiny files whose
// headers claim 65,535 x 65,535 pixels, refused from the header with a message that says so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gfx/display.h"
#include "gfx/picture_decoding.h"
#include "picture_fixtures.h"
#include "picture_makers.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/picture_catalogue.h"

namespace {

using namespace fixtures;

class LargePictures : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        headless::reset({});
        setAssetFolder(folder.string());
        buildCatalogue(catalogue, slots, PixelFormat::Rgb565);
    }
    ThumbnailSlot slots[kSlotCount];
    PictureCatalogue catalogue;
};

// How much the resident set grows, in MB, while a child process decodes the file as a puzzle picture.
int megabytesOfPuzzleDecoding(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        rusage before = {};
        ::getrusage(RUSAGE_SELF, &before);
        Image picture;
        const bool decoded = decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565);
        rusage after = {};
        ::getrusage(RUSAGE_SELF, &after);
        const long grown = (after.ru_maxrss - before.ru_maxrss) >> 10;
        ::_exit(!decoded ? 255 : grown > 254 ? 254 : int(grown));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// The red channel of a 5:6:5 pixel as 8 bits (the pictures are grey; JPEG moves flat shades a little).
int red(uint16_t pixel) { return (pixel >> 11) << 3; }

// Dark on the stored picture's left half, light on its right. Turned upright, the right half is on top.
TEST_F(LargePictures, PhonePhotosAreAddedAndBecomePuzzlePictures) {
    struct Case {
        const char* name;
        uint32_t width, height;
        bool png;
        uint16_t puzzleWidth, puzzleHeight;
    };
    const Case cases[] = {
        {"48mp.jpg", 8000, 6000, false, 180, 240},
        {"100mp.jpg", 12500, 8000, false, 160, 250},
        {"48mp.png", 8000, 6000, true, 180, 240},
        {"100mp.png", 12500, 8000, true, 160, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowMaker rows = halves(c.width, 1, 40, 215);
        const std::string path =
            write(c.name, c.png ? makePng(c.width, c.height, 0, rows) : makeJpeg(c.width, c.height, 1, rows));
        headless::reset({});
        ASSERT_TRUE(addPictureFile(catalogue, path, slots, 1, PixelFormat::Rgb565));
        EXPECT_TRUE(headless::log().empty());
        const Image& entry = slots[1].entry->picture;
        EXPECT_EQ(entry.width, c.height);
        EXPECT_EQ(entry.height, c.width);
        ASSERT_NE(entry.thumbnail, nullptr);
        EXPECT_EQ(entry.thumbWidth, kThumbnailWidth);
        EXPECT_GT(red(entry.thumbnail[0]), 150);

        Image picture;
        ASSERT_TRUE(decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565));
        EXPECT_EQ(picture.width, c.puzzleWidth);
        EXPECT_EQ(picture.height, c.puzzleHeight);
        const uint32_t middle = picture.width / 2;
        EXPECT_GT(red(picture.pixels[size_t(10) * picture.width + middle]), 150);
        EXPECT_LT(red(picture.pixels[size_t(picture.height - 10) * picture.width + middle]), 100);
        // Held whole, the 100 MP picture alone would take 300 MB.
        EXPECT_LT(megabytesOfPuzzleDecoding(path), 48);
    }
}

// A file of a few hundred bytes whose frame header claims 65,535 x 65,535: the JPEG made as a small
// one, its size patched in the SOF0 segment.
Bytes jpegBomb() {
    Bytes file = makeJpeg(16, 16, 1, halves(16, 1, 0, 255));
    for (size_t i = 2; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            std::memset(&file[i + 5], 0xFF, 4);  // height, then width, after the length and precision
            break;
        }
    }
    return file;
}

TEST_F(LargePictures, BombsAreRefusedFromTheHeaderAndSaySo) {
    const std::string expected = " is too large to play: 4295 megapixels, the limit is 200 megapixels.";
    for (const auto& [name, file] : {std::pair<std::string, Bytes>{"bomb.jpg", jpegBomb()},
                                     std::pair<std::string, Bytes>{"bomb.png", greyPng(65535, 65535, false)}}) {
        SCOPED_TRACE(name);
        ASSERT_LT(file.size(), 1000u);
        const std::string path = write(name, file);
        const PictureHeader header = readPictureHeader(path);
        EXPECT_EQ(header.problem, ImageProblem::TooLarge);
        EXPECT_EQ(header.width, 65535u);
        EXPECT_EQ(header.height, 65535u);

        headless::reset({});
        EXPECT_FALSE(addPictureFile(catalogue, path, slots, 1, PixelFormat::Rgb565));
        ASSERT_EQ(headless::log().size(), 1u) << ::testing::PrintToString(headless::log());
        EXPECT_EQ(headless::log()[0], "message \"The file \"" + path + "\"" + expected + "\" \"Error\" -> ok");
        EXPECT_EQ(slots[1].entry->path, "house1.bmp");

        Image picture;
        EXPECT_FALSE(decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565));
    }
}

}  // namespace
