// The JPEG/PNG decoder on its own: the output size rule, its limits, the bitmap layout, damaged and
// foreign data, chunks it must never allocate, and the supplier that hands it the file in pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"
#include "picture_fixtures.h"
#include "png_fixtures.h"

namespace {

using namespace fixtures;

// The size is the percentage rounded to the nearest pixel. At 33 %, 211.2 x 158.4 becomes 211 x
// 158. At 1 %, 6.4 x 4.8 becomes 6 x 5, where truncation would give 6 x 4.
TEST(ImageDecoder, OutputSizeIsTheRoundedPercentage) {
    const Bytes jpeg = readWhole(kData + "landscape_640x480.jpg");
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        uint32_t percent, width, height;
    };
    const Case cases[] = {{100, 640, 480}, {40, 256, 192}, {50, 320, 240}, {33, 211, 158},
                          {18, 115, 86},   {1, 6, 5},      {150, 960, 720}};
    for (const Case& c : cases) {
        DecodedBitmap bitmap;
        ASSERT_TRUE(decodeBytes(jpeg, c.percent, bitmap)) << c.percent;
        EXPECT_EQ(bitmap.width, c.width) << c.percent;
        EXPECT_EQ(bitmap.height, c.height) << c.percent;
        // Every row is padded to a multiple of four bytes, whatever the width.
        EXPECT_EQ(bitmap.rowBytes() % 4, 0u);
    }
}

TEST(ImageDecoder, RefusesOutputsBeyondTheLimitsAndZeroScale) {
    const Bytes jpeg = readWhole(kData + "landscape_640x480.jpg");
    DecodedBitmap bitmap;
    EXPECT_FALSE(decodeBytes(jpeg, 2000, bitmap));      // 12800 x 9600
    EXPECT_FALSE(decodeBytes(jpeg, 100, bitmap, 600));  // wider than allowed
    EXPECT_FALSE(decodeBytes(jpeg, 0, bitmap));
    // The refusals above leave no bits behind.
    EXPECT_EQ(bitmap.bits, nullptr);
    // The width limit is inclusive: a picture exactly 640 wide decodes.
    EXPECT_TRUE(decodeBytes(jpeg, 100, bitmap, 640));
}

TEST(ImageDecoder, AreaAverageOfBlackAndWhite) {
    const Bytes png = readWhole(kData + "black_white_2x1.png");
    DecodedBitmap bitmap;
    ASSERT_TRUE(decodeBytes(png, 100, bitmap));
    ASSERT_EQ(bitmap.width, 2u);
    // Bytes run blue, green, red, so bits[3] is the first byte of the white pixel.
    EXPECT_EQ(bitmap.bits[0], 0);
    EXPECT_EQ(bitmap.bits[3], 255);
    // At 50 % the two pixels become one, holding the average of 0 and 255 in each channel.
    ASSERT_TRUE(decodeBytes(png, 50, bitmap));
    ASSERT_EQ(bitmap.width, 1u);
    ASSERT_EQ(bitmap.height, 1u);
    EXPECT_EQ(bitmap.bits[0], 128);  // 127.5 rounded
    EXPECT_EQ(bitmap.bits[1], 128);
    EXPECT_EQ(bitmap.bits[2], 128);
}

TEST(ImageDecoder, BitmapRowsAreBottomUpBlueGreenRed) {
    // Red at the top, blue at the bottom of the 640 x 480 gradient.
    const Bytes jpeg = readWhole(kData + "landscape_640x480.jpg");
    DecodedBitmap bitmap;
    ASSERT_TRUE(decodeBytes(jpeg, 100, bitmap));
    const uint8_t* bottom = bitmap.bits.get();
    // Row 0 of the bitmap is the bottom of the picture, so the top row starts height - 1 rows in.
    // Byte 2 of a pixel is red and byte 0 is blue.
    const uint8_t* top = bitmap.bits.get() + size_t(bitmap.height - 1) * bitmap.rowBytes();
    EXPECT_GT(top[2], 240);
    EXPECT_LT(top[0], 15);
    EXPECT_GT(bottom[0], 240);
    EXPECT_LT(bottom[2], 15);
}

TEST(ImageDecoder, DamagedAndForeignDataIsRefused) {
    const Bytes jpeg = readWhole(kData + "landscape_640x480.jpg");
    const Bytes png = readWhole(kData + "red_16x16.png");
    Bytes halfJpeg(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2));
    Bytes halfPng(png.begin(), png.begin() + long(png.size() / 2));
    Bytes flipped = jpeg;
    for (size_t n = 600; n < 700; ++n) flipped[n] ^= 0x5A;
    // In order: nothing; a JPEG start marker alone; a BMP signature; the first halves of a JPEG
    // and a PNG; the JPEG with 100 bytes scrambled from offset 600; 3000 bytes of 0xFF.
    const Bytes cases[] = {Bytes(), Bytes{0xFF, 0xD8}, Bytes{'B', 'M', 0, 0}, halfJpeg, halfPng, flipped,
                           Bytes(3000, 0xFF)};
    int n = 0;
    for (const Bytes& c : cases) {
        DecodedBitmap bitmap;
        EXPECT_FALSE(decodeBytes(c, 100, bitmap)) << "case " << n;
        EXPECT_EQ(bitmap.bits, nullptr);
        ++n;
    }
}

