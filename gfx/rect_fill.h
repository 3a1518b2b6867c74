// Plain rectangles in the landscape screen space, for panels and cards drawn over a screen: filled,
// darkened or outlined, clipped to the 320 x 240 screen. Colours are 5:6:5 and converted for the display.
#pragma once

#include <cstdint>

struct Display;

void fillLandscapeRect(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height, uint16_t colour);
// Halves every channel, as the open game menu dims the board.
void darkenLandscapeRect(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height);
// A one-pixel border just inside the rectangle.
void outlineLandscapeRect(Display& display, int32_t X, int32_t Y, int32_t width, int32_t height, uint16_t colour);
