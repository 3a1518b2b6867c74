/*
 * Draws Images, thumbnails and shape masks by calling the display's installed blit table, and
 * returns early when the pixel data is missing. A full-screen picture is copied straight into the
 * back buffer when the layout is standard. Thumbnails are positioned from landscape coordinates
 * the same way placeAt does it. stampMask writes a mask into a separate byte buffer, not into the
 * display.
 */
#include "gfx/draw.h"

#include <cstddef>
#include <cstring>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "platform/screen_geometry.h"

namespace {

// A full-screen picture holds 240 * 320 = 76800 pixels in either orientation.
constexpr uint32_t kFramePixels = 240 * 320;

// Full screen in either orientation: portrait 240x320 or landscape 320x240.
bool isFullScreen(const Image& image) {
    return (image.width == 240 && image.height == 320) || (image.width == 320 && image.height == 240);
}

}  // namespace

void drawImage(const Image& image, Display& display, int32_t srcX, int32_t srcY) {
    if (image.pixels == nullptr) return;
    if (isFullScreen(image)) {
        // The picture's pixels are the frame's pixels in the standard layout's order. On any other
        // layout they go through the blitter as 240-pixel rows so that they land where they belong.
        if (display.standardLayout && display.backBuffer != nullptr &&
            display.spanPixels() >= kFramePixels) {
            std::memcpy(display.backBuffer.get(), image.pixels.get(), kFramePixels * sizeof(uint16_t));
        } else {
            // The call passes stride 240, height 320 and width 240, drawn at frame 0,0 from source
            // corner 0,0.
            display.blits->blitOpaque(display, 0, 0, 240, 320, 240, 0, 0, image.pixels.get());
        }
        return;
    }
    // The source stride is the image width, and srcX/srcY select the corner inside the image to
    // draw from.
    display.blits->blitOpaque(display, image.x, image.y, image.width, image.height, image.width, srcX,
                              srcY, image.pixels.get());
}

void drawImageKeyed(const Image& image, Display& display) {
    if (image.pixels == nullptr) return;
    display.blits->blitKeyed(display, image.x, image.y, image.width, image.height, image.width, 0, 0,
                             image.pixels.get());
}

void drawAlphaImage(const Image& image, Display& display) {
    if (image.pixels == nullptr || image.alpha == nullptr) return;
    display.blits->blitAlpha(display, image.x, image.y, image.width, image.height, image.width, 0, 0,
                             image.pixels.get(), image.alpha.get());
}

void drawAlphaImageThreshold(const Image& image, Display& display, uint32_t threshold,
                             int32_t constantAlpha) {
    if (image.pixels == nullptr || image.alpha == nullptr) return;
    display.blits->blitAlphaThreshold(display, image.x, image.y, image.width, image.height, image.width,
                                      0, 0, image.pixels.get(), image.alpha.get(), threshold, constantAlpha);
}

void drawThumbnailScaled(Image& entry, Display& display, int16_t X, int16_t Y, int32_t factor) {
    // The position is stored before the null check, so an entry without a thumbnail is still
    // placed.
    entry.x = Y;
    entry.y = static_cast<int16_t>(frameTopOfBox(X, entry.thumbHeight));
    if (entry.thumbnail == nullptr) return;
    display.blits->blitScaled(display, entry.x, entry.y, entry.thumbWidth, entry.thumbHeight,
                              entry.thumbnail.get(), factor);
}

void stampMask(const ShapeMask& mask, uint8_t* buffer, int32_t rowStep, int32_t x, int32_t y,
               uint32_t width, uint32_t height, uint8_t value) {
    if (mask.mask == nullptr) return;
    // Only the overlap of the requested size and the mask's size is stamped; for example, width 10
    // on an 8-wide mask stamps 8 columns.
    const uint32_t rows = height < mask.height ? height : mask.height;
    const uint32_t columns = width < mask.width ? width : mask.width;
    for (uint32_t i = 0; i < rows; ++i) {
        const uint8_t* in = mask.mask.get() + static_cast<size_t>(i) * mask.width;
        // Buffer rows are rowStep bytes apart, and x, y is the top-left corner in the buffer.
        uint8_t* out = buffer + (static_cast<ptrdiff_t>(y) + i) * rowStep + x;
        for (uint32_t j = 0; j < columns; ++j) {
            // Zero mask bytes leave the buffer unchanged; any other byte writes value.
            if (in[j] != 0) out[j] = value;
        }
    }
}
