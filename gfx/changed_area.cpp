#include "gfx/changed_area.h"

#include <algorithm>

namespace {

// Rectangles that overlap or share an edge are drawn cheaper as one.
bool meet(const os::FrameRect& a, const os::FrameRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

os::FrameRect boundingBox(const os::FrameRect& a, const os::FrameRect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return os::FrameRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                         std::max(a.bottom, b.bottom)};
}

void ChangedArea::add(os::FrameRect rect, int32_t width, int32_t height) {
    if (whole) return;
    rect = intersection(rect, os::FrameRect{0, 0, width, height});
    if (isEmpty(rect)) return;
    for (;;) {
        uint32_t i = 0;
        while (i < count && !meet(rect, rects[i])) ++i;
        if (i == count && count < kCapacity) break;
        if (i == count) {
            // Full: the rectangle joins the one whose bounding box grows least.
            uint64_t least = UINT64_MAX;
            for (uint32_t k = 0; k < count; ++k) {
                const uint64_t growth = areaOf(boundingBox(rect, rects[k])) - areaOf(rects[k]);
                if (growth < least) {
                    least = growth;
                    i = k;
                }
            }
        }
        // The merged box may now meet others: take it out and look again.
        rect = boundingBox(rect, rects[i]);
        rects[i] = rects[--count];
    }
    rects[count++] = rect;
}

uint64_t ChangedArea::area() const {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum += areaOf(rects[i]);
    return sum;
}
