/*
 * Shows a modal colour chooser of greys and shaded hues, drawn straight into the portrait frame
 * with a cancel box. paletteRgb gives each entry's colour and a fixed grid places it. drawChooser
 * paints the grid, the highlight and the cross, and chooserHit maps a frame point back to an
 * entry. chooseColourInWindow loops, redrawing and waiting on SDL events, until a pick, a cancel
 * or a quit. Colours come in and go out packed red, green, blue from the low byte up.
 */
#include "platform/sdl/colour_chooser.h"

#include <SDL.h>

#include <algorithm>

#include "platform/screen_geometry.h"

namespace sdl {

namespace {

constexpr int32_t kColumns = 8;
constexpr int32_t kRows = 7;

// The layout as the player sees it (landscape, X across and Y down the window).
constexpr int32_t kSwatchW = 34, kSwatchH = 24, kStepX = 38, kStepY = 28, kMargin = 6;
// The cancel box at landscape (246, 206) covers frame rows 14 to 73 and frame columns 206 to 231.
constexpr int32_t kCancelX = 246, kCancelY = 206, kCancelW = 60, kCancelH = 26;
constexpr uint16_t kBackground = 0x1111;
constexpr uint16_t kFrameColour = 0xFFDF;
constexpr uint16_t kCancelColour = 0x8000;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kHues[kColumns] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 200, 0},
                                 {0, 255, 255}, {0, 0, 255},   {128, 0, 255}, {255, 0, 255}};

// Shades from dark to light: scaled toward black below full strength, mixed with white above it.
constexpr int32_t kShades[kRows - 1] = {90, 150, 215, 256, 350, 450};

// s is a strength out of 256. At or below 256 each channel is scaled toward black, so 255 at 150
// gives 149. Above it, the excess over 256 becomes a share of white, so 0 at 350 gives 93.
uint8_t shade(uint8_t v, int32_t s) {
    if (s <= 256) return static_cast<uint8_t>(v * s / 256);
    const int32_t white = (s - 256) * 255 / 256;
    return static_cast<uint8_t>(v + (255 - v) * white / 255);
}

Rgb paletteRgb(int32_t i) {
    // Row 0 holds the greys, and each later row holds one shade of every hue; column 3 of row 0 is
    // grey 3*255/7 = 109.
    const int32_t row = i / kColumns, column = i % kColumns;
    if (row == 0) {
        const uint8_t grey = static_cast<uint8_t>(column * 255 / (kColumns - 1));
        return Rgb{grey, grey, grey};
    }
    const Rgb hue = kHues[column];
    const int32_t s = kShades[row - 1];
    return Rgb{shade(hue.r, s), shade(hue.g, s), shade(hue.b, s)};
}

bool inside(int32_t X, int32_t Y, int32_t left, int32_t top, int32_t w, int32_t h) {
    return X >= left && X < left + w && Y >= top && Y < top + h;
}

// The chooser draws straight into a 5:6:5 portrait frame, where a landscape rectangle lies turned, its
// width and height exchanged.
void fillRect(uint16_t* frame, int32_t X, int32_t Y, int32_t w, int32_t h, uint16_t colour) {
    // A landscape box of w by h becomes w frame rows starting at frameTopOfBox and h frame columns
    // starting at its Y, clipped to the frame. The first swatch (6, 6, 34, 24) fills rows 280 to
    // 313 and columns 6 to 29.
    const int32_t left = Y, top = frameTopOfBox(X, w);
    for (int32_t row = std::max(top, 0); row < std::min(top + w, kFrameHeight); ++row)
        for (int32_t col = std::max(left, 0); col < std::min(left + h, kFrameWidth); ++col)
            frame[row * kFrameWidth + col] = colour;
}

// 5:6:5 from 8-bit channels, the lowest green bit always 0 as in the game's pictures.
uint16_t colourFromRgb(uint8_t r, uint8_t g, uint8_t b) {
    // Green's five bits land at bits 6 to 10, so 255 gives 0x07C0 and bit 5 stays clear.
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | (b >> 3));
}

// The game's full-strength mask blend: every channel goes to the colour, one step below it.
uint16_t blendFull(uint16_t d, uint16_t s) {
    int32_t result = 0;
    for (const int32_t m : {0x001F, 0x07E0, 0xF800}) {
        const int32_t dc = d & m, sc = s & m;
        // Each masked field is worked in place: in the low field, 0 going to 0x1F gives
        // (31*255)>>8 = 30.
        result |= m & (dc + (((sc - dc) * 255 - dc) >> 8));
    }
    return static_cast<uint16_t>(result);
}

// The cross on the cancel box, in the frame's orientation.
const uint8_t* crossMask() {
    // Filled again on every call and indexed by frame row j, then frame column i, as drawChooser
    // reads it.
    static uint8_t mask[kCancelH * kCancelW];
    for (int32_t j = 0; j < kCancelW; ++j) {
        for (int32_t i = 0; i < kCancelH; ++i) {
            // lx runs against j because frame rows go the opposite way to landscape X. A pixel is
            // set when it lies within one step of either diagonal and at most 8 from the centre
            // vertically.
            const int32_t lx = kCancelW - 1 - j - kCancelW / 2, ly = i - kCancelH / 2;
            const bool diagonal = (lx - ly >= -1 && lx - ly <= 1) || (lx + ly >= -1 && lx + ly <= 1);
            mask[j * kCancelH + i] = (ly >= -8 && ly <= 8 && diagonal) ? 255 : 0;
        }
    }
    return mask;
}

}  // namespace

