// The intro that plays once at start-up before the main menu.
#pragma once

#include <cstdint>

struct App;

struct Intro {
    int32_t frameCounter = 0;  // frames shown; set to 256 to end the intro at the next frame

    void prepare(App& app);
    // One frame of the intro; after the last one it hands over to the main menu.
    void drawFrame(App& app);
};
