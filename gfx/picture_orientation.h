// A player's picture as the camera meant it to be seen: the Exif orientation (1 to 8) tells how the
// stored rows are mirrored or turned, and each pixel of the picture as shown is found in the stored one.
#pragma once

#include <cstdint>
#include <memory>

// Orientations 5 to 8 turn the picture a quarter: its width and height swap.
bool orientationSwapsSides(uint8_t orientation);

struct StoredPoint {
    uint32_t x;
    uint32_t y;
};

// The stored pixel shown at (x, y) of a picture stored as storedWidth x storedHeight. Any orientation
// outside 2 to 8 shows the picture as stored.
StoredPoint storedPoint(uint8_t orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t x, uint32_t y);

// The picture as shown; width and height become its shown size. Null when there is no memory for it.
std::unique_ptr<uint16_t[]> orientPixels(const uint16_t* pixels, uint32_t& width, uint32_t& height,
                                         uint8_t orientation);
