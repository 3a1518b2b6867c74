// The BMP reader of puzzle and catalogue pictures.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = writeFuzzFile("picture.bmp", data, size);
    Image picture;
    // The same file is read as a puzzle picture and as a catalogue picture, each into its own
    // Image. Return values are ignored.
    readBmpPicture(picture, path, true, PictureUse::Puzzle, PixelFormat::Rgb565);
    Image entry;
    readBmpPicture(entry, path, true, PictureUse::Catalogue, PixelFormat::Rgb565);
    return 0;
}
