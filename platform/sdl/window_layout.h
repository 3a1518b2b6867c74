// Where the picture and the bar of buttons lie in a window of any size: the picture at the largest whole
// scale that fits, in the middle; the bar, when the room beside the picture (or else below it) takes
// buttons of a comfortable size, in that room. Pure arithmetic, in the window's pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace sdl {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;

    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct WindowLayout {
    Box picture;
    int scale = 1;
    std::vector<Box> buttons;  // empty when there is no room for the bar
};

constexpr int kBarGap = 8;
constexpr int kSmallestButton = 32;
constexpr int kLargestButton = 72;

WindowLayout layOutWindow(int width, int height, int buttonCount);

}  // namespace sdl
