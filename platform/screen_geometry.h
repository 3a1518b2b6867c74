// The handheld's screen: a 240 x 320 portrait frame, held sideways so that the player sees a 320 x 240
// landscape screen. Everything that turns between the two goes through here.
//
// One pixel separates the two directions, as on the handheld: the landscape pixel (X, Y) is the frame
// pixel (Y, 319 - X), but a tap at the frame point (px, py) counts as the landscape point (320 - py, px).
#pragma once

#include <cstdint>

constexpr int32_t kFrameWidth = 240;
constexpr int32_t kFrameHeight = 320;
constexpr int32_t kLandscapeWidth = kFrameHeight;
constexpr int32_t kLandscapeHeight = kFrameWidth;

// Drawing: the frame row of the landscape column X.
constexpr int32_t frameRowOfPixel(int32_t X) { return kFrameHeight - 1 - X; }
// Drawing: the landscape column of the frame row y, the same turn the other way.
constexpr int32_t landscapeColumnOfRow(int32_t y) { return kFrameHeight - 1 - y; }
// Drawing: the top frame row of a box placed at landscape X that is `extent` landscape pixels wide.
constexpr int32_t frameTopOfBox(int32_t X, int32_t extent) { return kFrameHeight - X - extent; }
// Input: the frame point of the landscape pixel (X, Y) as a stylus message carries it, frame x in the
// low 16 bits and frame y in the high 16 bits.
constexpr uint32_t stylusPointOfPixel(int32_t X, int32_t Y) {
    return static_cast<uint16_t>(Y) | (static_cast<uint32_t>(static_cast<uint16_t>(frameRowOfPixel(X))) << 16);
}
// Tapping: the landscape point of a frame point.
constexpr int32_t landscapeX(int32_t, int32_t py) { return kFrameHeight - py; }
constexpr int32_t landscapeY(int32_t px, int32_t) { return px; }
