#pragma once

#include <cstdint>

struct Display;

// Placeholder until the screen is built: loads nothing and shows the menus' background.
struct MainMenu {
    void load() {}
    void draw(Display& display);
    int32_t onTap(uint32_t code, uint32_t first, uint32_t second);
};
