// Building the pieces of a puzzle: outline to box and mask, full pixel copy, and the sharing out of
// edge pixels, as a new game does for every piece.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "pieces/cut_pattern.h"
#include "pieces/piece.h"
#include "platform/random.h"

namespace {

void buildAllPieces(benchmark::State& state, bool curly) {
    // The benchmark arguments give the grid, so {16, 16} builds 256 pieces and {3, 3} builds 9.
    const uint32_t columns = static_cast<uint32_t>(state.range(0));
    const uint32_t rows = static_cast<uint32_t>(state.range(1));
    std::vector<uint16_t> picture(240 * 320);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    // A fixed seed makes every run cut the same shapes.
    seedRandom(12345);
    if (curly)
        cut.cutCurl(columns, rows);
    else
        cut.cutClassic(columns, rows);
    const uint32_t count = columns * rows;
    std::vector<uint8_t> map(240 * 320);
    for (auto _ : state) {
        auto pieces = std::make_unique<Piece[]>(count);
        // The ownership map is cleared each iteration so every iteration claims against an empty
        // map.
        std::fill(map.begin(), map.end(), uint8_t{0});
        for (uint32_t i = 0; i < count; ++i) {
            // Each piece's outline is 37 consecutive points, starting at i * 37 in the cut
            // pattern.
            pieces[i].buildFromPoints(37, cut.points.get() + i * 37);
            pieces[i].copyPixelsClipped(picture.data(), 480, 320);
        }
        // Edge pixels are shared out only after every piece exists, in index order.
        for (uint32_t i = 0; i < count; ++i) pieces[i].claimPixels(map.data(), 240, 320);
        benchmark::DoNotOptimize(pieces[count - 1].mask.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_BuildCurlyPieces(benchmark::State& state) { buildAllPieces(state, true); }
void BM_BuildClassicPieces(benchmark::State& state) { buildAllPieces(state, false); }

void BM_TurnGroupQuarter(benchmark::State& state) {
    // A whole 16 x 16 rectangular puzzle joined into one group, turned as the rotate key does.
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    cut.cutRect(16, 16);
    std::vector<uint16_t> picture(240 * 320, 0x1234);
    auto pieces = std::make_unique<Piece[]>(256);
    for (uint32_t i = 0; i < 256; ++i) {
        pieces[i].buildFromPoints(4, cut.points.get() + i * 4);
        pieces[i].copyPixelsClipped(picture.data(), 480, 320);
        // Every piece starts in its own group. The 255 joins that follow fold them all into piece
        // 0's group.
        pieces[i].index = pieces[i].groupId = i;
    }
    for (uint32_t i = 1; i < 256; ++i) pieces[0].join(pieces[i], pieces.get(), 256, nullptr);
    for (auto _ : state) {
        pieces[0].turnQuarter();
        benchmark::DoNotOptimize(pieces[0].mask);
    }
}

}  // namespace

BENCHMARK(BM_BuildCurlyPieces)->Args({16, 16})->Args({3, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildClassicPieces)->Args({16, 16})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnGroupQuarter)->Unit(benchmark::kMicrosecond);
