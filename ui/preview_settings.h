// The preview: the finished picture, full bright, in a corner of the game screen, off until the player
// shows it. One key press shows it small, the next ones make it larger and then hide it; another moves
// it to the next corner. Kept in "preview.dat" in the data folder: "TVPV", a version byte, then shown,
// size step and corner, a byte each. A damaged file counts as hidden with the defaults and is left as it
// is until the player changes the preview.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/os.h"

struct PreviewSettings {
    static constexpr uint8_t kSizeSteps = 3;  // a quarter, a third, a half of the screen
    static constexpr uint8_t kCorners = 4;    // top left, top right, bottom right, bottom left
    static constexpr int32_t kMargin = 2;     // from the frame's edge to the preview's frame

    bool shown = false;
    uint8_t sizeStep = 0;
    uint8_t corner = 1;

    // Hidden → small → medium → large → hidden.
    void step();
    // Clockwise to the next corner; shows the preview when it is hidden.
    void nextCorner();
    // Where the preview's pixels lie on a screen of `screenWidth` × `screenHeight` for a picture of
    // `pictureWidth` × `pictureHeight` as seen, without its one-pixel frame; empty while hidden. It
    // keeps the picture's shape within a quarter, a third or a half of the screen's width and height,
    // never larger than the picture itself. In the top right corner it stays below the first
    // `topRightClear` rows, where the game menu's tab lies.
    os::FrameRect box(int32_t screenWidth, int32_t screenHeight, int32_t pictureWidth, int32_t pictureHeight,
                      int32_t topRightClear) const;

    // False, with the preview hidden and the defaults, for anything but a whole preview file.
    bool parse(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> serialise() const;
    // The file in the data folder; a missing or damaged one leaves the preview hidden.
    void load();
    // Replaces the file atomically; false when nothing was written.
    bool save() const;
};
