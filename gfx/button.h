// Tap targets: bare rectangles with an id, placed images, and the landscape screen space in which the
// menu screens lay out their content (X 0..319 left to right, Y 0..239 top to bottom of the sideways
// device).
#pragma once

#include <cstdint>

#include "platform/screen_geometry.h"

struct Image;

struct Button {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t id = 0;

    // The id when the point lies inside, both edges included; -1 otherwise. Negative points never hit.
    int32_t hit(int32_t pointX, int32_t pointY) const;
};

// True when the frame point lies on the placed image, both edges included.
bool containsPoint(const Image& image, int32_t px, int32_t py);


// Places an image whose top-left corner is to be at landscape (X, Y).
void placeAt(Image& image, int32_t X, int32_t Y);
