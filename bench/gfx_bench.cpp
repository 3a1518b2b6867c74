// The blitters over a realistic frame of puzzle pieces, and decoding a large photograph into a puzzle
// picture and into a catalogue thumbnail, both beside a plain full-size libjpeg decode of the same file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "platform/headless/headless.h"

namespace {

// Sprites shaped like pieces with round knobs: alpha 255 inside, 0 outside, curved edges.
struct Sprite {
    // Each sprite is 64 x 64, and both planes are indexed y * kSize + x. With 4096 entries per
    // plane, one set of size arguments serves pixels and alpha alike.
    static constexpr int32_t kSize = 64;
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kSize * kSize);
    std::vector<uint8_t> alpha = std::vector<uint8_t>(kSize * kSize);

    // The alpha mask keeps the 40 x 40 body square from 12 to 51 and adds two knobs of radius
    // under 8, centred at (32, 6) and (6, 32). It then clears a socket of radius under 9 at (58,
    // 32). For example, (32, 2) gives 0 + 16 < 64, so it is a knob and opaque, while (50, 32) lies
    // in the body but gives 64 < 81 and is cut away.
    explicit Sprite(int seed) {
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                const int32_t n = y * kSize + x;
                // The product is computed in unsigned 32-bit arithmetic and wraps. The upper 16
                // bits give a scrambled colour, and the seed is XORed in so each sprite differs.
                pixels[n] = static_cast<uint16_t>(n * 2654435761u >> 16) ^ static_cast<uint16_t>(seed);
                const bool body = x >= 12 && x < 52 && y >= 12 && y < 52;
                const int32_t kx = x - 32, ky = y - 6, lx = x - 6, ly = y - 32;
                const bool knobs = kx * kx + ky * ky < 64 || lx * lx + ly * ly < 64;
                const int32_t hx = x - 58, hy = y - 32;  // a socket cut into the right edge
                const bool socket = hx * hx + hy * hy < 81;
                // The socket test overrides both the body and the knobs.
                alpha[n] = (body || knobs) && !socket ? 255 : 0;
            }
        }
    }
};

// The headless backend must be reset before openDisplay so the display opens with the default
// config. The back buffer is then filled with one colour before any sprite is drawn.
struct Frame {
    Display display;
    std::vector<Sprite> sprites;
    std::vector<std::pair<int32_t, int32_t>> places;

    Frame() {
        headless::reset(headless::Config());
        openDisplay(display);
        selectBlitTable(display, true);
        fillBackBuffer(display, 0x1111);
        // 49 sprites of 64 x 64 (about 200 000 source pixels), overlapping and some across the edges.
        for (int i = 0; i < 49; ++i) {
            sprites.emplace_back(i);
            // Columns are 38 apart and rows 50 apart, so 64-pixel sprites overlap their neighbours
            // by 26 columns and 14 rows. The first sprite starts at (-12, -10), so part of it lies
            // at negative coordinates.
            places.emplace_back((i % 7) * 38 - 12, (i / 7) * 50 - 10);
        }
    }
};

// Draws every sprite of the frame once per iteration through `blit`.
template <class Blit>
void drawFrames(benchmark::State& state, Frame& frame, Blit blit) {
    // Sprites are drawn in index order each iteration, so later sprites paint over earlier ones
    // where they overlap. Reading one back-buffer pixel keeps the drawing observable.
    const BlitTable& t = *frame.display.blits;
    for (auto _ : state) {
        for (size_t i = 0; i < frame.sprites.size(); ++i)
            blit(t, frame.display, frame.places[i].first, frame.places[i].second, frame.sprites[i]);
        benchmark::DoNotOptimize(frame.display.backBuffer[1000]);
    }
    // The item count is every source pixel offered, clipped or not: 49 × 4096 = 200 704 per
    // iteration.
    state.SetItemsProcessed(state.iterations() * 49 * Sprite::kSize * Sprite::kSize);
}

