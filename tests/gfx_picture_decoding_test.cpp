// Puzzle and catalogue pictures: the BMP reader, the JPEG/PNG decoder with its scale rule, the size
// reduction of the puzzle variant, thumbnails, and the outside corpus of good and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"
#include "png_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

const std::string kData = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/";
const fs::path kCorpus = TAVORINEX_CORPUS_DIR;

Bytes readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tavorinex_gfx_decode_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path path = folder / name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path.string();
    }
    fs::path folder;
};

// --- Scale rule -----------------------------------------------------------------------------------

TEST(PuzzleScale, ReducesPicturesBeyondTheFrame) {
    struct Case {
        int32_t width, height;
        uint32_t percent;
    };
    const Case cases[] = {
        {640, 480, 40}, {480, 640, 40}, {1600, 1200, 18}, {300, 300, 57},
        {320, 240, 100}, {240, 320, 100}, {100, 320, 100}, {321, 100, 66}, {2000, 1072, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(puzzleScalePercent(c.width, c.height), c.percent) << c.width << " x " << c.height;
}

// --- The decoder on its own ---------------------------------------------------------------------

struct Memory {
    const Bytes* bytes;
    size_t position = 0;
    uint32_t largestPiece = 0;
};

uint32_t supplyFromMemory(uint8_t* buffer, uint32_t count, void* user) {
    Memory& m = *static_cast<Memory*>(user);
    const size_t left = m.bytes->size() - m.position;
    const uint32_t piece = static_cast<uint32_t>(left < count ? left : count);
    std::copy(m.bytes->begin() + long(m.position), m.bytes->begin() + long(m.position + piece), buffer);
    m.position += piece;
    if (piece > m.largestPiece) m.largestPiece = piece;
    return piece;
}

bool decodeBytes(const Bytes& bytes, uint32_t percent, DecodedBitmap& out, uint32_t maxSide = 10000) {
    uint8_t buffer[2048];
    Memory memory{&bytes};
    ImageDecodeRequest request;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.scalePercent = percent;
    request.maxWidth = maxSide;
    request.maxHeight = maxSide;
    request.supply = supplyFromMemory;
    request.user = &memory;
    return decodeImage(request, out);
}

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
        EXPECT_EQ(bitmap.rowBytes() % 4, 0u);
    }
}

TEST(ImageDecoder, RefusesOutputsBeyondTheLimitsAndZeroScale) {
    const Bytes jpeg = readWhole(kData + "landscape_640x480.jpg");
    DecodedBitmap bitmap;
    EXPECT_FALSE(decodeBytes(jpeg, 2000, bitmap));      // 12800 x 9600
    EXPECT_FALSE(decodeBytes(jpeg, 100, bitmap, 600));  // wider than allowed
    EXPECT_FALSE(decodeBytes(jpeg, 0, bitmap));
    EXPECT_EQ(bitmap.bits, nullptr);
    EXPECT_TRUE(decodeBytes(jpeg, 100, bitmap, 640));
}

TEST(ImageDecoder, AreaAverageOfBlackAndWhite) {
    const Bytes png = readWhole(kData + "black_white_2x1.png");
    DecodedBitmap bitmap;
    ASSERT_TRUE(decodeBytes(png, 100, bitmap));
    ASSERT_EQ(bitmap.width, 2u);
    EXPECT_EQ(bitmap.bits[0], 0);
    EXPECT_EQ(bitmap.bits[3], 255);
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
    Bytes out(png.begin(), png.begin() + 33);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// The largest resident size in kB of a child process that decodes the bytes.
long peakKilobytesOfDecoding(const Bytes& bytes) {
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
        hostile.insert(hostile.end(), chunk.begin(), chunk.end() - 4);
        DecodedBitmap bitmap;
        EXPECT_FALSE(decodeBytes(hostile, 100, bitmap));
        EXPECT_LT(peakKilobytesOfDecoding(hostile), 400L << 10);

        Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        text.resize(12u << 20, 'x');
        ASSERT_TRUE(decodeBytes(withChunkAfterHeader(png, pngChunk(type, text)), 100, bitmap));
        EXPECT_EQ(bitmap.width, 16u);
    }
}

