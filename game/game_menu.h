#pragma once

#include <cstdint>

struct Display;

// Placeholder until the screen is built: loads nothing and shows the menus' background.
struct GameMenu {
    void init() {}
    void draw(Display& display);
    void onInput(uint32_t code, uint32_t first, uint32_t second);
};
