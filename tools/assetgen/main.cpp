// tavorinex-assetgen: writes every data file the game installs beside its executable.
//
//   tavorinex-assetgen generate OUT_FOLDER PHOTO_FOLDER
//   tavorinex-assetgen sheet ASSET_FOLDER OUT.png
//
// The output depends only on the generator, the DejaVu fonts and the photos, so running it again
// gives the same bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"

namespace assetgen {

bool saveAsset(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (writeFile(folder + "/" + name, bytes)) return true;
    std::fprintf(stderr, "assetgen: cannot write %s/%s\n", folder.c_str(), name.c_str());
    return false;
}

}  // namespace assetgen

int main(int argc, char** argv) {
    using namespace assetgen;
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0) {
        const std::string out = argv[2];
        const bool ok = makeUiPictures(out) && makeWordPictures(out) && makeFontStrip(out) && makeFigures(out) &&
                        makeSounds(out) && makeIcons(out) && makePresetPictures(out, argv[3]);
        return ok ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "sheet") == 0) return writeContactSheet(argv[2], argv[3]) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: tavorinex-assetgen generate OUT_FOLDER PHOTO_FOLDER\n"
                 "       tavorinex-assetgen sheet ASSET_FOLDER OUT.png\n");
    return 2;
}