using fixtures::pngChunk;

// The file with the chunk put right behind the IHDR chunk (signature 8 bytes, IHDR 25).
Bytes withChunkAfterHeader(const Bytes& png, const Bytes& chunk) {
    // The first 33 bytes are the 8-byte signature plus the IHDR chunk (4 bytes length, 4 type, 13
    // data, 4 CRC).
    Bytes out(png.begin(), png.begin() + 33);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// The largest resident size in kB of a child process that decodes the bytes.
long peakKilobytesOfDecoding(const Bytes& bytes) {
    // The decode runs in a forked child, so its allocations end with it. _exit leaves without
    // running the exit handlers and destructors copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        DecodedBitmap bitmap;
        decodeBytes(bytes, 100, bitmap);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    rusage usage = {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// Text chunks and suggested palettes are skipped unread, so the length their header claims costs
// nothing; a real one of any size does not stop the picture.
TEST(ImageDecoder, PngTextAndPaletteChunksAreNeverAllocated) {
    const Bytes png = readWhole(kData + "red_16x16.png");
    ASSERT_GT(png.size(), 33u);
    const uint32_t claimed = 1500u << 20;
    for (const char* type : {"sPLT", "tEXt", "zTXt", "iTXt"}) {
        SCOPED_TRACE(type);
        Bytes hostile(png.begin(), png.begin() + 33);
        const Bytes chunk = pngChunk(type, Bytes(1800, 'a'), claimed);
        // The file is signature, IHDR, then the chunk without its last 4 bytes. Its header claims
        // 1500 MiB, but the file ends after 1800 bytes of data.
        hostile.insert(hostile.end(), chunk.begin(), chunk.end() - 4);
        DecodedBitmap bitmap;
        EXPECT_FALSE(decodeBytes(hostile, 100, bitmap));
        // 400L << 10 kB is 400 MiB, under a third of the claimed length.
        EXPECT_LT(peakKilobytesOfDecoding(hostile), 400L << 10);

        // The text is a keyword, a NUL, then filler up to 12 MiB. With a true length behind IHDR,
        // it must not stop the 16 x 16 picture from decoding.
        Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        text.resize(12u << 20, 'x');
        ASSERT_TRUE(decodeBytes(withChunkAfterHeader(png, pngChunk(type, text)), 100, bitmap));
        EXPECT_EQ(bitmap.width, 16u);
    }
}

// The header alone tells whether a picture is over its kind's limits: 200 megapixels as a rule, 50 for
// a progressive JPEG or an interlaced PNG (held whole while decoding), a million pixels on a side.
TEST(ImageDecoder, HeaderTellsSizeOrientationAndLimits) {
    struct Case {
        const char* what;
        Bytes file;
        ImageProblem problem;
        uint32_t width, height;
        bool heldWhole;
    };
    // 20000 x 10000 is exactly 200,000,000 pixels, and one more row is over. 8000 x 6250 is
    // 50,000,000, the limit for pictures held whole. 1,000,000 is the widest side allowed.
    // Unreadable files leave width and height at 0.
    const Case cases[] = {
        {"200 MP", greyPng(20000, 10000, false), ImageProblem::None, 20000, 10000, false},
        {"just over 200 MP", greyPng(20000, 10001, false), ImageProblem::TooLarge, 20000, 10001, false},
        {"interlaced 50 MP", greyPng(8000, 6250, false, true), ImageProblem::None, 8000, 6250, true},
        {"interlaced over 50 MP", greyPng(8000, 6251, false, true), ImageProblem::TooLarge, 8000, 6251, true},
        {"a million wide", greyPng(1000000, 1, false), ImageProblem::None, 1000000, 1, false},
        {"wider", greyPng(1000001, 1, false), ImageProblem::TooLarge, 1000001, 1, false},
        {"progressive jpeg", readWhole(kData + "portrait_240x320_progressive.jpg"), ImageProblem::None, 240, 320, true},
        {"baseline jpeg", readWhole(kData + "landscape_320x240.jpg"), ImageProblem::None, 320, 240, false},
        {"no picture", Bytes(100, 'x'), ImageProblem::Unreadable, 0, 0, false},
        {"header cut short", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, ImageProblem::Unreadable, 0, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t buffer[2048];
        Memory memory{&c.file};
        ImageDecodeRequest request;
        request.buffer = buffer;
        request.bufferSize = sizeof buffer;
        request.supply = supplyFromMemory;
        request.user = &memory;
        ImageHeader header;
        EXPECT_EQ(readImageHeader(request, header), c.problem);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.heldWhole, c.heldWhole);
        EXPECT_EQ(header.orientation, 1);
        // The limit follows heldWhole alone, even for unreadable files.
        EXPECT_EQ(imagePixelLimit(request, header), c.heldWhole ? kMaxWholeImagePixels : kMaxImagePixels);
    }
}

// An interlaced PNG finishes its rows in the last pass; 3 x 3 grey pixels 10, 20, ... 90 stored in the
// seven passes of Adam7.
TEST(ImageDecoder, InterlacedPngIsDecodedWhole) {
    // The data is seven filtered rows, each led by filter byte 0. Pass 1 holds (0,0)=10. Passes 2
    // and 3 start at column or row 4 and hold nothing. Pass 4 holds (2,0)=30. Pass 5 holds
    // (0,2)=70 and (2,2)=90. Pass 6 has two one-pixel rows, (1,0)=20 and (1,2)=80. Pass 7 is row
    // 1: 40, 50, 60.
    const Bytes raw = {0, 10,  0, 30,  0, 70, 90,  0, 20,  0, 80,  0, 40, 50, 60};
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR: 3 x 3, 8 bits, colour type 0 (grey), compression and filter 0, interlace 1 (Adam7).
    for (const Bytes& chunk : {pngChunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 3, 8, 0, 0, 0, 1}), pngChunk("IDAT", packed),
                               pngChunk("IEND", {})})
        png.insert(png.end(), chunk.begin(), chunk.end());
    DecodedBitmap bitmap;
    ASSERT_TRUE(decodeBytes(png, 100, bitmap));
    ASSERT_EQ(bitmap.width, 3u);
    for (uint32_t y = 0; y < 3; ++y) {
        const uint8_t* row = bitmap.bits.get() + size_t(2 - y) * bitmap.rowBytes();  // bottom-up
        // Grey comes out in all three bytes, and only the first (blue) is checked. Picture row y
        // sits at bitmap row 2 - y.
        for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(row[x * 3], 10 * (y * 3 + x + 1)) << x << ", " << y;
    }
}

TEST(ImageDecoder, PicturesOverThePixelLimitAreRefused) {
    const Bytes png = readWhole(kData + "red_16x16.png");
    const Bytes jpeg = readWhole(kData + "landscape_320x240.jpg");
    struct Case {
        const Bytes* file;
        uint64_t maxPixels;
        bool decodes;
    };
    // maxPixels is inclusive: 16 x 16 is 256 and 320 x 240 is 76800, and one pixel fewer refuses
    // each picture.
    const Case cases[] = {{&png, 255, false}, {&png, 256, true}, {&jpeg, 76799, false}, {&jpeg, 76800, true}};
    for (const Case& c : cases) {
        uint8_t buffer[2048];
        Memory memory{c.file};
        ImageDecodeRequest request;
        request.buffer = buffer;
        request.bufferSize = sizeof buffer;
        request.maxPixels = c.maxPixels;
        request.supply = supplyFromMemory;
        request.user = &memory;
        DecodedBitmap bitmap;
        EXPECT_EQ(decodeImage(request, bitmap), c.decodes) << c.maxPixels;
    }
}

// --- Feeding the decoder from a file ------------------------------------------------------------

TEST_F(TempFolder, SupplyImageDataDeliversTheFileInPieces) {
    Bytes bytes(5000);
    // Each byte is n * 7 cut to 8 bits, so a piece delivered out of order or twice would show up
    // in the comparison.
    for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<uint8_t>(n * 7);
    const std::string path = write("data", bytes);
    FileStream stream;
    ASSERT_TRUE(stream.openRead(path, true));
    uint8_t buffer[2048];
    Bytes delivered;
    std::vector<uint32_t> pieces;
    for (;;) {
        const uint32_t got = supplyImageData(buffer, sizeof buffer, &stream);
        pieces.push_back(got);
        if (got == 0) break;
        delivered.insert(delivered.end(), buffer, buffer + got);
    }
    // 5000 bytes through a 2048-byte buffer give two full pieces, the 904 left over, then 0 at the
    // end.
    EXPECT_EQ(pieces, (std::vector<uint32_t>{2048, 2048, 904, 0}));
    EXPECT_EQ(delivered, bytes);
    // Asking again after the end still gives 0.
    EXPECT_EQ(supplyImageData(buffer, sizeof buffer, &stream), 0u);
}

}  // namespace
