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

}  // namespace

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

void clearBackBuffer(Display& display) { fillBackBuffer(display, 0); }

void fillBackBuffer(Display& display, uint16_t colour) {
    if (display.backBuffer == nullptr) return;
    fillPixels(display.backBuffer.get(), display.spanPixels(), colourForFormat(colour, display.format));
}

void dimBackBuffer(Display& display) {
    if (display.backBuffer == nullptr) return;
    uint32_t k = 0;
    for (uint32_t m : display.channelMasks) k |= m & (m >> 1);
    halvePixels(display.backBuffer.get(), display.spanPixels(), static_cast<uint16_t>(k));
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