void alphaSprite(const BlitTable& t, Display& d, int32_t x, int32_t y, const Sprite& s) {
    t.blitAlpha(d, x, y, Sprite::kSize, Sprite::kSize, Sprite::kSize, 0, 0, s.pixels.data(), s.alpha.data());
}

void opaqueSprite(const BlitTable& t, Display& d, int32_t x, int32_t y, const Sprite& s) {
    // The opaque blit is handed the same pixels but not the alpha plane. Comparing it with
    // alphaSprite shows the cost of the alpha test.
    t.blitOpaque(d, x, y, Sprite::kSize, Sprite::kSize, Sprite::kSize, 0, 0, s.pixels.data());
}

void BM_BlitAlphaFrame(benchmark::State& state) {
    Frame frame;
    drawFrames(state, frame, alphaSprite);
}
BENCHMARK(BM_BlitAlphaFrame);

void BM_BlitOpaqueFrame(benchmark::State& state) {
    Frame frame;
    drawFrames(state, frame, opaqueSprite);
}
BENCHMARK(BM_BlitOpaqueFrame);

// The Frame constructor has already opened the display with the default config. The display is
// therefore closed and reopened after the reset, so the new pitches take effect before the table
// chosen by false is selected.
void BM_BlitAlphaFrameGeneric(benchmark::State& state) {
    headless::Config config;
    config.xPitch = -640;
    config.yPitch = 2;
    Frame frame;
    headless::reset(config);
    closeDisplay(frame.display);
    openDisplay(frame.display);
    selectBlitTable(frame.display, false);
    drawFrames(state, frame, alphaSprite);
}
BENCHMARK(BM_BlitAlphaFrameGeneric);

const std::string kLargeJpeg = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/landscape_1600x1200.jpg";

// The yardstick: libjpeg-turbo decoding the file at 1/1 into one reused row, nothing kept.
void BM_DecodeFullSizeReference1600x1200(benchmark::State& state) {
    // The file is read into memory once, outside the timed loop, so only decoding is measured. If
    // it is missing, the benchmark is skipped.
    std::FILE* file = std::fopen(kLargeJpeg.c_str(), "rb");
    if (file == nullptr) {
        state.SkipWithError("the picture cannot be opened");
        return;
    }
    std::vector<uint8_t> bytes;
    uint8_t piece[4096];
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) bytes.insert(bytes.end(), piece, piece + got);
    std::fclose(file);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr errors;
        // With libjpeg's standard error manager, a fatal decode error ends the process instead of
        // returning.
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        // JCS_RGB gives three bytes per pixel, which is what the row size output_width * 3
        // assumes.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        // A single row is reused for every scanline, so memory stays at one row and no picture is
        // kept.
        std::vector<uint8_t> row(static_cast<size_t>(cinfo.output_width) * 3);
        JSAMPROW target = row.data();
        while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, &target, 1);
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_DecodeFullSizeReference1600x1200)->Unit(benchmark::kMillisecond);

void BM_DecodePuzzlePicture1600x1200(benchmark::State& state) {
    const std::string& path = kLargeJpeg;
    for (auto _ : state) {
        Image picture;
        // On failure, SkipWithError must be followed by leaving the loop, which the break does.
        if (!decodeWithLibrary(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565)) {
            state.SkipWithError("the picture cannot be decoded");
            break;
        }
        benchmark::DoNotOptimize(picture.pixels);
    }
}
BENCHMARK(BM_DecodePuzzlePicture1600x1200)->Unit(benchmark::kMillisecond);

void BM_DecodeCataloguePicture1600x1200(benchmark::State& state) {
    const std::string& path = kLargeJpeg;
    for (auto _ : state) {
        Image entry;
        decodeWithLibrary(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565);
        // The thumbnail field is what this benchmark keeps observable. The decode's return value
        // is not checked.
        benchmark::DoNotOptimize(entry.thumbnail);
    }
}
BENCHMARK(BM_DecodeCataloguePicture1600x1200)->Unit(benchmark::kMillisecond);

}  // namespace
