// Reading the records file as the start-up does, for files of many entries up to the largest the game
// reads (4 MB holds some 200,000): the time grows with the entries, not with their square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/play_records.h"

namespace {

std::vector<uint8_t> recordsFile(int64_t count) {
    PlayRecords records;
    for (int64_t i = 0; i < count; ++i)
        records.entries.push_back(PlayRecord{RecordKey{"p" + std::to_string(i) + ".jpg", 1, 64, false}, 1000, 50});
    return records.serialise();
}

void parseRecords(benchmark::State& state) {
    const std::vector<uint8_t> bytes = recordsFile(state.range(0));
    PlayRecords records;
    for (auto _ : state) benchmark::DoNotOptimize(records.parse(bytes.data(), bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parseRecords)->RangeMultiplier(4)->Range(1000, 256000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
