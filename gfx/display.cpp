#include "gfx/display.h"

#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/blit_table.h"

namespace {

// The whole-frame loops run every frame. A fill writes its first block pixel by pixel and copies the
// rest from what is already filled, twice as much each time, so that the C library's widest copy does
// most of the work (more than twice as fast as eight pixels a store).
void fillPixels(uint16_t* pixels, uint32_t count, uint16_t value) {
    uint32_t filled = count < 64 ? count : 64;
    for (uint32_t n = 0; n < filled; ++n) pixels[n] = value;
    while (filled < count) {
        const uint32_t n = filled < count - filled ? filled : count - filled;
        std::memcpy(pixels + filled, pixels, n * sizeof(uint16_t));
        filled += n;
    }
}

void halvePixels(uint16_t* pixels, uint32_t count, uint16_t keep) {
    uint32_t n = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(static_cast<int16_t>(keep));
    for (; n + 8 <= count; n += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(pixels + n);
        _mm_storeu_si128(p, _mm_and_si128(_mm_srli_epi16(_mm_loadu_si128(p), 1), k));
    }
#endif
    for (; n < count; ++n) pixels[n] = static_cast<uint16_t>((pixels[n] >> 1) & keep);
}

void copyReversed(uint16_t* destination, const uint16_t* source, uint32_t count) {
    uint32_t n = 0;
#if defined(__SSE2__)
    for (; n + 8 <= count; n += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + count - 8 - n));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + n), v);
    }
#endif
    for (; n < count; ++n) destination[n] = source[count - 1 - n];
}

// Calls take(offset, count) for every run of the rectangle's pixels that lie one after another in the
// back buffer: its rows when x steps by one pixel, its columns when y does, single pixels otherwise.
template <class Take>
void forEachRun(const Display& d, const os::FrameRect& r, Take take) {
    const int32_t xs = d.xStep, ys = d.yStep;
    if (xs == 1 || xs == -1) {
        const int32_t lowest = xs == 1 ? r.left : 1 - r.right;
        for (int32_t y = r.top; y < r.bottom; ++y) take(lowest + y * ys, static_cast<uint32_t>(r.right - r.left));
    } else if (ys == 1 || ys == -1) {
        const int32_t lowest = ys == 1 ? r.top : 1 - r.bottom;
        for (int32_t x = r.left; x < r.right; ++x) take(x * xs + lowest, static_cast<uint32_t>(r.bottom - r.top));
    } else {
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) take(x * xs + y * ys, 1u);
    }
}

// The frame takes the back buffer's pixels of the rectangles only; turned by 180 degrees, the pixel at
// offset o lands at minOffset + maxOffset - o.
void copyRects(Display& d, const os::FrameRect* rects, uint32_t count) {
    const int32_t mirror = d.minOffset + d.maxOffset;
    uint16_t* frame = d.frameBuffer;
    const uint16_t* back = d.backBase;
    for (uint32_t i = 0; i < count; ++i) {
        forEachRun(d, rects[i], [&](int32_t o, uint32_t n) {
            if (!d.flipped) std::memcpy(frame + o, back + o, n * sizeof(uint16_t));
            else copyReversed(frame + (mirror - o - static_cast<int32_t>(n - 1)), back + o, n);
        });
    }
}

int presentWhole(Display& display) {
    if (display.frameBuffer != nullptr && display.backBuffer != nullptr) {
        const uint32_t span = display.spanPixels();
        uint16_t* destination = display.frameBuffer + display.minOffset;
        if (!display.flipped) {
            std::memcpy(destination, display.backBuffer.get(), span * sizeof(uint16_t));
        } else {
            // Offsets are linear in x and y, so reversing the span turns the picture by 180 degrees.
            copyReversed(destination, display.backBuffer.get(), span);
        }
    }
    return os::endDraw();
}

// Where the rectangle lands on the frame as presented.
os::FrameRect presentedRect(const Display& d, const os::FrameRect& r) {
    if (!d.flipped) return r;
    return os::FrameRect{d.width - r.right, d.height - r.bottom, d.width - r.left, d.height - r.top};
}

}  // namespace

bool clipsWholeScreen(const Display& d) {
    return d.clip.left <= 0 && d.clip.top <= 0 && d.clip.right >= d.width && d.clip.bottom >= d.height;
}

Display::~Display() { closeDisplay(*this); }