TEST(ImageDecoder, PicturesOverThePixelLimitAreRefused) {
    EXPECT_EQ(kMaxImagePixels, 40000000u);
    const Bytes png = readWhole(kData + "red_16x16.png");
    const Bytes jpeg = readWhole(kData + "landscape_320x240.jpg");
    struct Case {
        const Bytes* file;
        uint64_t maxPixels;
        bool decodes;
    };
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
    EXPECT_EQ(pieces, (std::vector<uint32_t>{2048, 2048, 904, 0}));
    EXPECT_EQ(delivered, bytes);
    EXPECT_EQ(supplyImageData(buffer, sizeof buffer, &stream), 0u);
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
        EXPECT_EQ(picture.width, c.width) << c.file;
        EXPECT_EQ(picture.height, c.height) << c.file;
        ASSERT_NE(picture.pixels, nullptr);
        EXPECT_EQ(picture.thumbnail, nullptr);
        for (uint32_t n = 0; n < uint32_t(c.width) * c.height; ++n)
            ASSERT_EQ(picture.pixels[n] & 0x20, 0) << c.file << ": green keeps 5 bits";
    }
}

TEST(DecodeWithLibrary, ColoursOfPngGreyAndCmyk) {
    Image png;
    ASSERT_TRUE(decodeWithLibrary(png, kData + "red_16x16.png", true, PictureUse::Puzzle, PixelFormat::Rgb565));
    EXPECT_EQ(png.pixels[0], 0xF800);
    Image cmyk;
    ASSERT_TRUE(decodeWithLibrary(cmyk, kData + "cmyk_16x16.jpg", true, PictureUse::Puzzle, PixelFormat::Rgb565));
    const uint16_t p = cmyk.pixels[8 * 16 + 8];
    EXPECT_GE(p >> 11, 29) << std::hex << p;
    EXPECT_LE((p >> 6) & 0x1F, 2) << std::hex << p;
    EXPECT_LE(p & 0x1F, 2) << std::hex << p;
    Image grey;
    ASSERT_TRUE(decodeWithLibrary(grey, kData + "grey_24x16.jpg", true, PictureUse::Puzzle, PixelFormat::Rgb565));
    for (int n = 0; n < 16 * 24; ++n) {
        const uint16_t v = grey.pixels[n];
        ASSERT_EQ(v >> 11, (v >> 6) & 0x1F);
        ASSERT_EQ(v >> 11, v & 0x1F);
    }
}

TEST_F(TempFolder, TheContentDecidesNotTheName) {
    const std::string pngAsJpg = write("picture.jpg", readWhole(kData + "red_16x16.png"));
    const std::string jpgAsPng = write("picture.png", readWhole(kData + "grey_24x16.jpg"));
    Image a, b;
    EXPECT_TRUE(decodeWithLibrary(a, pngAsJpg, true, PictureUse::Puzzle, PixelFormat::Rgb565));
    EXPECT_TRUE(decodeWithLibrary(b, jpgAsPng, true, PictureUse::Puzzle, PixelFormat::Rgb565));
}

