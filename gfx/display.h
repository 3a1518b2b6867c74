// The one display: frame-buffer geometry, the back buffer every screen draws into, the pixel format's
// channel masks and the choice of blit table.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "gfx/changed_area.h"
#include "gfx/pixel_format.h"
#include "platform/os.h"

struct BlitTable;

struct Display {
    int32_t xStep = 0;  // pixels between horizontally adjacent screen pixels
    int32_t yStep = 0;  // pixels between vertically adjacent screen pixels
    int32_t minOffset = 0;
    int32_t maxOffset = 0;
    bool flipped = false;  // present the picture turned by 180 degrees
    os::DisplayProperties properties;
    uint16_t* frameBuffer = nullptr;  // lent by the platform between beginFrame and endFrame
    // spanPixels() pixels, allocated once by openDisplay. Its size comes from the platform's display
    // properties, so a size it cannot allocate makes openDisplay fail instead of throwing.
    std::unique_ptr<uint16_t[]> backBuffer;
    uint16_t* backBase = nullptr;  // backBuffer - minOffset: index it with x * xStep + y * yStep
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t channelMasks[3] = {0, 0, 0};
    PixelFormat format = PixelFormat::Rgb565;  // set by openDisplay from the format flags
    bool standardLayout = false;
    const BlitTable* blits = nullptr;  // the installed blit table
    // Every drawing call draws only inside this rectangle (and the screen). A screen that redraws a part
    // of the frame narrows it while it draws that part.
    os::FrameRect clip{0, 0, INT32_MAX, INT32_MAX};
    // What the frame being drawn changed; endFrame presents that and starts the next frame at the whole.
    ChangedArea changed;
    uint32_t framesEnded = 0;
    // The frame buffer and turn of the last present: the rectangles of a frame are presented alone only
    // onto the same ones.
    const uint16_t* presentedTo = nullptr;
    bool presentedFlipped = false;

    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    uint32_t spanPixels() const { return static_cast<uint32_t>(maxOffset - minOffset) + 1; }
};

// The part of the screen that drawing may touch: the clip rectangle cut to the screen.
inline os::FrameRect drawableArea(const Display& display) {
    return intersection(display.clip, os::FrameRect{0, 0, display.width, display.height});
}
bool clipsWholeScreen(const Display& display);

bool openDisplay(Display& display);
void closeDisplay(Display& display);
void beginFrame(Display& display);
// Presents what the frame changed (display.changed): the whole back buffer, or only its changed
// rectangles when the frame buffer holds the previous frame.
int endFrame(Display& display);
// Clear, fill and dim work inside the clip rectangle; over the whole screen they take the whole span.
void clearBackBuffer(Display& display);
void fillBackBuffer(Display& display, uint16_t colour);
void dimBackBuffer(Display& display);
void selectBlitTable(Display& display, bool standard);

// Keeps the top four bits of each channel of a 5:6:5 colour.
uint16_t convertTo444(uint16_t colour);
void convertTo444(uint16_t* pixels, uint32_t count);
// A 5:6:5 colour as a display of the given format stores it.
uint16_t colourForFormat(uint16_t colour, PixelFormat format);
// Converts 5:6:5 pixels in place for a display of the given format.
void convertForFormat(uint16_t* pixels, uint32_t count, PixelFormat format);
// A colour from the colour chooser (0x00BBGGRR) as a game colour.
uint16_t colourFromChooser(uint32_t bgr);
// A game colour as the colour chooser takes it, each channel widened to 8 bits so that
// colourFromChooser gives the same colour back.
uint32_t chooserFromColour(uint16_t colour);
// Bottom-up rows of 24-bit pixels (blue, green, red; rows padded to 4 bytes) to top-down game colours.
void convertBgrRows(const uint8_t* source, uint16_t* destination, uint32_t width, uint32_t height);

inline uint16_t colourFromRgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | (b >> 3));
}
