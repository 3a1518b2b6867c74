#include "ui/key_highlight.h"

#include <algorithm>
#include <cstdint>

#include "gfx/rect_fill.h"
#include "platform/os.h"

namespace {

constexpr uint16_t kRingLight = 0xFFE0;  // yellow
constexpr uint16_t kRingDark = 0x0000;
constexpr int32_t kRingGap = 2;  // pixels between the control's rectangle and the inner ring

// Twice the middle, so that odd sizes stay exact.
int32_t middleX2(const KeyControl& c) { return 2 * c.X + c.width; }
int32_t middleY2(const KeyControl& c) { return 2 * c.Y + c.height; }

// How far apart two spans lie (twice, as the middles are counted): 0 when they overlap.
int32_t gap2(int32_t a, int32_t aLength, int32_t b, int32_t bLength) {
    const int32_t apart = std::max(a, b) - std::min(a + aLength, b + bLength);
    return apart > 0 ? 2 * apart : 0;
}

}  // namespace

uint32_t nearestControl(const KeyControl* controls, uint32_t count, uint32_t from, uint32_t arrow) {
    if (from >= count) return from;
    const KeyControl& a = controls[from];
    uint32_t best = from;
    int64_t bestScore = INT64_MAX;
    for (uint32_t i = 0; i < count; ++i) {
        if (i == from) continue;
        const KeyControl& b = controls[i];
        const int32_t dx = middleX2(b) - middleX2(a), dy = middleY2(b) - middleY2(a);
        // `beyond`: how far b's middle lies past a's edge that way.
        int32_t ahead = 0, aside = 0, beyond = 0;
        switch (arrow) {
            case os::kKeyLeft:
                ahead = -dx;
                beyond = 2 * a.X - middleX2(b);
                aside = gap2(a.Y, a.height, b.Y, b.height);
                break;
            case os::kKeyRight:
                ahead = dx;
                beyond = middleX2(b) - 2 * (a.X + a.width);
                aside = gap2(a.Y, a.height, b.Y, b.height);
                break;
            case os::kKeyUp:
                ahead = -dy;
                beyond = 2 * a.Y - middleY2(b);
                aside = gap2(a.X, a.width, b.X, b.width);
                break;
            case os::kKeyDown:
                ahead = dy;
                beyond = middleY2(b) - 2 * (a.Y + a.height);
                aside = gap2(a.X, a.width, b.X, b.width);
                break;
            default: return from;
        }
        if (beyond <= 0) continue;
        // A control in the same row (or column) comes before any other.
        const int64_t score = (aside > 0 ? int64_t{1} << 40 : 0) + ahead + 2 * static_cast<int64_t>(aside);
        // Equal scores go to the control that comes first in the natural order.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

bool KeyHighlight::arrow(const KeyControl* controls, uint32_t count, uint32_t key) {
    if (count == 0) return false;
    if (!visible || index >= count) {
        showAt(index < count ? index : 0);
        return true;
    }
    const uint32_t next = nearestControl(controls, count, index, key);
    const bool moved = next != index;
    index = next;
    return moved;
}

bool KeyHighlight::tab(uint32_t count, bool backwards) {
    if (count == 0) return false;
    if (!visible || index >= count) {
        showAt(index < count ? index : 0);
        return true;
    }
    index = backwards ? (index + count - 1) % count : (index + 1) % count;
    return true;
}

void highlightBounds(const KeyControl& control, int32_t& X, int32_t& Y, int32_t& width, int32_t& height) {
    const int32_t grow = kRingGap + 2;
    X = control.X - grow;
    Y = control.Y - grow;
    width = control.width + 2 * grow;
    height = control.height + 2 * grow;
}

void drawHighlight(Display& display, const KeyControl& control) {
    int32_t X, Y, w, h;
    highlightBounds(control, X, Y, w, h);
    outlineLandscapeRect(display, X, Y, w, h, kRingDark);
    outlineLandscapeRect(display, X + 1, Y + 1, w - 2, h - 2, kRingLight);
}
