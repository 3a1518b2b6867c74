// The figure catalogue: one of its outline or part masks (chosen by the first byte) replaced by the
// input, the catalogue loaded, and a fancy puzzle cut with it from a small picture.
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

// A 24-bit BMP of 120 x 120 grey pixels: small, so that each run spends its time on the masks.
std::string writeSmallPicture() {
    const uint32_t side = 120, rowBytes = side * 3, size = 54 + rowBytes * side;
    std::vector<uint8_t> file(size, 0x80);
    const uint32_t fields[][2] = {{2, size}, {10, 54}, {14, 40}, {18, side}, {22, side}, {34, rowBytes * side}};
    for (const auto& f : fields)
        for (int i = 0; i < 4; ++i) file[f[0] + i] = static_cast<uint8_t>(f[1] >> (8 * i));
    for (uint32_t offset : {6u, 30u, 38u, 42u, 46u, 50u})
        for (int i = 0; i < 4; ++i) file[offset + i] = 0;
    file[0] = 'B';
    file[1] = 'M';
    file[26] = 1;
    file[27] = 0;
    file[28] = 24;
    file[29] = 0;
    return writeFuzzFile("picture.bmp", file.data(), file.size());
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
    static const std::string picture = writeSmallPicture();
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
    board.newGame(picture, kStyleFancy, false, true, 3, 3);
    std::filesystem::copy_file(std::string(TAVORINEX_ASSET_DIR) + "/" + name, fuzzFolder() + name,
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}
