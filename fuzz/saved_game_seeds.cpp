// Writes seed files for saved_game_fuzz: a saved puzzle of every style, with and without rotation, on
// a small and a large grid, each a little played (pieces moved and turned) and cut from a preset
// picture of the asset folder, so that the fuzzer starts from files the game itself writes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: saved_game_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    headless::reset({});
    setAssetFolder(TAVORINEX_ASSET_DIR);
    FigureMasks figures;
    figures.load();
    setDataFolder(folder);
    const std::string picture = std::string(TAVORINEX_ASSET_DIR) + "/cats.bmp";
    struct Style {
        const char* name;
        uint8_t mask;
    };
    const Style styles[] = {{"rectangular", kStyleRectangular}, {"classic", kStyleClassic},
                            {"curly", kStyleCurly}, {"fancy", kStyleFancy}};
    int written = 0;
    for (const Style& style : styles) {
        for (const bool rotation : {false, true}) {
            for (const uint32_t side : {3u, 6u}) {
                seedRandom(1000 + side);
                PuzzleBoard board;
                board.figures = &figures;
                if (!board.newGame(picture, style.mask, rotation, true, side, side)) continue;
                for (uint32_t i = 0; i < board.pieceCount; i += 2) {
                    board.pieces[i].moveBy(static_cast<int32_t>(i % 7), static_cast<int32_t>(i % 5));
                    if (rotation) board.pieces[i].turnQuarter();
                }
                if (!board.save()) continue;
                const std::string name = std::string(style.name) + (rotation ? "_rotation_" : "_") +
                                         std::to_string(side) + "x" + std::to_string(side);
                std::filesystem::rename(folder + "/puzzle_game", folder + "/" + name);
                ++written;
            }
        }
    }
    std::printf("%d saved games written to %s\n", written, folder.c_str());
    return written == 16 ? 0 : 1;
}
