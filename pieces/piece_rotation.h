// Quarter turns of a piece's images. On the frame (x right, y down) every turn is counter-clockwise: the
// value in column i, row j of a w x h image moves to column j, row w - 1 - i of the h x w image.
#pragma once

#include <cstdint>
#include <memory>

// A turned copy of a w x h mask or picture, or null when there is nothing to turn or no memory.
std::unique_ptr<uint8_t[]> turnedCopy(const uint8_t* image, uint32_t w, uint32_t h);
std::unique_ptr<uint16_t[]> turnedCopy(const uint16_t* image, uint32_t w, uint32_t h);