TEST_F(TempFolder, FailuresOfThePuzzleAndCatalogueVariants) {
    Bytes truncated = readWhole(kData + "landscape_640x480.jpg");
    truncated.resize(truncated.size() - 200);
    const std::string paths[] = {(folder / "missing.jpg").string(), write("truncated.jpg", truncated),
                                 write("text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'})};
    for (const std::string& path : paths) {
        Image picture;
        EXPECT_FALSE(decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565)) << path;
        EXPECT_EQ(picture.pixels, nullptr);
        Image entry;
        EXPECT_TRUE(decodeWithLibrary(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565)) << path;
        EXPECT_EQ(entry.thumbnail, nullptr);
    }
}

TEST(DecodeWithLibrary, CatalogueKeepsOnlyTheThumbnail) {
    Image entry;
    ASSERT_TRUE(decodeWithLibrary(entry, kData + "landscape_640x480.jpg", true, PictureUse::Catalogue, PixelFormat::Rgb565));
    EXPECT_EQ(entry.pixels, nullptr);
    EXPECT_EQ(entry.width, 480);  // decoded in full, turned upright
    EXPECT_EQ(entry.height, 640);
    ASSERT_NE(entry.thumbnail, nullptr);
    EXPECT_EQ(entry.thumbWidth, 74);
    EXPECT_EQ(entry.thumbHeight, 100);
}

// The catalogue samples its thumbnail while the rows are decoded; it must equal the thumbnail of the whole
// picture decoded at full size, turned upright and sampled afterwards.
TEST(DecodeWithLibrary, StreamedThumbnailEqualsTheWholePictureSampled) {
    const char* const files[] = {"landscape_1600x1200.jpg", "landscape_640x480.jpg", "landscape_320x240.jpg",
                                 "portrait_240x320_progressive.jpg", "square_300x300.jpg", "cmyk_16x16.jpg",
                                 "grey_24x16.jpg", "red_16x16.png", "black_white_2x1.png"};
    for (const PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Rgb444}) {
        for (const char* file : files) {
            SCOPED_TRACE(std::string(file) + (format == PixelFormat::Rgb444 ? " on 4:4:4" : ""));
            const Bytes bytes = readWhole(kData + file);
            DecodedBitmap bitmap;
            ASSERT_TRUE(decodeBytes(bytes, 100, bitmap));
            Image whole;
            whole.pixels = std::make_unique<uint16_t[]>(static_cast<size_t>(bitmap.width) * bitmap.height);
            convertBgrRows(bitmap.bits.get(), whole.pixels.get(), bitmap.width, bitmap.height);
            whole.setSize(static_cast<uint16_t>(bitmap.width), static_cast<uint16_t>(bitmap.height));
            turnToPortrait(whole);
            makeThumbnail(whole, kThumbnailHeight, kThumbnailWidth, format);

            Image entry;
            ASSERT_TRUE(decodeWithLibrary(entry, kData + file, true, PictureUse::Catalogue, format));
            EXPECT_EQ(entry.width, whole.width);
            EXPECT_EQ(entry.height, whole.height);
            ASSERT_EQ(entry.thumbWidth, whole.thumbWidth);
            ASSERT_EQ(entry.thumbHeight, whole.thumbHeight);
            ASSERT_NE(entry.thumbnail, nullptr);
            const size_t count = static_cast<size_t>(entry.thumbWidth) * entry.thumbHeight;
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
        for (uint32_t r = 0; r < c.height; ++r)
            for (uint32_t col = 0; col < c.width; ++col) image.pixels[r * c.width + col] = uint16_t((r % 128) * 512 + col);
        image.setSize(c.width, c.height);
        EXPECT_TRUE(makeThumbnail(image, 100, 74, PixelFormat::Rgb565));
        ASSERT_EQ(image.thumbWidth, c.thumbWidth);
        ASSERT_EQ(image.thumbHeight, c.thumbHeight);
        const uint16_t last = image.thumbnail[size_t(c.thumbHeight) * c.thumbWidth - 1];
        EXPECT_EQ(last % 512, c.lastColumn) << c.width << " x " << c.height;
        EXPECT_EQ(last / 512, c.lastRow % 128) << c.width << " x " << c.height;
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
    makeThumbnail(image, 0, 74, PixelFormat::Rgb565);
    EXPECT_EQ(image.thumbnail, nullptr);
    makeThumbnail(image, 100, 74, PixelFormat::Rgb444);
    ASSERT_NE(image.thumbnail, nullptr);
    EXPECT_EQ(image.thumbnail[0], 0x0F00);
}

// --- BMP ------------------------------------------------------------------------------------------

void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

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
    Bytes b = bmpHeader(offset, width, height, 16);
    while (b.size() < offset) b.push_back(0xAB);  // the channel masks of a bit-field file
    for (int stored = 0; stored < height; ++stored) {
        const int row = height - 1 - stored;
        for (int c = 0; c < width; ++c) put16(b, uint16_t(row * 256 + c + 1));
        if (width % 2) put16(b, 0xFFFF);
    }
    return b;
}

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
                EXPECT_EQ(picture.pixels[r * 5 + c], colourFromRgb(uint8_t(n / 2), uint8_t(255 - n), uint8_t(n)));
            }
    }
    {
        // Wider than tall: turned upright.
        Image picture;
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
    huge.resize(60);
    Bytes zeroWidth = bmpHeader(54, 0, 4, 24);
    Bytes shortByARow = bmp24(3, 4);
    shortByARow.resize(shortByARow.size() - 12);
    Bytes headerOnly = bmp24(3, 4);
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
    file.resize(file.size() - 11);  // the top row keeps its first byte only
    Image picture;
    ASSERT_TRUE(readBmpPicture(picture, write("short.bmp", file), true, PictureUse::Puzzle, PixelFormat::Rgb565));
    EXPECT_EQ(picture.pixels[0], colourFromRgb(0, 0, 0));
    EXPECT_EQ(picture.pixels[2], 0);
    EXPECT_EQ(picture.pixels[3], colourFromRgb(255, 8, 0));  // second row intact
}

