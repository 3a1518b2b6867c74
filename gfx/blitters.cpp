// The seven blit kinds, each written once over a layout policy, and the two blit tables built from them.
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/blend_blocks.h"
#include "gfx/blit_lanes.h"
#include "gfx/blit_rules.h"
#include "gfx/blit_table.h"
#include "gfx/display.h"

namespace {

using namespace blit;

template <class Layout>
void blitOpaque(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                int32_t srcX, int32_t srcY, const uint16_t* pixels) {
    // openWalk clips the rectangle and fills w: the first destination row, the steps across and
    // down, and the clipped size with its source offset. A false return means there is nothing to
    // draw.
    Walk w;
    if (!openWalk<Layout>(d, x, y, stride, height, width, srcX, srcY, w)) return;
    const uint16_t* src = pixels + w.r.sourceOffset;
    uint16_t* row = w.row;
    // Source rows advance by stride, not by the clipped width, so a clipped rectangle still reads
    // the right pixels.
    for (int32_t j = 0; j < w.r.height; ++j, src += stride, row += w.down) {
        // A row is copied in one memcpy only when its destination pixels are adjacent; on other
        // layouts it is copied pixel by pixel.
        if (w.across == 1) {
            std::memcpy(row, src, static_cast<size_t>(w.r.width) * sizeof(uint16_t));
        } else {
            uint16_t* dst = row;
            for (int32_t i = 0; i < w.r.width; ++i, dst += w.across) *dst = src[i];
        }
    }
}

template <class Layout>
void blitKeyed(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
               int32_t srcX, int32_t srcY, const uint16_t* pixels) {
    Walk w;
    if (!openWalk<Layout>(d, x, y, stride, height, width, srcX, srcY, w)) return;
    const uint16_t* src = pixels + w.r.sourceOffset;
    uint16_t* row = w.row;
    for (int32_t j = 0; j < w.r.height; ++j, src += stride, row += w.down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < w.r.width; ++i, dst += w.across) {
            // Source value 0 is the key: those pixels leave the back buffer unchanged.
            if (src[i] != 0) *dst = src[i];
        }
    }
}

// The three alpha kinds share this path and differ only in Factor, which decides how each alpha
// byte weights the source.
template <class Layout, class Factor>
void blendThroughAlpha(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                       int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha,
                       Factor factor) {
    Walk w;
    if (!openWalk<Layout>(d, x, y, stride, height, width, srcX, srcY, w)) return;
    // On the standard layout, blendBlocks may handle the whole rectangle; when it returns false,
    // or on the generic layout, the row loop below does the work.
    if (Layout::kStandard && blendBlocks(d, w.r, stride, pixels, alpha, factor)) return;
    // 5:6:5 displays use the fixed Masks565; other formats use the display's own channel masks.
    if (is565(d)) blendRows(w, stride, pixels, alpha, Masks565{}, factor);
    else blendRows(w, stride, pixels, alpha, ChannelMasks(d), factor);
}
template <class Layout>
void blitAlpha(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
               int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha) {
    blendThroughAlpha<Layout>(d, x, y, stride, height, width, srcX, srcY, pixels, alpha, PlainFactor{});
}

template <class Layout>
void blitAlphaShifted(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                      int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha,
                      uint32_t shift) {
    blendThroughAlpha<Layout>(d, x, y, stride, height, width, srcX, srcY, pixels, alpha,
                              ShiftedFactor{shift});
}

template <class Layout>
void blitAlphaThreshold(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height,
                        int32_t width, int32_t srcX, int32_t srcY, const uint16_t* pixels,
                        const uint8_t* alpha, uint32_t threshold, int32_t constantAlpha) {
    blendThroughAlpha<Layout>(d, x, y, stride, height, width, srcX, srcY, pixels, alpha,
                              ThresholdFactor{threshold, constantAlpha});
}

// Position and size are unsigned 16-bit, so a negative position lies beyond the right or bottom edge.
// Mask rows keep their full width.
template <class Layout>
void blitMaskColour(Display& d, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* mask,
                    uint16_t colour) {
    // Width is taken as unsigned 16-bit, so -1 becomes 65535. The same value serves as mask stride
    // and width, which keeps every mask row full width even after clipping.
    const int32_t maskWidth = static_cast<uint16_t>(width);
    Walk w;
    if (!openWalk<Layout>(d, static_cast<uint16_t>(x), static_cast<uint16_t>(y), maskWidth, static_cast<uint16_t>(height),
                          maskWidth, 0, 0, w))
        return;
    // The colour is converted to the display's format once, not once per pixel.
    const uint16_t c = colourForFormat(colour, d.format);
    const ChannelMasks masks(d);
    mask += w.r.sourceOffset;
    uint16_t* row = w.row;
    for (int32_t j = 0; j < w.r.height; ++j, mask += maskWidth, row += w.down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < w.r.width; ++i, dst += w.across) {
            // A mask byte of 0 skips the pixel; any other value blends the colour over the
            // existing pixel with that byte as its weight.
            if (mask[i] != 0) *dst = blendPixel(masks, *dst, c, mask[i]);
        }
    }
}

template <class Layout>
void blitScaled(Display& d, int32_t x, int32_t y, int32_t width, int32_t height, const uint16_t* pixels,
                int32_t factor) {
    Walk w;
    // The source stride equals the width and the source corner is 0,0, so the whole thumbnail is
    // read from its start.
    if (!openWalk<Layout>(d, x, y, width, height, width, 0, 0, w)) return;
    const ChannelMasks masks(d);
    const ClippedRect& r = w.r;
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = w.row;
    const ptrdiff_t across = w.across, down = w.down;
#if defined(__SSE2__)
    // Eight pixels at a time; the last block of a row overlaps the one before it and writes the same values.
    SseChannels ch;
    // The vector path needs the standard layout, a clipped width of at least 8, a factor of 0..256
    // and lane masks that ch.set accepts for this display. Otherwise the scalar loop runs.
    if (Layout::kStandard && r.width >= 8 && factor >= 0 && factor <= 256 && ch.set(d)) {
        const __m128i f = _mm_set1_epi16(static_cast<int16_t>(factor));
        for (int32_t j = 0; j < r.height; ++j, src += width, row += down) {
            for (int32_t i = 0;; i += 8) {
                // For example, with width 20, i takes the values 0 and 8, and then 16 is pulled
                // back to 12, so the last block covers pixels 12..19.
                if (i > r.width - 8) i = r.width - 8;
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), scaleLanes(ch, s, f));
                if (i == r.width - 8) break;
            }
        }
        // Returning here keeps the scalar loop from scaling the same pixels a second time.
        return;
    }
#endif
    for (int32_t j = 0; j < r.height; ++j, src += width, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) *dst = scalePixel(masks, src[i], factor);
    }
}

template <class Layout>
constexpr BlitTable makeTable() {
    // The order must match the field order of BlitTable.
    return BlitTable{blitOpaque<Layout>,        blitKeyed<Layout>,      blitAlpha<Layout>,
                     blitAlphaShifted<Layout>,  blitAlphaThreshold<Layout>, blitMaskColour<Layout>,
                     blitScaled<Layout>};
}

}  // namespace

// selectBlitTable installs one of these two tables into the display.
const BlitTable kStandardBlitTable = makeTable<StandardLayout>();
const BlitTable kGenericBlitTable = makeTable<GenericLayout>();
