// The orientation a camera records in a picture's Exif data: how the stored rows must be turned or
// mirrored to show the picture the right way up.
#pragma once

#include <cstddef>
#include <cstdint>

// The stored picture is shown as it is.
constexpr uint8_t kOrientationAsStored = 1;

// The orientation tag (1 to 8) of the first image directory of Exif data in TIFF form (the byte order
// mark "II" or "MM", 42, the directory's offset, its entries). Any other value, a missing tag, and data
// that is not TIFF or ends early give kOrientationAsStored. Only the given bytes are read.
uint8_t readExifOrientation(const uint8_t* tiff, size_t size);
