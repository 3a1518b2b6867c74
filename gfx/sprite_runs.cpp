#include "gfx/sprite_runs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/blit_table.h"
#include "gfx/display.h"

namespace {

// The blend at mask 255 does not depend on the destination D: D + floor(((S - D) * 255 - D) / 256) is
// floor(S * 255 / 256) for every channel S and D, since 256 * D divides exactly. Each non-zero channel
// drops one step and the bits outside the channels go.
uint16_t darken(const uint32_t (&masks)[3], uint16_t s) {
    uint32_t result = 0;
    for (uint32_t m : masks) result |= m & (((s & m) * 255u) >> 8);
    return static_cast<uint16_t>(result);
}

// Runs are short (a piece is some 20 to 60 pixels wide), so they are copied in place rather than by a
// call: whole blocks, then one last block that overlaps the one before it.
inline void copyRun(uint16_t* to, const uint16_t* from, size_t n) {
#if defined(__SSE2__)
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 < n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 8)));
        return;
    }
#endif
    if (n >= 4) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 4, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 4, &tail, 8);
    } else if (n >= 2) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 2, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 2, &tail, 4);
    } else if (n == 1) {
        *to = *from;
    }
}

}  // namespace

void SpriteRuns::clear() {
    darkened = std::vector<uint16_t>();
    runs = std::vector<Run>();
    rowRuns = std::vector<uint32_t>();
    pixels = nullptr;
    mask = nullptr;
    width = 0;
    height = 0;
}

void SpriteRuns::prepare(const uint16_t* newPixels, const uint8_t* newMask, uint16_t newWidth, uint16_t newHeight,
                         const Display& display) {
    const uint32_t(&masks)[3] = display.channelMasks;
    if (!rowRuns.empty() && pixels == newPixels && mask == newMask && width == newWidth && height == newHeight &&
        channelMasks[0] == masks[0] && channelMasks[1] == masks[1] && channelMasks[2] == masks[2] &&
        stride == display.width)
        return;
    clear();
    std::vector<Run> found;
    std::vector<uint16_t> copied;
    rowRuns.resize(static_cast<size_t>(newHeight) + 1);
    std::copy(masks, masks + 3, channelMasks);
    stride = display.width;
    for (uint32_t row = 0; row < newHeight; ++row) {
        rowRuns[row] = static_cast<uint32_t>(found.size());
        const uint8_t* a = newMask + static_cast<size_t>(row) * newWidth;
        const uint16_t* s = newPixels + static_cast<size_t>(row) * newWidth;
        for (uint32_t col = 0; col < newWidth;) {
            if (a[col] == 0) {
                ++col;
                continue;
            }
            const bool full = a[col] == 255;
            const uint32_t start = col;
            const uint32_t source = full ? static_cast<uint32_t>(copied.size()) : kPartlyCovered;
            for (; col < newWidth && a[col] != 0 && (a[col] == 255) == full; ++col)
                if (full) copied.push_back(darken(channelMasks, s[col]));
            found.push_back(Run{static_cast<uint16_t>(start), static_cast<uint16_t>(col), row, source, row * stride + start});
        }
    }
    rowRuns[newHeight] = static_cast<uint32_t>(found.size());
    // Copied into blocks of their exact size: a piece keeps them for the whole game.
    runs.assign(found.begin(), found.end());
    darkened.assign(copied.begin(), copied.end());
    pixels = newPixels;
    mask = newMask;
    width = newWidth;
    height = newHeight;
}

void SpriteRuns::draw(Display& display, int32_t x, int32_t y) const {
    if (display.backBuffer == nullptr || rowRuns.empty()) return;
    // Rows and columns of the picture that land in the drawable area, in 64 bits so far positions cannot
    // overflow.
    const os::FrameRect area = drawableArea(display);
    const int64_t top = std::max<int64_t>(0, static_cast<int64_t>(area.top) - y);
    const int64_t bottom = std::min<int64_t>(height, static_cast<int64_t>(area.bottom) - y);
    const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(area.left) - x);
    const int64_t right = std::min<int64_t>(width, static_cast<int64_t>(area.right) - x);
    if (top >= bottom || left >= right) return;
    const bool clipped = left > 0 || right < width;
    if (!clipped) {
        // Every run of the rows drawn, one after another: no row bookkeeping and no clipping.
        // The corner itself may lie above the drawable area: only the runs' own places are formed.
        const int64_t corner = static_cast<int64_t>(y) * display.width + x;
        const Run* end = runs.data() + rowRuns[bottom];
        for (const Run* run = runs.data() + rowRuns[top]; run != end; ++run) {
            const int32_t row = static_cast<int32_t>(run->row);
            if (run->source != kPartlyCovered) {
                copyRun(display.backBuffer.get() + (corner + run->offset), darkened.data() + run->source,
                        run->end - run->start);
            } else {
                display.blits->blitAlpha(display, x + run->start, y + row, width, 1, run->end - run->start, run->start,
                                         row, pixels, mask);
            }
        }
        return;
    }
    for (int64_t row = top; row < bottom; ++row) {
        const int64_t screenY = y + row;
        uint16_t* line = display.backBuffer.get() + screenY * display.width;
        const Run* run = runs.data() + rowRuns[row];
        const Run* end = runs.data() + rowRuns[row + 1];
        for (; run != end; ++run) {
            int64_t from = run->start, to = run->end;
            if (clipped) {
                from = std::max(from, left);
                to = std::min(to, right);
                if (from >= to) continue;
            }
            if (run->source != kPartlyCovered) {
                copyRun(line + x + from, darkened.data() + run->source + (from - run->start), static_cast<size_t>(to - from));
            } else {
                display.blits->blitAlpha(display, static_cast<int32_t>(x + from), static_cast<int32_t>(screenY), width, 1,
                                         static_cast<int32_t>(to - from), static_cast<int32_t>(from),
                                         static_cast<int32_t>(row), pixels, mask);
            }
        }
    }
}
