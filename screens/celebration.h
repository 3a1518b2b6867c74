// The finished puzzle's celebration: for at most three seconds, bursts of coloured sparks spread over
// the finished picture, one after another. A tap ends it early. It draws from its own fixed pattern,
// never from the game's random numbers.
#pragma once

#include <cstdint>

struct Display;

constexpr uint32_t kCelebrationLength = 3000;  // ms

struct Celebration {
    bool active = false;
    uint32_t start = 0;

    void begin(uint32_t now) {
        active = true;
        start = now;
    }
    void end() { active = false; }
    bool running(uint32_t now) const { return active && now - start < kCelebrationLength; }
    void draw(Display& display, uint32_t now) const;
};
