// The decoder's scaled bitmaps against the plain rule: the picture decoded at the DCT scale M/8 (JPEG)
// or in full (PNG), averaged across with every overlap counted and rounded, then averaged down the same
// way, and stored bottom-up as blue, green, red with zeroed row padding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/area_average.h"
#include "platform/image_decoder.h"
#include "png_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fixture pictures live under the source tree that TAVORINEX_SOURCE_DIR names.
const std::string kData = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/";

// A file that cannot be opened reads as no bytes, and the tests check for that with
// ASSERT_FALSE(empty()).
Bytes readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A top-down picture, 3 bytes per pixel in the order red, green, blue.
struct Rgb {
    uint32_t width = 0, height = 0;
    Bytes pixels;
    // Pixel (x, y) starts at (y * width + x) * 3, with no bounds check.
    const uint8_t* at(uint32_t x, uint32_t y) const { return &pixels[(size_t(y) * width + x) * 3]; }
};

struct Memory {
    const Bytes* bytes;
    size_t position = 0;
};

// Copies the smaller of what is left and what the decoder asks for, then advances. Once the bytes
// are used up, every call returns 0, which ends the input.
uint32_t supplyFromMemory(uint8_t* buffer, uint32_t count, void* user) {
    Memory& m = *static_cast<Memory*>(user);
    const size_t left = m.bytes->size() - m.position;
    const uint32_t piece = static_cast<uint32_t>(left < count ? left : count);
    std::memcpy(buffer, m.bytes->data() + m.position, piece);
    m.position += piece;
    return piece;
}

// The request points at this object's own buffer and memory, so it is good only while the Request
// stays in place. The Bytes it reads must outlive it.
struct Request {
    uint8_t buffer[2048];
    Memory memory;
    ImageDecodeRequest request;
    explicit Request(const Bytes& bytes) : memory{&bytes} {
        request.buffer = buffer;
        request.bufferSize = sizeof buffer;
        request.supply = supplyFromMemory;
        request.user = &memory;
    }
};

