// What one frame changed on the screen: the whole of it, or a few rectangles. Overlapping rectangles
// are kept as their bounding box, so that no pixel is drawn twice; when the list is full a new
// rectangle joins the one it enlarges least.
#pragma once

#include <cstdint>

#include "platform/os.h"

struct ChangedArea {
    static constexpr uint32_t kCapacity = 16;
    os::FrameRect rects[kCapacity];
    uint32_t count = 0;
    bool whole = true;

    void setWhole() {
        whole = true;
        count = 0;
    }
    // Nothing changed so far.
    void clear() {
        whole = false;
        count = 0;
    }
    // Adds the part of the rectangle that lies on a screen of width x height pixels.
    void add(os::FrameRect rect, int32_t width, int32_t height);
    // Pixels covered by the rectangles.
    uint64_t area() const;
};

inline bool isEmpty(const os::FrameRect& r) { return r.left >= r.right || r.top >= r.bottom; }
inline uint64_t areaOf(const os::FrameRect& r) {
    return isEmpty(r) ? 0 : static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
}
// The smallest rectangle that holds both (either may be empty).
os::FrameRect boundingBox(const os::FrameRect& a, const os::FrameRect& b);
inline os::FrameRect intersection(const os::FrameRect& a, const os::FrameRect& b) {
    return os::FrameRect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}
