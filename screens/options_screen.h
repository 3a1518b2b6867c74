#pragma once

#include <cstdint>

struct Display;

// Placeholder until the screen is built: loads nothing and shows the menus' background.
struct OptionsScreen {
    uint32_t rotateKey = 134;  // the key that turns the held group in the game

    void load() {}
    void draw(Display& display);
    void onInput(uint32_t code, uint32_t first, uint32_t second);
};
