/*
 * Shrinks a 16-bit picture by area average. AreaTaps gives each output column and row its first
 * source index, its tap count and its weights. Each output pixel sums every channel of the covered
 * source pixels, times the product of their across and down weights, then divides by the whole and
 * rounds.
 */
#include "gfx/picture_reduction.h"

#include <cstddef>

#include "platform/area_average.h"

namespace {

struct Channel {
    uint32_t shift;
    uint32_t mask;
};

constexpr Channel k565[3] = {{11, 0x1F}, {5, 0x3F}, {0, 0x1F}};
constexpr Channel k444[3] = {{8, 0xF}, {4, 0xF}, {0, 0xF}};

}  // namespace

bool reducePicture(const uint16_t* source, int32_t width, int32_t height, uint16_t* out, int32_t outWidth,
                   int32_t outHeight, PixelFormat format) {
    if (source == nullptr || out == nullptr || outWidth <= 0 || outHeight <= 0 || outWidth > width ||
        outHeight > height)
        return false;
    // Any format other than Rgb444 is read as 5:6:5.
    const Channel* channels = format == PixelFormat::Rgb444 ? k444 : k565;
    AreaTaps across, down;
    across.build(static_cast<uint32_t>(width), static_cast<uint32_t>(outWidth));
    down.build(static_cast<uint32_t>(height), static_cast<uint32_t>(outHeight));
    // The weights of one output pixel add up to width × height.
    const uint64_t whole = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    for (int32_t y = 0; y < outHeight; ++y) {
        const uint32_t* downWeights = down.weights.data() + static_cast<size_t>(y) * down.most;
        for (int32_t x = 0; x < outWidth; ++x) {
            const uint32_t* acrossWeights = across.weights.data() + static_cast<size_t>(x) * across.most;
            uint64_t sums[3] = {0, 0, 0};
            for (uint32_t j = 0; j < down.count(y); ++j) {
                const uint16_t* row = source + static_cast<size_t>(down.first[y] + j) * width + across.first[x];
                for (uint32_t i = 0; i < across.count(x); ++i) {
                    const uint64_t weight = static_cast<uint64_t>(downWeights[j]) * acrossWeights[i];
                    for (int c = 0; c < 3; ++c) sums[c] += weight * ((row[i] >> channels[c].shift) & channels[c].mask);
                }
            }
            uint32_t pixel = 0;
            // Adding half the whole rounds to nearest: with a whole of 4, a red sum of 62 gives
            // (62 + 2) / 4 = 16. Since the weights add up to the whole, each average stays within
            // its channel mask and cannot spill into its neighbour.
            for (int c = 0; c < 3; ++c) pixel |= static_cast<uint32_t>((sums[c] + whole / 2) / whole) << channels[c].shift;
            out[static_cast<size_t>(y) * outWidth + x] = static_cast<uint16_t>(pixel);
        }
    }
    return true;
}
