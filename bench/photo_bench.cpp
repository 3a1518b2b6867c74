// A 100-megapixel phone photo (12,500 x 8,000, made here once with libjpeg: a colour gradient with
// grain, 4:2:0, quality 85) decoded into a puzzle picture and into a catalogue thumbnail. Each reports
// the file's size and how much the resident set grew while one decode ran in a child process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gfx/image.h"
#include "gfx/picture_decoding.h"

namespace {

// 12 500 × 8000 is 100 000 000 pixels, or 300 000 000 RGB bytes. Only one row of them exists at a
// time.
constexpr uint32_t kWidth = 12500;
constexpr uint32_t kHeight = 8000;

// Written once into the temporary folder and removed when the program ends.
const std::string& photoPath() {
    static std::string path;
    if (!path.empty()) return path;
    // The path is cached before fopen, so a later call returns at once even when the file could
    // not be made. The process id keeps concurrent runs apart.
    path = "/tmp/tavorinex-photo-bench-" + std::to_string(::getpid()) + ".jpg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return path;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    JSAMPROW rows[1] = {row.data()};
    uint32_t grain = 12345;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            grain = grain * 1103515245u + 12345u;
            // The top five bits of the linear congruential step give 0 to 31; subtracting 16 gives
            // noise from -16 to 15.
            const int noise = int(grain >> 27) - 16;
            // Red rises from 20 to 219 across the width, and green likewise down the height. Blue
            // is 30 to 200 and repeats every 512 steps of x + y. At (6250, 4000) the bases are
            // 120, 120 and 10250 % 512 / 3 + 30 = 33.
            const int base[3] = {int(x * 200 / kWidth) + 20, int(y * 200 / kHeight) + 20, int((x + y) % 512) / 3 + 30};
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = uint8_t(std::clamp(base[c] + noise, 0, 255));
        }
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    // The handler is registered only after the photo is written, and calls photoPath() to fetch
    // the cached path.
    std::atexit([] { std::remove(photoPath().c_str()); });
    return path;
}

double fileMegabytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    // The size is divided by 2^20 and returns 0 for an unreadable file.
    return double(size) / (1 << 20);
}

// How much the resident set grows, in MB, while a child process decodes the photo once.
double growthOfOneDecode(PictureUse use) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    // ru_maxrss only rises, so one decode is measured in a fresh child, keeping this process's
    // earlier decodes out of the reading. On Linux the value is in kilobytes.
    const pid_t child = ::fork();
    if (child == 0) {
        rusage before = {}, after = {};
        ::getrusage(RUSAGE_SELF, &before);
        Image picture;
        decodeWithLibrary(picture, photoPath(), true, use, PixelFormat::Rgb565);
        ::getrusage(RUSAGE_SELF, &after);
        const long grown = after.ru_maxrss - before.ru_maxrss;
        // The child uses _exit so it skips the atexit handlers, including the one that deletes the
        // photo.
        if (::write(pipe[1], &grown, sizeof grown) != sizeof grown) ::_exit(1);
        ::_exit(0);
    }
    // -1024 becomes -1.0 after division, matching the value returned when the pipe fails.
    long grown = -1024;
    if (::read(pipe[0], &grown, sizeof grown) != sizeof grown) grown = -1024;
    ::waitpid(child, nullptr, 0);
    ::close(pipe[0]);
    ::close(pipe[1]);
    return double(grown) / 1024;
}

// The photo is generated before the loop, and growth is measured after it, so neither is timed.
void decodePhoto(benchmark::State& state, PictureUse use) {
    const std::string& path = photoPath();
    for (auto _ : state) {
        Image picture;
        if (!decodeWithLibrary(picture, path, true, use, PixelFormat::Rgb565)) {
            state.SkipWithError("the photo cannot be decoded");
            break;
        }
        benchmark::DoNotOptimize(picture.pixels);
        benchmark::DoNotOptimize(picture.thumbnail);
    }
    state.counters["file_MB"] = fileMegabytes(path);
    state.counters["peak_growth_MB"] = growthOfOneDecode(use);
}

void BM_DecodePuzzlePicture100Megapixels(benchmark::State& state) { decodePhoto(state, PictureUse::Puzzle); }
// UseRealTime reports wall-clock time rather than the main thread's CPU time.
BENCHMARK(BM_DecodePuzzlePicture100Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeCataloguePicture100Megapixels(benchmark::State& state) { decodePhoto(state, PictureUse::Catalogue); }
BENCHMARK(BM_DecodeCataloguePicture100Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
