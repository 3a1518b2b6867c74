// The records file, the clock beside the saved game and the preview's file: read, a finish entered or
// the preview placed, and written back.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "game/clock_file.h"
#include "game/play_records.h"
#include "platform/file_stream.h"
#include "ui/preview_settings.h"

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
    // The same bytes as the preview's file, placed for a picture of the screen's size and a small one.
    writeFuzzFile("preview.dat", data, size);
    PreviewSettings preview;
    preview.load();
    preview.box(320, 240, 320, 240, 13);
    preview.box(320, 240, 100, 74, 13);
    preview.nextCorner();
    preview.save();
    return 0;
}
