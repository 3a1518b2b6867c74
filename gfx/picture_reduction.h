// Making a picture smaller by area average, in the display's own pixel format: every pixel of the
// smaller picture is the average of the part of the larger one it covers, each channel rounded, so a
// reduced photo keeps its colours and its fine detail turns to the shade it averages to.
#pragma once

#include <cstdint>

#include "gfx/pixel_format.h"

// Writes `outWidth` × `outHeight` pixels, rows top first, from `width` × `height` pixels of `source`.
// False, with nothing written, unless the smaller picture is at least 1 × 1 and nowhere larger.
bool reducePicture(const uint16_t* source, int32_t width, int32_t height, uint16_t* out, int32_t outWidth,
                   int32_t outHeight, PixelFormat format);
