// The bar shown while a new puzzle is prepared. Its shape and the order in which it fills are painted
// into the alpha plane of "progress_bar.bmpa": a pixel shows at full strength once the progress value
// falls below its alpha.
#pragma once

#include <cstdint>

#include "gfx/image.h"

struct Display;

struct ProgressBar {
    AlphaImage image;

    // Loads the picture and centres it on the frame (a square bar sits in the middle).
    bool load(PixelFormat format);
    // Places a loaded picture: x = (240 - height) / 2, y = 320 - height - (320 - width) / 2.
    void place();
};

// Draws the bar over whatever the back buffer holds and presents the frame at once. Lower values show
// more of the bar; the part not yet filled darkens a little with every call.
void showProgress(ProgressBar& bar, Display& display, int32_t value);
