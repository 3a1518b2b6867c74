// The blitters: rectangle copies into the back buffer, each kind in a version for the standard
// portrait layout and one for any layout. Every caller goes through the display's installed table.
#pragma once

#include <cstdint>

struct Display;

struct BlitTable {
    // Arguments common to the first five kinds: display, frame position of the rectangle's top-left
    // source pixel, source stride, height, width (in that order), the rectangle's corner in the source,
    // and the source pixels.
    void (*blitOpaque)(Display&, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                       int32_t srcX, int32_t srcY, const uint16_t* pixels);
    void (*blitKeyed)(Display&, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                      int32_t srcX, int32_t srcY, const uint16_t* pixels);
    void (*blitAlpha)(Display&, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                      int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha);
    void (*blitAlphaShifted)(Display&, int32_t x, int32_t y, int32_t stride, int32_t height,
                             int32_t width, int32_t srcX, int32_t srcY, const uint16_t* pixels,
                             const uint8_t* alpha, uint32_t shift);
    void (*blitAlphaThreshold)(Display&, int32_t x, int32_t y, int32_t stride, int32_t height,
                               int32_t width, int32_t srcX, int32_t srcY, const uint16_t* pixels,
                               const uint8_t* alpha, uint32_t threshold, int32_t constantAlpha);
    // Position and size are taken as unsigned 16-bit values; colour is 5:6:5.
    void (*blitMaskColour)(Display&, int32_t x, int32_t y, int32_t width, int32_t height,
                           const uint8_t* mask, uint16_t colour);
    // Source rows are `width` pixels apart; factor 0..256.
    void (*blitScaled)(Display&, int32_t x, int32_t y, int32_t width, int32_t height,
                       const uint16_t* pixels, int32_t factor);
};

extern const BlitTable kStandardBlitTable;
extern const BlitTable kGenericBlitTable;
