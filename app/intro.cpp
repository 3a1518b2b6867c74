#include "app/intro.h"

#include "gfx/display.h"
#include "platform/sound_effect.h"
#include "screens/main_menu.h"

namespace {

constexpr uint8_t kStepTable[kIntroStepCount] = {2, 2, 4, 4, 4, 4, 8, 12, 16, 18, 20, 24, 20, 16, 14, 12, 8, 6, 4, 2};

struct Direction {
    int32_t x;
    int32_t y;
};

// The way each piece flies home: the top row falls in, the bottom row rises, the left column of the
// middle rows comes from the left and the rest of them from the right.
constexpr Direction kFlight[kIntroPieceCount] = {
    {0, 1},  {0, 1},  {0, 1},   //
    {1, 0},  {-1, 0}, {-1, 0},  //
    {1, 0},  {-1, 0}, {-1, 0},  //
    {0, -1}, {0, -1}, {0, -1},
};

}  // namespace

void Intro::setUp() {
    cut.emplace();
    cut->width = 240;
    cut->height = 320;
    for (uint32_t s = 0; s < kIntroStepCount; ++s) steps[s] = kStepTable[s];
}

void Intro::prepare(MainMenu& mainMenu, Display& display) {
    frameCounter = 0;
    cut->cutCurl(kIntroColumns, kIntroRows);
    mainMenu.drawForIntro(display);
    const uint32_t perPiece = static_cast<uint32_t>(cut->pointsPerPiece);
    if (cut->points == nullptr || cut->pointCount < perPiece * kIntroPieceCount) return;
    for (uint32_t k = 0; k < kIntroPieceCount; ++k) {
        Piece& piece = pieces[k];
        piece.buildFromPoints(perPiece, cut->points.get() + k * perPiece);
        // The menu was drawn with the standard table, so the back buffer holds rows of 240 pixels.
        piece.copyPixelsClipped(display.backBuffer.get(), 480, 320);
        piece.moveBy(-kFlight[k].x * kIntroFlightDistance, -kFlight[k].y * kIntroFlightDistance);
    }
}

bool Intro::drawFrame(Display& display, const SoundEffect& click) {
    if (frameCounter >= kIntroFrames) {
        freeMemory();
        return false;
    }
    clearBackBuffer(display);
    const int32_t k = frameCounter / static_cast<int32_t>(kIntroStepCount);
    const int32_t s = frameCounter % static_cast<int32_t>(kIntroStepCount);
    if (k < static_cast<int32_t>(kIntroPieceCount)) {
        const int32_t step = steps[s];
        pieces[k].moveBy(kFlight[k].x * step, kFlight[k].y * step);
    }
    if (s == static_cast<int32_t>(kIntroStepCount) - 1) click.play();
    for (Piece& piece : pieces) piece.draw(display);
    ++frameCounter;
    return true;
}

void Intro::freeMemory() {
    for (Piece& piece : pieces) {
        piece.imageChanged();
        piece.pixels.reset();
        piece.mask.reset();
    }
    cut.reset();
}