// libjpeg-turbo on its own at the smallest scale M/8 at or above the percentage.
Rgb plainJpeg(const Bytes& file, uint32_t percent) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    // M is the percentage of 8, rounded up and clamped to 1..16. 18 % gives (144 + 99) / 100 = 2,
    // a quarter scale; 40 % gives 4, a half. The area average then works down from that size.
    const uint32_t m = (8 * percent + 99) / 100;
    cinfo.scale_num = m < 1 ? 1 : m > 16 ? 16 : m;
    cinfo.scale_denom = 8;
    // Four-channel files are read as CMYK into a scratch row and turned into RGB below. All others
    // ask libjpeg for RGB directly.
    const bool cmyk = cinfo.num_components == 4;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Rgb out;
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.pixels.resize(size_t(out.width) * out.height * 3);
    Bytes row(size_t(out.width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* target = &out.pixels[size_t(cinfo.output_scanline) * out.width * 3];
        JSAMPROW destination = cmyk ? row.data() : target;
        jpeg_read_scanlines(&cinfo, &destination, 1);
        for (uint32_t x = 0; cmyk && x < out.width; ++x) {
            const uint8_t* ink = &row[x * 4];
            // Without the Adobe marker the samples are taken as inverted. Each channel is value
            // times black over 255, rounded: 255 and 128 give (32640 + 127) / 255 = 128.
            const uint32_t k = cinfo.saw_Adobe_marker ? ink[3] : 255u - ink[3];
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = cinfo.saw_Adobe_marker ? ink[c] : 255u - ink[c];
                target[x * 3 + c] = uint8_t((v * k + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// The decoder's own rows at 100 %.
Rgb wholeRows(const Bytes& file, uint32_t maxWidth = 10000) {
    // Decodes at 100 % through a row sink. start sizes the picture, and each row call copies row y
    // into place. maxWidth defaults to 10000 and is raised for the very wide picture.
    Request r(file);
    r.request.maxWidth = maxWidth;
    Rgb out;
    ImageRowSink sink;
    sink.user = &out;
    sink.start = [](void* user, uint32_t w, uint32_t h, uint8_t) {
        Rgb& o = *static_cast<Rgb*>(user);
        o.width = w;
        o.height = h;
        o.pixels.resize(size_t(w) * h * 3);
        return true;
    };
    sink.row = [](void* user, uint32_t y, const uint8_t* rgb) {
        Rgb& o = *static_cast<Rgb*>(user);
        std::memcpy(&o.pixels[size_t(y) * o.width * 3], rgb, size_t(o.width) * 3);
    };
    EXPECT_TRUE(decodeImageRows(r.request, sink));
    return out;
}

// Source sample k covers [k * to, (k + 1) * to), output sample i covers [i * from, (i + 1) * from).
uint64_t overlap(uint64_t i, uint64_t k, uint64_t from, uint64_t to) {
    const uint64_t lo = std::max(i * from, k * to), hi = std::min((i + 1) * from, (k + 1) * to);
    return hi > lo ? hi - lo : 0;
}

// Rounds halves up: a sum of 255 over 2 gives 128.
uint8_t plainAverage(uint64_t sum, uint64_t from) { return uint8_t((sum + from / 2) / from); }

// Source samples that may overlap output sample i, with a margin of one on either side.
uint32_t firstNear(uint32_t i, uint32_t from, uint32_t to) {
    // i * from / to is the source sample holding the output's start. One sample before it and two
    // past the end are taken as margin; samples that don't touch the output add an overlap of 0.
    const uint64_t k = uint64_t(i) * from / to;
    return k > 0 ? uint32_t(k - 1) : 0;
}
uint32_t endNear(uint32_t i, uint32_t from, uint32_t to) {
    return uint32_t(std::min<uint64_t>(from, (uint64_t(i) + 1) * from / to + 2));
}

// The plain rule, straight from its definition.
Bytes plainBitmap(const Rgb& source, uint32_t width, uint32_t height) {
    // First pass: every row is averaged across to the new width at full height, and each value is
    // rounded to 8 bits before the second pass.
    Rgb narrowed;
    narrowed.width = width;
    narrowed.height = source.height;
    narrowed.pixels.resize(size_t(width) * source.height * 3);
    for (uint32_t y = 0; y < source.height; ++y)
        for (uint32_t i = 0; i < width; ++i)
            for (int c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (uint32_t k = firstNear(i, source.width, width); k < endNear(i, source.width, width); ++k)
                    sum += overlap(i, k, source.width, width) * source.at(k, y)[c];
                narrowed.pixels[(size_t(y) * width + i) * 3 + c] = plainAverage(sum, source.width);
            }
    // width * 3 + width % 4 is always a multiple of 4: width 1 gives 4, 3 gives 12 and 5 gives 16.
    // The bitmap starts zeroed, so the padding stays 0.
    const uint32_t rowBytes = width * 3 + width % 4;
    Bytes bitmap(size_t(rowBytes) * height, 0);
    // Second pass: each column is averaged down from the rounded first-pass values. Results go to
    // row height - 1 - j and channel 2 - c, giving the bottom-up blue, green, red layout.
    for (uint32_t j = 0; j < height; ++j)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (uint32_t k = firstNear(j, source.height, height); k < endNear(j, source.height, height); ++k)
                    sum += overlap(j, k, source.height, height) * narrowed.at(x, k)[c];
                bitmap[size_t(height - 1 - j) * rowBytes + x * 3 + 2 - c] = plainAverage(sum, source.height);
            }
    return bitmap;
}

// An RGB PNG whose every pixel differs from its neighbours.
Bytes patternPng(uint32_t width, uint32_t height) {
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        // Each row starts with filter byte 0. The channel values wrap modulo 256.
        raw.push_back(0);  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            raw.push_back(uint8_t(x * 37 + y * 11));
            raw.push_back(uint8_t((x ^ y) * 5));
            raw.push_back(uint8_t(255 - x * 3 - y * 7));
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes header = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8), uint8_t(width),
                          uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
                          8, 2, 0, 0, 0};
    for (const Bytes& chunk : {fixtures::pngChunk("IHDR", header), fixtures::pngChunk("IDAT", packed),
                               fixtures::pngChunk("IEND", {})})
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// Files with the JPEG start marker go to libjpeg for the reference; anything else is taken as PNG.
bool isJpeg(const Bytes& file) { return file.size() > 2 && file[0] == 0xFF && file[1] == 0xD8; }

// Wide and narrow reductions (with few and with many source samples per output sample), enlargements,
// the unscaled copy, grey, CMYK and progressive JPEG, and PNG of odd sizes.
TEST(ImageDecoderScaling, BitmapEqualsThePlainRule) {
    struct Case {
        std::string name;
        Bytes file;
        uint32_t percent;
    };
    const Bytes large = readWhole(kData + "landscape_1600x1200.jpg");
    const Bytes vga = readWhole(kData + "landscape_640x480.jpg");
    const Bytes pattern = patternPng(203, 61);
    const std::vector<Case> cases = {
        {"1600x1200 jpg", large, 18},  {"1600x1200 jpg", large, 14},  {"1600x1200 jpg", large, 3},
        {"640x480 jpg", vga, 40},      {"640x480 jpg", vga, 33},      {"640x480 jpg", vga, 100},
        {"640x480 jpg", vga, 150},     {"square jpg", readWhole(kData + "square_300x300.jpg"), 57},
        {"progressive jpg", readWhole(kData + "portrait_240x320_progressive.jpg"), 41},
        {"grey jpg", readWhole(kData + "grey_24x16.jpg"), 70},
        {"cmyk jpg", readWhole(kData + "cmyk_16x16.jpg"), 30},
        {"cmyk jpg", readWhole(kData + "cmyk_16x16.jpg"), 100},
        {"pattern png", pattern, 100}, {"pattern png", pattern, 50}, {"pattern png", pattern, 9},
        {"pattern png", pattern, 4},   {"pattern png", pattern, 230},
        {"2x1 png", readWhole(kData + "black_white_2x1.png"), 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.percent) + " %");
        ASSERT_FALSE(c.file.empty());
        Request r(c.file);
        r.request.scalePercent = c.percent;
        DecodedBitmap bitmap;
        ASSERT_TRUE(decodeImage(r.request, bitmap));
        // The reference for a JPEG is libjpeg at its M/8 scale; for a PNG it is the decoder's own
        // full-size rows.
        const Rgb source = isJpeg(c.file) ? plainJpeg(c.file, c.percent) : wholeRows(c.file);
        uint32_t fullWidth = source.width, fullHeight = source.height;
        // For a JPEG the expected size comes from the full size in the header, not the size
        // libjpeg scaled to.
        if (isJpeg(c.file)) {
            ImageHeader header;
            ASSERT_EQ(readImageHeader(Request(c.file).request, header), ImageProblem::None);
            fullWidth = header.width;
            fullHeight = header.height;
        }
        ASSERT_EQ(bitmap.width, scaledImageSize(fullWidth, c.percent));
        ASSERT_EQ(bitmap.height, scaledImageSize(fullHeight, c.percent));
        const Bytes expected = plainBitmap(source, bitmap.width, bitmap.height);
        // Compares the whole bitmap, padding included.
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), bitmap.bits.get()));
    }
}

