// The plain per-pixel rules of the blitters, the two layouts they step through and the clipping of a
// rectangle to the screen. The standard portrait layout steps through the back buffer by 1 and `width`,
// any other layout by the display's x and y steps. The block versions elsewhere must draw pixel for
// pixel what these rules draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/display.h"

namespace blit {

// Blending and scaling work on each channel in place, without shifting it down.
struct ChannelMasks {
    int32_t m[3];
    explicit ChannelMasks(const Display& d)
        : m{static_cast<int32_t>(d.channelMasks[0]), static_cast<int32_t>(d.channelMasks[1]),
            static_cast<int32_t>(d.channelMasks[2])} {}
};

// The 5:6:5 masks as constants: folded into the blend loop they make the common case about a quarter
// faster than masks read from the display.
struct Masks565 {
    static constexpr int32_t m[3] = {0x001F, 0x07E0, 0xF800};
};

inline bool is565(const Display& d) {
    return d.channelMasks[0] == 0x001F && d.channelMasks[1] == 0x07E0 && d.channelMasks[2] == 0xF800;
}

// Subtracting D once more before the division makes factor 255 land one step below the source and
// factor 0 one step below the destination, in every non-zero channel.
template <class Masks>
inline uint16_t blendPixel(const Masks& masks, uint16_t d, uint16_t s, int32_t f) {
    int32_t result = 0;
    for (int32_t m : masks.m) {
        const int32_t dc = d & m, sc = s & m;
        result |= m & (dc + (((sc - dc) * f - dc) >> 8));
    }
    return static_cast<uint16_t>(result);
}

inline uint16_t scalePixel(const ChannelMasks& masks, uint16_t s, int32_t factor) {
    uint32_t result = 0;
    for (int32_t m : masks.m) {
        const uint32_t um = static_cast<uint32_t>(m);
        result |= um & (((s & um) * static_cast<uint32_t>(factor)) >> 8);
    }
    return static_cast<uint16_t>(result);
}

struct StandardLayout {
    static constexpr bool kStandard = true;
    static uint16_t* at(Display& d, int32_t x, int32_t y) {
        return d.backBuffer.get() + x + static_cast<ptrdiff_t>(y) * d.width;
    }
    static ptrdiff_t across(const Display&) { return 1; }
    static ptrdiff_t down(const Display& d) { return d.width; }
};

struct GenericLayout {
    static constexpr bool kStandard = false;
    static uint16_t* at(Display& d, int32_t x, int32_t y) {
        return d.backBase + static_cast<ptrdiff_t>(x) * d.xStep + static_cast<ptrdiff_t>(y) * d.yStep;
    }
    static ptrdiff_t across(const Display& d) { return d.xStep; }
    static ptrdiff_t down(const Display& d) { return d.yStep; }
};

// The clipped rectangle of one blit: where it lands and where its source starts.
struct ClippedRect {
    int32_t x, y, width, height;
    ptrdiff_t sourceOffset;
};

// Cuts the rectangle to the drawable area (the clip rectangle on the screen) on all four sides; false
// when nothing of it is left. The sums are formed in 64 bits so that positions far off the screen cannot
// overflow.
inline bool clipRect(const Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                     int32_t srcX, int32_t srcY, ClippedRect& out) {
    const os::FrameRect area = drawableArea(d);
    int64_t cx = x, cy = y, w = width, h = height, sx = srcX, sy = srcY;
    if (cx < area.left) {
        sx += area.left - cx;
        w -= area.left - cx;
        cx = area.left;
    }
    if (cx + w > area.right) w = area.right - cx;
    if (cy < area.top) {
        sy += area.top - cy;
        h -= area.top - cy;
        cy = area.top;
    }
    if (cy + h > area.bottom) h = area.bottom - cy;
    if (w <= 0 || h <= 0) return false;
    out.x = static_cast<int32_t>(cx);
    out.y = static_cast<int32_t>(cy);
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.sourceOffset = static_cast<ptrdiff_t>(sx + static_cast<int64_t>(stride) * sy);
    return true;
}

// The opening every blit shares: the clipped rectangle, the back-buffer pixel its top-left source pixel
// lands on, and the steps to the next pixel across and down. False, for a blit that draws nothing.
struct Walk {
    ClippedRect r;
    uint16_t* row;
    ptrdiff_t across;
    ptrdiff_t down;
};

template <class Layout>
inline bool openWalk(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width, int32_t srcX,
                     int32_t srcY, Walk& w) {
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, w.r)) return false;
    w.row = Layout::at(d, w.r.x, w.r.y);
    w.across = Layout::across(d);
    w.down = Layout::down(d);
    return true;
}

// The three alpha kinds differ only in the factor they take from the alpha byte.
struct PlainFactor {
    uint32_t operator()(uint8_t a) const { return a; }
};
struct ShiftedFactor {
    uint32_t shift;
    uint32_t operator()(uint8_t a) const { return shift >= 32 ? 0u : (static_cast<uint32_t>(a) >> shift); }
};
struct ThresholdFactor {
    uint32_t threshold;
    int32_t constantAlpha;
    uint32_t operator()(uint8_t a) const {
        return a > threshold ? static_cast<uint32_t>(constantAlpha) : 0u;
    }
};

template <class Masks, class Factor>
void blendRows(const Walk& w, int32_t stride, const uint16_t* pixels, const uint8_t* alpha, const Masks& masks,
               Factor factor) {
    const uint16_t* src = pixels + w.r.sourceOffset;
    const uint8_t* a = alpha + w.r.sourceOffset;
    uint16_t* row = w.row;
    for (int32_t j = 0; j < w.r.height; ++j, src += stride, a += stride, row += w.down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < w.r.width; ++i, dst += w.across) {
            if (a[i] != 0) *dst = blendPixel(masks, *dst, src[i], static_cast<int32_t>(factor(a[i])));
        }
    }
}

}  // namespace blit
