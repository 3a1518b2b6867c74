// The figure catalogue: one of its outline or part masks (chosen by the first byte) replaced by the
// input, the catalogue loaded, and a fancy puzzle cut with it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"

namespace {

std::vector<std::string> catalogueFiles() {
    std::vector<std::string> names;
    for (const FigureFiles& f : kFigureFiles) {
        names.push_back(f.outline);
        for (uint8_t i = 0; i < f.partCount; ++i) names.push_back(f.parts[i]);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = catalogueFiles();
    static const bool copied = [] {
        for (const std::string& name : names)
            std::filesystem::copy_file(std::string(TAVORINEX_ASSET_DIR) + "/" + name, fuzzFolder() + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)copied;
    if (size < 1) return 0;
    const std::string& name = names[data[0] % names.size()];
    writeFuzzFile(name, data + 1, size - 1);
    headless::reset({});
    setAssetFolder(fuzzFolder());
    FigureMasks figures;
    figures.load();
    PuzzleBoard board;
    board.figures = &figures;
    seedRandom(data[0]);
    board.newGame(std::string(TAVORINEX_ASSET_DIR) + "/cats.bmp", kStyleFancy, false, true, 3, 3);
    std::filesystem::copy_file(std::string(TAVORINEX_ASSET_DIR) + "/" + name, fuzzFolder() + name,
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}
