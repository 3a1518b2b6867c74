/*
 * Finds, for each pixel of the picture as shown, the stored pixel it comes from. storedPoint maps
 * one shown point for an Exif orientation, and orientationSwapsSides tells whether the shown size
 * is the stored size turned. orientPixels walks the shown picture row by row through both.
 */
#include "gfx/picture_orientation.h"

#include <cstddef>
#include <new>

bool orientationSwapsSides(uint8_t orientation) { return orientation >= 5 && orientation <= 8; }

StoredPoint storedPoint(uint8_t orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t x, uint32_t y) {
    const uint32_t right = storedWidth - 1, bottom = storedHeight - 1;
    switch (orientation) {
        case 2: return {right - x, y};           // mirrored left to right
        case 3: return {right - x, bottom - y};  // half a turn
        case 4: return {x, bottom - y};          // mirrored top to bottom
        case 5: return {y, x};                   // mirrored along the main diagonal
        // Example for 6 with a 4 x 3 stored picture, shown as 3 x 4: shown (0, 0) is stored (0,
        // 2), and shown (2, 0) is stored (0, 0).
        case 6: return {y, bottom - x};          // stored a quarter turn anticlockwise
        case 7: return {right - y, bottom - x};  // mirrored along the other diagonal
        case 8: return {right - y, x};           // stored a quarter turn clockwise
        default: return {x, y};
    }
}

std::unique_ptr<uint16_t[]> orientPixels(const uint16_t* pixels, uint32_t& width, uint32_t& height,
                                         uint8_t orientation) {
    const uint32_t storedWidth = width, storedHeight = height;
    const bool swaps = orientationSwapsSides(orientation);
    const uint32_t shownWidth = swaps ? storedHeight : storedWidth, shownHeight = swaps ? storedWidth : storedHeight;
    // When either side is 0 the block is empty and the loops below never run.
    std::unique_ptr<uint16_t[]> shown(new (std::nothrow) uint16_t[static_cast<size_t>(shownWidth) * shownHeight]);
    if (shown == nullptr) return nullptr;
    for (uint32_t y = 0; y < shownHeight; ++y) {
        uint16_t* out = shown.get() + static_cast<size_t>(y) * shownWidth;
        for (uint32_t x = 0; x < shownWidth; ++x) {
            const StoredPoint p = storedPoint(orientation, storedWidth, storedHeight, x, y);
            out[x] = pixels[static_cast<size_t>(p.y) * storedWidth + p.x];
        }
    }
    // The sizes are written back only after the copy is made, so a null result leaves them at the
    // stored size.
    width = shownWidth;
    height = shownHeight;
    return shown;
}
