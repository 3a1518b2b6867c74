// The seven blit kinds, each written once over a layout policy: the standard portrait layout steps
// through the back buffer by 1 and `width`, any other layout by the display's x and y steps.
#include <cstddef>
#include <cstring>

#include "gfx/blit_table.h"
#include "gfx/display.h"

namespace {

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

bool is565(const Display& d) {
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
    static uint16_t* at(Display& d, int32_t x, int32_t y) {
        return d.backBuffer + x + static_cast<ptrdiff_t>(y) * d.width;
    }
    static ptrdiff_t across(const Display&) { return 1; }
    static ptrdiff_t down(const Display& d) { return d.width; }
};

struct GenericLayout {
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

// Cuts the rectangle to the screen on all four sides; false when nothing of it is left. The sums are
// formed in 64 bits so that positions far off the screen cannot overflow.
bool clipRect(const Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
              int32_t srcX, int32_t srcY, ClippedRect& out) {
    int64_t cx = x, cy = y, w = width, h = height, sx = srcX, sy = srcY;
    if (cx < 0) {
        sx -= cx;
        w += cx;
        cx = 0;
    }
    if (cx + w > d.width) w = d.width - cx;
    if (cy < 0) {
        sy -= cy;
        h += cy;
        cy = 0;
    }
    if (cy + h > d.height) h = d.height - cy;
    if (w <= 0 || h <= 0) return false;
    out.x = static_cast<int32_t>(cx);
    out.y = static_cast<int32_t>(cy);
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.sourceOffset = static_cast<ptrdiff_t>(sx + static_cast<int64_t>(stride) * sy);
    return true;
}

template <class Layout>
void blitOpaque(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                int32_t srcX, int32_t srcY, const uint16_t* pixels) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, r)) return;
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += stride, row += down) {
        if (across == 1) {
            std::memcpy(row, src, static_cast<size_t>(r.width) * sizeof(uint16_t));
        } else {
            uint16_t* dst = row;
            for (int32_t i = 0; i < r.width; ++i, dst += across) *dst = src[i];
        }
    }
}

template <class Layout>
void blitKeyed(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
               int32_t srcX, int32_t srcY, const uint16_t* pixels) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, r)) return;
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += stride, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) {
            if (src[i] != 0) *dst = src[i];
        }
    }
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

template <class Layout, class Masks, class Factor>
void blendRows(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
               const Masks& masks, Factor factor) {
    const uint16_t* src = pixels + r.sourceOffset;
    const uint8_t* a = alpha + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += stride, a += stride, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) {
            if (a[i] != 0) *dst = blendPixel(masks, *dst, src[i], static_cast<int32_t>(factor(a[i])));
        }
    }
}

template <class Layout, class Factor>
void blendThroughAlpha(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                       int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha,
                       Factor factor) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, r)) return;
    if (is565(d)) blendRows<Layout>(d, r, stride, pixels, alpha, Masks565{}, factor);
    else blendRows<Layout>(d, r, stride, pixels, alpha, ChannelMasks(d), factor);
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
// The rectangle is cut only on its right and bottom; mask rows keep their full width.
template <class Layout>
void blitMaskColour(Display& d, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* mask,
                    uint16_t colour) {
    if (d.backBuffer == nullptr) return;
    const uint32_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
    const uint32_t maskWidth = static_cast<uint16_t>(width);
    uint32_t w = maskWidth, h = static_cast<uint16_t>(height);
    if (ux >= d.width || uy >= d.height) return;
    if (ux + w > d.width) w = d.width - ux;
    if (uy + h > d.height) h = d.height - uy;
    const uint16_t c = is444 ? convertTo444(colour) : colour;
    const ChannelMasks masks(d);
    uint16_t* row = Layout::at(d, static_cast<int32_t>(ux), static_cast<int32_t>(uy));
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (uint32_t j = 0; j < h; ++j, mask += maskWidth, row += down) {
        uint16_t* dst = row;
        for (uint32_t i = 0; i < w; ++i, dst += across) {
            if (mask[i] != 0) *dst = blendPixel(masks, *dst, c, mask[i]);
        }
    }
}

template <class Layout>
void blitScaled(Display& d, int32_t x, int32_t y, int32_t width, int32_t height, const uint16_t* pixels,
                int32_t factor) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, width, height, width, 0, 0, r)) return;
    const ChannelMasks masks(d);
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += width, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) *dst = scalePixel(masks, src[i], factor);
    }
}

template <class Layout>
constexpr BlitTable makeTable() {
    return BlitTable{blitOpaque<Layout>,        blitKeyed<Layout>,      blitAlpha<Layout>,
                     blitAlphaShifted<Layout>,  blitAlphaThreshold<Layout>, blitMaskColour<Layout>,
                     blitScaled<Layout>};
}

}  // namespace

const BlitTable kStandardBlitTable = makeTable<StandardLayout>();
const BlitTable kGenericBlitTable = makeTable<GenericLayout>();
