#include "gfx/display.h"

#include <cstring>
#include <new>

#include "gfx/blit_table.h"

bool is444 = false;

Display::~Display() { closeDisplay(*this); }

bool openDisplay(Display& display) {
    display.frameBuffer = nullptr;
    if (!os::openDisplayAccess()) return false;
    if (!os::openInput()) return false;
    display.properties = os::displayProperties();
    const os::DisplayProperties& p = display.properties;
    display.width = static_cast<uint16_t>(p.width);
    display.height = static_cast<uint16_t>(p.height);
    display.xStep = p.xPitch / 2;
    display.yStep = p.yPitch / 2;
    if (p.formatFlags & os::kFormat565) {
        display.channelMasks[0] = 0x001F;
        display.channelMasks[1] = 0x07E0;
        display.channelMasks[2] = 0xF800;
    } else if (p.formatFlags & os::kFormat444) {
        display.channelMasks[0] = 0x0F00;
        display.channelMasks[1] = 0x00F0;
        display.channelMasks[2] = 0x000F;
    }
    // The offsets are the extremes of x * xStep + y * yStep over the screen; a negative step moves the
    // smallest one below the frame buffer's origin.
    const int32_t e = display.xStep * (static_cast<int32_t>(display.width) - 1);
    if (display.xStep < 0) display.minOffset = e; else display.maxOffset = e;
    const int32_t f = display.yStep * (static_cast<int32_t>(display.height) - 1);
    if (display.yStep < 0) display.minOffset += f; else display.maxOffset += f;
    if (display.maxOffset < display.minOffset) return false;
    delete[] display.backBuffer;
    display.backBuffer = new (std::nothrow) uint16_t[display.spanPixels()];
    if (display.backBuffer == nullptr) return false;
    display.backBase = display.backBuffer - display.minOffset;
    return true;
}

void closeDisplay(Display& display) {
    os::closeDisplayAccess();
    os::closeInput();
    delete[] display.backBuffer;
    display.backBuffer = nullptr;
    display.backBase = nullptr;
    display.frameBuffer = nullptr;
}

void beginFrame(Display& display) { display.frameBuffer = os::beginDraw(); }

int endFrame(Display& display) {
    if (display.frameBuffer != nullptr && display.backBuffer != nullptr) {
        const uint32_t span = display.spanPixels();
        uint16_t* destination = display.frameBuffer + display.minOffset;
        if (!display.flipped) {
            std::memcpy(destination, display.backBuffer, span * sizeof(uint16_t));
        } else {
            // Offsets are linear in x and y, so reversing the span turns the picture by 180 degrees.
            for (uint32_t n = 0; n < span; ++n) destination[n] = display.backBuffer[span - 1 - n];
        }
    }
    return os::endDraw();
}

void clearBackBuffer(Display& display) { fillBackBuffer(display, 0); }

void fillBackBuffer(Display& display, uint16_t colour) {
    if (display.backBuffer == nullptr) return;
    const uint16_t value = is444 ? convertTo444(colour) : colour;
    const uint32_t span = display.spanPixels();
    for (uint32_t n = 0; n < span; ++n) display.backBuffer[n] = value;
}

void dimBackBuffer(Display& display) {
    if (display.backBuffer == nullptr) return;
    uint32_t k = 0;
    for (uint32_t m : display.channelMasks) k |= m & (m >> 1);
    const uint32_t span = display.spanPixels();
    for (uint32_t n = 0; n < span; ++n)
        display.backBuffer[n] = static_cast<uint16_t>((display.backBuffer[n] >> 1) & k);
}

void selectBlitTable(Display& display, bool standard) {
    display.standardLayout = standard;
    display.blits = standard ? &kStandardBlitTable : &kGenericBlitTable;
}

uint16_t convertTo444(uint16_t v) {
    return static_cast<uint16_t>(((v >> 12) << 8) | (((v >> 7) & 0xF) << 4) | ((v >> 1) & 0xF));
}

void convertTo444(uint16_t* pixels, uint32_t count) {
    for (uint32_t n = 0; n < count; ++n) pixels[n] = convertTo444(pixels[n]);
}

uint16_t colourFromChooser(uint32_t bgr) {
    return colourFromRgb(static_cast<uint8_t>(bgr), static_cast<uint8_t>(bgr >> 8),
                         static_cast<uint8_t>(bgr >> 16));
}

void convertBgrRows(const uint8_t* source, uint16_t* destination, uint32_t width, uint32_t height) {
    const uint32_t stride = width * 3 + (width % 4);
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* in = source + static_cast<size_t>(height - 1 - row) * stride;
        uint16_t* out = destination + static_cast<size_t>(row) * width;
        for (uint32_t col = 0; col < width; ++col, in += 3) out[col] = colourFromRgb(in[2], in[1], in[0]);
    }
}
