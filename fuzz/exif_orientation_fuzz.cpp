// The Exif orientation reader on TIFF data as it follows "Exif\0\0" in a JPEG's APP1 segment or fills a
// PNG's eXIf chunk; the answer is always one of the eight orientations, and applying it to a small
// picture moves every pixel exactly once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/picture_orientation.h"
#include "platform/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t orientation = readExifOrientation(data, size);
    if (orientation < 1 || orientation > 8) __builtin_trap();
    const uint16_t stored[6] = {1, 2, 4, 8, 16, 32};
    uint32_t width = 3, height = 2;
    const std::unique_ptr<uint16_t[]> shown = orientPixels(stored, width, height, orientation);
    uint32_t seen = 0;
    for (uint32_t i = 0; i < 6; ++i) seen |= shown[i];
    if (seen != 63 || width * height != 6) __builtin_trap();
    return 0;
}