uint32_t chooserColour(int32_t i) {
    const Rgb c = paletteRgb(i);
    return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16);
}

int32_t chooserHit(int32_t x, int32_t y) {
    // Turned back with the drawing's own mapping, so a hit falls exactly on the pixels drawChooser
    // painted.
    const int32_t X = landscapeColumnOfRow(y), Y = x;
    // Cancel is tested first; points in the 4-pixel gaps between swatches hit nothing and give -1.
    if (inside(X, Y, kCancelX, kCancelY, kCancelW, kCancelH)) return kChooserCancel;
    for (int32_t i = 0; i < kChooserColours; ++i) {
        const int32_t left = kMargin + (i % kColumns) * kStepX, top = kMargin + (i / kColumns) * kStepY;
        if (inside(X, Y, left, top, kSwatchW, kSwatchH)) return i;
    }
    return -1;
}

int32_t nearestChooserEntry(uint32_t colour) {
    const int32_t r = static_cast<int32_t>(colour & 0xFF), g = static_cast<int32_t>((colour >> 8) & 0xFF),
                  b = static_cast<int32_t>((colour >> 16) & 0xFF);
    int32_t best = 0, bestDistance = 0;
    for (int32_t i = 0; i < kChooserColours; ++i) {
        const uint32_t c = chooserColour(i);
        const int32_t dr = static_cast<int32_t>(c & 0xFF) - r, dg = static_cast<int32_t>((c >> 8) & 0xFF) - g,
                      db = static_cast<int32_t>((c >> 16) & 0xFF) - b;
        const int32_t distance = dr * dr + dg * dg + db * db;
        // Uses squared distance in RGB; the strict comparison keeps the lowest index on a tie.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void drawChooser(uint16_t* frame, int32_t highlighted) {
    std::fill(frame, frame + kFrameWidth * kFrameHeight, kBackground);
    for (int32_t i = 0; i < kChooserColours; ++i) {
        const int32_t left = kMargin + (i % kColumns) * kStepX, top = kMargin + (i / kColumns) * kStepY;
        // The highlight is a box 2 pixels larger on every side; the swatch drawn next covers its
        // middle and leaves a border.
        if (i == highlighted) fillRect(frame, left - 2, top - 2, kSwatchW + 4, kSwatchH + 4, kFrameColour);
        const Rgb c = paletteRgb(i);
        fillRect(frame, left, top, kSwatchW, kSwatchH, colourFromRgb(c.r, c.g, c.b));
    }
    fillRect(frame, kCancelX, kCancelY, kCancelW, kCancelH, kCancelColour);
    const uint8_t* cross = crossMask();
    const int32_t x = kCancelY, y = frameTopOfBox(kCancelX, kCancelW);
    for (int32_t j = 0; j < kCancelW; ++j)
        for (int32_t i = 0; i < kCancelH; ++i)
            if (cross[j * kCancelH + i] != 0) {
                uint16_t& pixel = frame[(y + j) * kFrameWidth + x + i];
                pixel = blendFull(pixel, kFrameColour);
            }
}

bool chooseColourInWindow(uint32_t& colour, uint16_t* frame, uint32_t (*framePointOf)(int, int), void (*show)()) {
    // Like the desktop's dialog, the chooser starts on the current colour, as near as its palette has it.
    int32_t highlighted = nearestChooserEntry(colour);
    // Every event, even one that changes nothing, redraws and shows the frame before the next
    // wait.
    for (;;) {
        drawChooser(frame, highlighted);
        show();
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 0) return false;
        int32_t hit = -1;
        // Only these two events carry a pointer position; framePointOf turns the window position
        // into a packed frame point, with x low and y high.
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONUP) {
            const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            const uint32_t point = framePointOf(mx, my);
            hit = chooserHit(static_cast<int32_t>(point & 0xFFFF), static_cast<int32_t>(point >> 16));
        }
        switch (e.type) {
            case SDL_QUIT:
                SDL_PushEvent(&e);  // the game closes once the chooser is gone
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    SDL_PushEvent(&e);
                    return false;
                }
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE: return false;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        colour = chooserColour(highlighted);
                        return true;
                    // The arrows wrap around the whole palette: Left from entry 0 reaches the last
                    // entry, and Up moves one row back modulo the count.
                    case SDLK_LEFT: highlighted = (highlighted + kChooserColours - 1) % kChooserColours; break;
                    case SDLK_RIGHT: highlighted = (highlighted + 1) % kChooserColours; break;
                    case SDLK_UP: highlighted = (highlighted + kChooserColours - kColumns) % kChooserColours; break;
                    case SDLK_DOWN: highlighted = (highlighted + kColumns) % kChooserColours; break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                if (hit >= 0) highlighted = hit;
                break;
            case SDL_MOUSEBUTTONUP:
                // Only the left button picks, and only on release, so the entry under the pointer
                // when it is let go is the one chosen.
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (hit == kChooserCancel) return false;
                if (hit >= 0) {
                    colour = chooserColour(hit);
                    return true;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace sdl
