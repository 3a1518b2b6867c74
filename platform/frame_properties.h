// The frame buffer that the window backends (the desktop's and the browser's) keep in memory: the
// portrait frame, 5:6:5, row after row.
#pragma once

#include "platform/os.h"
#include "platform/screen_geometry.h"

namespace os {

inline DisplayProperties plainFrameProperties() {
    DisplayProperties p;
    p.width = kFrameWidth;
    p.height = kFrameHeight;
    p.xPitch = 2;
    p.yPitch = kFrameWidth * 2;
    p.bitsPerPixel = 16;
    p.formatFlags = kFormat565;
    return p;
}

}  // namespace os
