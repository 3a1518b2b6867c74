// What the game screen drew in its last frame, kept so that the next frame redraws only what changed:
// the boxes of the pieces that moved, turned, came, went or changed their place in the drawing order.
// A change of anything else on the screen (the background colour, the hint, the menu, a new set of
// pieces, the preview shown, hidden, moved or resized) or a frame of another screen in between makes the
// whole frame drawn again.
#pragma once

#include <cstdint>

#include "platform/os.h"

struct ChangedArea;
struct Display;
struct Image;
struct PuzzleBoard;

// Everything on the game screen besides the pieces.
struct SceneLayers {
    uint16_t colour = 0;
    const uint16_t* hint = nullptr;  // null while the hint is hidden
    os::FrameRect hintBox;
    const uint16_t* preview = nullptr;  // null while the preview is hidden
    os::FrameRect previewBox;
    bool dimmed = false;
    const Image* tab = nullptr;
    os::FrameRect tabBox;

    bool operator==(const SceneLayers& other) const;
};

struct DrawnFrame {
    static constexpr uint32_t kMaxPieces = 256;
    struct PieceLook {
        os::FrameRect box;  // where the box lies; empty when the piece was not drawn
        const uint16_t* pixels = nullptr;
        const uint8_t* mask = nullptr;
        uint8_t rotation = 0;
    };

    PieceLook looks[kMaxPieces];
    uint16_t order[kMaxPieces];  // the numbers of the pieces drawn, bottom first
    uint32_t drawnCount = 0;
    uint32_t pieceCount = 0;
    SceneLayers layers;
    uint32_t builds = 0;  // the board's set of pieces
    const uint16_t* backBuffer = nullptr;
    uint32_t frame = 0;  // display.framesEnded while it was drawn
    bool valid = false;

    // Takes the frame about to be drawn as the one drawn and fills `changed` with the rectangles where it
    // differs from the last one. False when the whole frame must be drawn: nothing drawn before that the
    // back buffer still holds, other layers, or changes over more than half the screen.
    bool takeChanges(const Display& display, const PuzzleBoard& board, const SceneLayers& now, ChangedArea& changed);
    // The next frame is drawn whole.
    void forget() { valid = false; }

private:
    // Adds the boxes (as drawn now) of the pieces whose place among the others changed; `order` still
    // holds the order drawn before.
    void addReordered(const uint16_t* currentOrder, uint32_t count, const bool* moved, const Display& display,
                      ChangedArea& changed) const;
};
