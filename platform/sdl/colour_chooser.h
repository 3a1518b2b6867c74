// The colour chooser inside the game window, for desktops without a colour dialog: a palette of 56
// colours (a row of greys and six shades of eight hues) and a cancel box, drawn with the game's own
// blitters into the portrait frame and shown the way the game is shown.
#pragma once

#include <cstdint>

namespace sdl {

constexpr int32_t kChooserColours = 56;
constexpr int32_t kChooserCancel = -2;

// The colour of palette entry i as 0x00BBGGRR.
uint32_t chooserColour(int32_t i);
// The palette entry nearest to a colour (0x00BBGGRR); the first of equally near ones.
int32_t nearestChooserEntry(uint32_t colour);
// What lies under the frame point: a palette entry, kChooserCancel, or -1.
int32_t chooserHit(int32_t x, int32_t y);
// Draws the chooser into a portrait frame of 240 x 320 pixels, rows 240 apart, with the palette entry
// `highlighted` (or none, -1) framed.
void drawChooser(uint16_t* frame, int32_t highlighted);

// Modal: handles the window's events itself until the player picks a colour (true, 0x00BBGGRR) by a
// click, or by Return on the framed entry (at first the one nearest to the colour passed in, moved by
// the mouse and the arrow keys), or cancels (false, the colour untouched: the cancel box, Escape, or
// closing the window, which is handed on to the game).
// `framePointOf` maps a window point to the packed frame point, `show` presents `frame`.
bool chooseColourInWindow(uint32_t& colour, uint16_t* frame, uint32_t (*framePointOf)(int, int), void (*show)());

}  // namespace sdl
