// A picture drawn through its mask again and again (a puzzle piece), prepared for the standard blit
// table: a copy of its pixels as the blend leaves them under mask 255, and every row's runs of mask
// pixels, the runs of 255 copied straight from that copy, the partly covered ones blended by blitAlpha.
// The frame is pixel for pixel what blitAlpha draws from the pixels and mask themselves.
#pragma once

#include <cstdint>
#include <vector>

struct Display;

struct SpriteRuns {
    static constexpr uint32_t kPartlyCovered = 0xFFFFFFFFu;
    struct Run {
        uint16_t start;   // columns start .. end - 1 of the row
        uint16_t end;
        uint32_t row;
        uint32_t source;  // where the run's darkened pixels start, or kPartlyCovered
        uint32_t offset;  // of its first pixel from the picture's corner in the back buffer
    };

    std::vector<uint16_t> darkened;  // the runs of mask 255, one after another
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;  // height + 1 entries: the first run of every row, then the run count
    // What it was prepared from.
    const uint16_t* pixels = nullptr;
    const uint8_t* mask = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t channelMasks[3] = {0, 0, 0};
    uint32_t stride = 0;  // of the back buffer's rows

    SpriteRuns() = default;
    SpriteRuns(const SpriteRuns&) = delete;
    SpriteRuns& operator=(const SpriteRuns&) = delete;

    // Forgets what was prepared and gives back its memory.
    void clear();
    // Prepares the runs unless they were prepared from the same buffers, size and pixel format. The
    // owner calls clear whenever it changes the pixels or mask in place.
    void prepare(const uint16_t* pixels, const uint8_t* mask, uint16_t width, uint16_t height,
                 const Display& display);
    // Draws the prepared picture with its top-left corner at (x, y) through the standard table.
    void draw(Display& display, int32_t x, int32_t y) const;
};
