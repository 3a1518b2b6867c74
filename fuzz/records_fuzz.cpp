// The records file and the clock beside the saved game: read, a finish entered, and written back.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "game/clock_file.h"
#include "game/play_records.h"
#include "platform/file_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setDataFolder(fuzzFolder());
    writeFuzzFile("records", data, size);
    PlayRecords records;
    records.load();
    records.enter(RecordKey{"cats.bmp", 2, 16, false}, 1000, 10);
    records.save();
    // The same bytes as a clock, and as the saved game a clock names.
    writeFuzzFile("puzzle_clock", data, size);
    uint32_t elapsed = 0, moves = 0;
    loadClockFile(elapsed, moves);
    writeFuzzFile("puzzle_game", data, size);
    saveClockFile(elapsed, moves);
    loadClockFile(elapsed, moves);
    return 0;
}
