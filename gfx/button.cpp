/*
 * Hit tests for bare buttons and placed images, and placement of an image from landscape
 * coordinates into frame coordinates.
 */
#include "gfx/button.h"

#include "gfx/image.h"
#include "platform/screen_geometry.h"

int32_t Button::hit(int32_t pointX, int32_t pointY) const {
    // A negative point turns into a value above 65535 and so always fails the right or bottom
    // bound.
    const uint32_t px = static_cast<uint32_t>(pointX);
    const uint32_t py = static_cast<uint32_t>(pointY);
    if (x <= px && px <= uint32_t(x) + width && y <= py && py <= uint32_t(y) + height) return id;
    return -1;
}

bool containsPoint(const Image& image, int32_t px, int32_t py) {
    return image.x <= px && px <= image.x + image.width && image.y <= py && py <= image.y + image.height;
}

void placeAt(Image& image, int32_t X, int32_t Y) {
    // Landscape Y becomes the frame x, and landscape X gives the frame y through frameTopOfBox.
    image.x = static_cast<int16_t>(Y);
    image.y = static_cast<int16_t>(frameTopOfBox(X, image.height));
}
