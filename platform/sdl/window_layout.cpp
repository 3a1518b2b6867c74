#include "platform/sdl/window_layout.h"

#include <algorithm>

#include "platform/screen_geometry.h"

namespace sdl {

namespace {

// The side of `count` buttons in a line `length` long across a room `depth` deep, gaps around each; 0
// when they would be smaller than the smallest.
int buttonSide(int length, int depth, int count) {
    if (count <= 0) return 0;
    const int side = std::min({kLargestButton, depth - 2 * kBarGap, (length - (count + 1) * kBarGap) / count});
    return side >= kSmallestButton ? side : 0;
}

}  // namespace

WindowLayout layOutWindow(int width, int height, int buttonCount) {
    WindowLayout layout;
    layout.scale = std::max(1, std::min(width / kLandscapeWidth, height / kLandscapeHeight));
    Box& picture = layout.picture;
    picture.width = kLandscapeWidth * layout.scale;
    picture.height = kLandscapeHeight * layout.scale;
    picture.x = std::max(0, (width - picture.width) / 2);
    picture.y = std::max(0, (height - picture.height) / 2);
    // The room right of the picture first, a column of buttons down its middle; else the room below it.
    const int right = width - picture.x - picture.width, below = height - picture.y - picture.height;
    if (const int side = buttonSide(height, right, buttonCount)) {
        const int x = picture.x + picture.width + (right - side) / 2;
        int y = (height - buttonCount * side - (buttonCount - 1) * kBarGap) / 2;
        for (int i = 0; i < buttonCount; ++i, y += side + kBarGap) layout.buttons.push_back({x, y, side, side});
    } else if (const int across = buttonSide(width, below, buttonCount)) {
        const int y = picture.y + picture.height + (below - across) / 2;
        int x = (width - buttonCount * across - (buttonCount - 1) * kBarGap) / 2;
        for (int i = 0; i < buttonCount; ++i, x += across + kBarGap) layout.buttons.push_back({x, y, across, across});
    }
    return layout;
}

}  // namespace sdl
