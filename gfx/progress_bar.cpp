#include "gfx/progress_bar.h"

#include "gfx/display.h"
#include "gfx/draw.h"
#include "platform/screen_geometry.h"

bool ProgressBar::load(PixelFormat format) {
    const bool loaded = loadAlphaImage(image, "progress_bar.bmpa", format);
    place();
    return loaded;
}

// The bar's picture is stored turned for the frame: its height is the bar's landscape height.
void ProgressBar::place() {
    const int32_t w = image.width, h = image.height;
    image.x = static_cast<int16_t>((kLandscapeHeight - h) / 2);
    image.y = static_cast<int16_t>(frameTopOfBox((kLandscapeWidth - w) / 2, h));
}

void showProgress(ProgressBar& bar, Display& display, int32_t value) {
    beginFrame(display);
    drawAlphaImageThreshold(bar.image, display, static_cast<uint32_t>(value), 255);
    endFrame(display);
}