TEST_F(TempFolder, BmpCatalogueKeepsOnlyTheThumbnail) {
    Image entry;
    ASSERT_TRUE(readBmpPicture(entry, write("c.bmp", bmp16(100, 80, 54)), true, PictureUse::Catalogue, PixelFormat::Rgb565));
    EXPECT_EQ(entry.pixels, nullptr);
    EXPECT_EQ(entry.width, 80);
    EXPECT_EQ(entry.height, 100);
    EXPECT_EQ(entry.halfWidth, 40);
    ASSERT_NE(entry.thumbnail, nullptr);
    EXPECT_EQ(entry.thumbWidth, 74);
    EXPECT_EQ(entry.thumbHeight, 100);
}

// --- The outside corpus ----------------------------------------------------------------------------

std::vector<std::vector<std::string>> manifest(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, '\t')) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

TEST(Corpus, BmpReaderMatchesTheReferencePixels) {
    if (!fs::exists(kCorpus / "bmp" / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int compared = 0, refused = 0;
    for (const auto& row : manifest(kCorpus / "bmp" / "MANIFEST.tsv")) {
        ASSERT_GE(row.size(), 7u);
        const std::string path = (kCorpus / row[0]).string();
        const std::string& expect = row[2];
        Image picture;
        const bool ok = readBmpPicture(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565);
        Image entry;
        readBmpPicture(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565);
        if (expect == "refuse") {
            EXPECT_FALSE(ok) << row[0];
            ++refused;
        } else if (expect == "pixels") {
            ASSERT_TRUE(ok) << row[0];
            if (row[6] == "-") continue;  // no decoder made a reference for it
            const uint32_t w = std::stoul(row[3]), h = std::stoul(row[4]);
            const Bytes raw = readWhole(kCorpus / row[6]);
            ASSERT_EQ(raw.size(), size_t(w) * h * 2) << row[6];
            std::vector<uint16_t> reference(size_t(w) * h);
            for (size_t n = 0; n < reference.size(); ++n) reference[n] = loadLE16(&raw[2 * n]);
            if (w > h) {
                const std::unique_ptr<uint16_t[]> turned = turnPixelsToPortrait(reference.data(), w, h);
                reference.assign(turned.get(), turned.get() + size_t(w) * h);
            }
            ASSERT_EQ(picture.width * picture.height, w * h) << row[0];
            EXPECT_TRUE(std::equal(reference.begin(), reference.end(), picture.pixels.get())) << row[0];
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(refused, 20);
}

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

TEST(Corpus, JpegGoodDecodesAndBadIsRefused) {
    if (!fs::exists(kCorpus / "jpeg" / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int good = 0, bad = 0;
    for (const auto& row : manifest(kCorpus / "jpeg" / "MANIFEST.tsv")) {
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
            uint32_t ow = uint32_t(std::max<int64_t>(1, (int64_t(w) * percent + 50) / 100));
            uint32_t oh = uint32_t(std::max<int64_t>(1, (int64_t(h) * percent + 50) / 100));
            if (ow > oh) std::swap(ow, oh);
            EXPECT_EQ(picture.width, ow) << row[0];
            EXPECT_EQ(picture.height, oh) << row[0];
            ++good;
        } else if (note.find("actually a PNG") != std::string::npos) {
            EXPECT_TRUE(ok) << row[0] << " is read by its content";
        } else if (category == "bad") {
            EXPECT_FALSE(ok) << row[0];
            ++bad;
        } else {
            EXPECT_EQ(ok, note.find("CMYK") != std::string::npos) << row[0];
        }
    }
    EXPECT_GT(good, 40);
    EXPECT_GT(bad, 35);
}

TEST(Corpus, PngGoodDecodesAndBadDoesNotCrash) {
    if (!fs::exists(kCorpus / "png" / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
    int good = 0;
    for (const auto& row : manifest(kCorpus / "png" / "MANIFEST.tsv")) {
        const Bytes bytes = readWhole(kCorpus / row[0]);
        DecodedBitmap bitmap;
        const bool ok = decodeBytes(bytes, 100, bitmap);
        if (row[1] == "good") {
            ASSERT_TRUE(ok) << row[0];
            EXPECT_EQ(bitmap.width, std::stoul(row[2])) << row[0];
            EXPECT_EQ(bitmap.height, std::stoul(row[3])) << row[0];
            ++good;
        }
    }
    EXPECT_GT(good, 80);
}

}  // namespace