bool openDisplay(Display& display) {
    display.frameBuffer = nullptr;
    // A new frame buffer and back buffer hold no frame anyone drew: the next frames are drawn and
    // presented whole.
    display.presentedTo = nullptr;
    ++display.framesEnded;
    if (!os::openDisplayAccess()) return false;
    if (!os::openInput()) return false;
    display.properties = os::displayProperties();
    const os::DisplayProperties& p = display.properties;
    display.width = static_cast<uint16_t>(p.width);
    display.height = static_cast<uint16_t>(p.height);
    display.xStep = p.xPitch / 2;
    display.yStep = p.yPitch / 2;
    display.format = (p.formatFlags & os::kFormat444) != 0 ? PixelFormat::Rgb444 : PixelFormat::Rgb565;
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
    display.minOffset = 0;
    display.maxOffset = 0;
    const int32_t e = display.xStep * (static_cast<int32_t>(display.width) - 1);
    if (display.xStep < 0) display.minOffset = e; else display.maxOffset = e;
    const int32_t f = display.yStep * (static_cast<int32_t>(display.height) - 1);
    if (display.yStep < 0) display.minOffset += f; else display.maxOffset += f;
    if (display.maxOffset < display.minOffset) return false;
    display.backBuffer.reset(new (std::nothrow) uint16_t[display.spanPixels()]);
    if (display.backBuffer == nullptr) return false;
    display.backBase = display.backBuffer.get() - display.minOffset;
    return true;
}

void closeDisplay(Display& display) {
    os::closeDisplayAccess();
    os::closeInput();
    display.backBuffer.reset();
    display.backBase = nullptr;
    display.frameBuffer = nullptr;
}

void beginFrame(Display& display) { display.frameBuffer = os::beginDraw(); }

int endFrame(Display& display) {
    int result;
    const bool sameFrame = display.frameBuffer == display.presentedTo && display.flipped == display.presentedFlipped;
    if (display.frameBuffer != nullptr && display.backBuffer != nullptr && !display.changed.whole && sameFrame) {
        copyRects(display, display.changed.rects, display.changed.count);
        os::FrameRect shown[ChangedArea::kCapacity];
        for (uint32_t i = 0; i < display.changed.count; ++i) shown[i] = presentedRect(display, display.changed.rects[i]);
        result = os::endDrawRects(shown, display.changed.count);
    } else {
        result = presentWhole(display);
    }
    display.presentedTo = display.frameBuffer;
    display.presentedFlipped = display.flipped;
    display.changed.setWhole();
    ++display.framesEnded;
    return result;
}

void clearBackBuffer(Display& display) { fillBackBuffer(display, 0); }

void fillBackBuffer(Display& display, uint16_t colour) {
    if (display.backBuffer == nullptr) return;
    const uint16_t value = colourForFormat(colour, display.format);
    if (clipsWholeScreen(display)) {
        fillPixels(display.backBuffer.get(), display.spanPixels(), value);
        return;
    }
    forEachRun(display, drawableArea(display), [&](int32_t o, uint32_t n) { fillPixels(display.backBase + o, n, value); });
}

void dimBackBuffer(Display& display) {
    if (display.backBuffer == nullptr) return;
    uint32_t k = 0;
    for (uint32_t m : display.channelMasks) k |= m & (m >> 1);
    const uint16_t keep = static_cast<uint16_t>(k);
    if (clipsWholeScreen(display)) {
        halvePixels(display.backBuffer.get(), display.spanPixels(), keep);
        return;
    }
    forEachRun(display, drawableArea(display), [&](int32_t o, uint32_t n) { halvePixels(display.backBase + o, n, keep); });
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

uint16_t colourForFormat(uint16_t colour, PixelFormat format) {
    return format == PixelFormat::Rgb444 ? convertTo444(colour) : colour;
}

void convertForFormat(uint16_t* pixels, uint32_t count, PixelFormat format) {
    if (format == PixelFormat::Rgb444) convertTo444(pixels, count);
}

uint16_t colourFromChooser(uint32_t bgr) {
    return colourFromRgb(static_cast<uint8_t>(bgr), static_cast<uint8_t>(bgr >> 8),
                         static_cast<uint8_t>(bgr >> 16));
}

uint32_t chooserFromColour(uint16_t colour) {
    // Red in bits 11-15, green in 6-10, blue in 0-4, as colourFromRgb packs them.
    const uint32_t r = (colour >> 11) & 0x1F, g = (colour >> 6) & 0x1F, b = colour & 0x1F;
    const auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return widen(r) | (widen(g) << 8) | (widen(b) << 16);
}

void convertBgrRows(const uint8_t* source, uint16_t* destination, uint32_t width, uint32_t height) {
    const uint32_t stride = width * 3 + (width % 4);
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* in = source + static_cast<size_t>(height - 1 - row) * stride;
        uint16_t* out = destination + static_cast<size_t>(row) * width;
        for (uint32_t col = 0; col < width; ++col, in += 3) out[col] = colourFromRgb(in[2], in[1], in[0]);
    }
}
