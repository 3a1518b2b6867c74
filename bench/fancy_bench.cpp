// A fancy new game on a 320 x 240 preset (upright 240 x 320): the shelf layout with the real figure
// catalogue, the pieces with their masks and pixels, the neighbour search, turning and the scatter.
#include <benchmark/benchmark.h>

#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"

namespace {

void NewGameFancyTurned(benchmark::State& state) {
    headless::reset({});
    setAssetFolder(TAVORINEX_SOURCE_DIR "/assets");
    FigureMasks figures;
    figures.load();
    PuzzleBoard board;
    board.figures = &figures;
    uint32_t seed = 1;
    for (auto _ : state) {
        seedRandom(seed++);
        if (!board.newGame("cats.bmp", kStyleFancy, true, false, 3, 3)) state.SkipWithError("no picture");
        benchmark::DoNotOptimize(board.pieces);
    }
    state.counters["pieces"] = static_cast<double>(board.pieceCount);
}
BENCHMARK(NewGameFancyTurned)->Unit(benchmark::kMillisecond);

}  // namespace
