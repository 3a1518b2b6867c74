// The saved-game reader: the file checked whole, then, when it holds a consistent puzzle, the puzzle
// rebuilt from its picture (the player answers yes) and saved again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "fuzz/fuzz_file.h"
#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FigureMasks figures;
    static const bool ready = [] {
        headless::reset({});
        setAssetFolder(TAVORINEX_ASSET_DIR);
        figures.load();
        return true;
    }();
    (void)ready;
    setDataFolder(fuzzFolder());
    writeFuzzFile("puzzle_game", data, size);
    std::string error;
    headless::loadScript({"answer yes", "answer ok"}, error);
    PuzzleBoard board;
    board.figures = &figures;
    if (offerSavedPuzzle(board)) board.save();
    headless::reset({});
    return 0;
}
