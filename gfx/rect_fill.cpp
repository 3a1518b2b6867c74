/*
 * Fills, halves or outlines rectangles given in landscape coordinates in the back buffer. Each
 * clipped landscape column is turned into a frame row by frameRowOfPixel, and each pixel is
 * addressed through display.xStep and yStep.
 */
#include "gfx/rect_fill.h"

#include <algorithm>

#include "gfx/display.h"
#include "platform/screen_geometry.h"

namespace {

// Calls paint(pixel) for every back-buffer pixel of the clipped rectangle.
template <typename Paint>
void forEachPixel(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height, Paint paint) {
    if (display.backBuffer == nullptr) return;
    // A rectangle with zero or negative size, or one wholly off screen, gives an empty range and
    // paints nothing.
    const int32_t left = std::max(0, X), right = std::min(kLandscapeWidth, X + width);
    const int32_t top = std::max(0, Y), bottom = std::min(kLandscapeHeight, Y + height);
    for (int32_t col = left; col < right; ++col) {
        const int32_t y = frameRowOfPixel(col);
        for (int32_t row = top; row < bottom; ++row) paint(display.backBase[row * display.xStep + y * display.yStep]);
    }
}

}  // namespace

void fillLandscapeRect(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height, uint16_t colour) {
    const uint16_t c = colourForFormat(colour, display.format);
    forEachPixel(display, X, Y, width, height, [c](uint16_t& p) { p = c; });
}

void darkenLandscapeRect(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height) {
    uint32_t keep = 0;
    // With masks 0xF800, 0x07E0 and 0x001F, keep is 0x7BEF. Shifting right moves each channel's
    // low bit into the top bit of the channel to its right, and keep clears that bit, so white
    // 0xFFFF becomes 0x7BEF.
    for (const uint32_t m : display.channelMasks) keep |= m & (m >> 1);
    const uint16_t k = static_cast<uint16_t>(keep);
    forEachPixel(display, X, Y, width, height, [k](uint16_t& p) { p = static_cast<uint16_t>((p >> 1) & k); });
}

void outlineLandscapeRect(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height, uint16_t colour) {
    if (width <= 0 || height <= 0) return;
    fillLandscapeRect(display, X, Y, width, 1, colour);
    fillLandscapeRect(display, X, Y + height - 1, width, 1, colour);
    fillLandscapeRect(display, X, Y, 1, height, colour);
    fillLandscapeRect(display, X + width - 1, Y, 1, height, colour);
}