// A picture wider than 2^16 samples takes 64-bit sums and a true division.
TEST(ImageDecoderScaling, VeryWidePictureEqualsThePlainRule) {
    const Bytes file = patternPng(70001, 2);
    Request r(file);
    r.request.scalePercent = 1;
    r.request.maxWidth = 80000;
    DecodedBitmap bitmap;
    ASSERT_TRUE(decodeImage(r.request, bitmap));
    // 70001 at 1 % is 700.01, so the bitmap is 700 wide.
    ASSERT_EQ(bitmap.width, 700u);
    const Bytes expected = plainBitmap(wholeRows(file, 80000), bitmap.width, bitmap.height);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bitmap.bits.get()));
}

// The rounded average of a row of 32-bit sums is (sum + from / 2) / from exactly, right at every
// boundary between two quotients, for every size of `from` that takes 32-bit sums.
TEST(ImageDecoderScaling, RoundedAveragesAreExactAtEveryBoundary) {
    for (const uint32_t from : {1u, 2u, 3u, 7u, 255u, 256u, 257u, 1000u, 4099u, 32767u, 32768u, 65521u, 65535u}) {
        SCOPED_TRACE(from);
        AreaTaps taps;
        taps.build(from, 1);
        ASSERT_NE(taps.average.reciprocal, 0u);
        std::vector<uint32_t> sums;
        for (uint64_t q = 0; q <= 255; ++q) {
            for (const int64_t d : {int64_t(-1), int64_t(0), int64_t(1), int64_t(from) - 1}) {
                // These are sums just around each point where the rounded quotient steps from q -
                // 1 to q, plus the last sum that still rounds to q, kept within 0 to 255 * from.
                // With from 7 and q 1 they are 3, 4, 5 and 10, which round to 0, 1, 1 and 1.
                const int64_t sum = int64_t(q * from) - int64_t(from / 2) + d;
                if (sum >= 0 && sum <= int64_t(255) * from) sums.push_back(uint32_t(sum));
            }
        }
        std::vector<uint8_t> rounded(sums.size());
        // The batch rounding through the reciprocal must agree with plainAverage on every sum.
        roundAverages(sums.data(), sums.size(), taps.average, rounded.data());
        for (size_t n = 0; n < sums.size(); ++n)
            ASSERT_EQ(rounded[n], plainAverage(sums[n], from)) << "sum " << sums[n];
    }
}

}  // namespace
