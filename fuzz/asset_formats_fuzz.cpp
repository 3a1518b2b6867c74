// The three asset formats: 16-bit pictures, pictures with an alpha plane, raw masks.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "gfx/image.h"
#include "platform/file_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setAssetFolder(fuzzFolder());
    writeFuzzFile("asset", data, size);
    Image picture;
    loadImage(picture, "asset", PixelFormat::Rgb565);
    Image alphaPicture;
    loadAlphaImage(alphaPicture, "asset", PixelFormat::Rgb565);
    ShapeMask mask;
    loadShapeMask(mask, "asset");
    turnToPortrait(picture);
    return 0;
}
