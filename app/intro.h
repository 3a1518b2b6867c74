// The intro that plays once at start-up: the main menu, cut into twelve curly pieces, flies together
// piece by piece; then the real menu takes over where the picture stands.
#pragma once

#include <cstdint>
#include <optional>

#include "pieces/cut_pattern.h"
#include "pieces/piece.h"

struct Display;
struct MainMenu;
struct SoundEffect;

constexpr uint32_t kIntroColumns = 3;
constexpr uint32_t kIntroRows = 4;
constexpr uint32_t kIntroPieceCount = kIntroColumns * kIntroRows;
constexpr uint32_t kIntroStepCount = 20;
constexpr int32_t kIntroFrames = 256;
// How far each piece starts from home, along the line it flies.
constexpr int32_t kIntroFlightDistance = 200;

struct Intro {
    std::optional<CutPattern> cut;  // made at start-up, given up when the intro ends
    Piece pieces[kIntroPieceCount];  // keep their places once their pictures are given back
    uint8_t steps[kIntroStepCount] = {};  // pixels per frame of one flight; they add up to 200
    int32_t frameCounter = 0;  // frames shown

    // Makes the cut pattern over the whole 240 x 320 frame and fills the step table.
    void setUp();
    // Cuts the main menu, drawn once into the back buffer, into the twelve pieces and moves each to
    // the start of its flight.
    void prepare(MainMenu& mainMenu, Display& display);
    // One frame of the intro, with the click as each piece lands. False, with nothing drawn, once the
    // last frame has been shown: the main menu takes over.
    bool drawFrame(Display& display, const SoundEffect& click);
    // Ends the intro at the next frame.
    void skip() { frameCounter = kIntroFrames; }
    // Gives back the pieces' pictures and masks, and the cut pattern.
    void freeMemory();
};
