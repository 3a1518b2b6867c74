// Drawing an Image at its own frame position through the display's installed blit table, and
// stamping a shape into a byte map. Images without pixels draw nothing.
#pragma once

#include <cstdint>

#include "gfx/image.h"

struct Display;

// Opaque copy. A full-screen picture (240 x 320, or 320 x 240 laid row after row into the frame) fills
// the whole frame whatever its position.
void drawImage(const Image& image, Display& display, int32_t srcX = 0, int32_t srcY = 0);
// Black (0) pixels are transparent.
void drawImageKeyed(const Image& image, Display& display);
// Blends through the alpha plane; alpha 0 leaves the screen as it is.
void drawAlphaImage(const Image& image, Display& display);
// Pixels whose alpha exceeds the threshold are blended with constantAlpha, the others with 0.
void drawAlphaImageThreshold(const Image& image, Display& display, uint32_t threshold,
                             int32_t constantAlpha);
// Places the entry's thumbnail with its landscape top-left corner at (X, Y), then draws it with every
// channel scaled by factor / 256. Without a thumbnail only the position changes.
void drawThumbnailScaled(Image& entry, Display& display, int16_t X, int16_t Y, int32_t factor);
// Writes value into buffer[(y + i) * rowStep + x + j] wherever the mask's byte (row i, column j) is
// non-zero, for the rows and columns of the rectangle that the mask holds. The caller keeps the
// rectangle inside the buffer.
void stampMask(const ShapeMask& mask, uint8_t* buffer, int32_t rowStep, int32_t x, int32_t y,
               uint32_t width, uint32_t height, uint8_t value);
