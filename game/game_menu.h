// The game screen: it owns the board, draws the puzzle every frame and takes every stylus and key event
// while the game is shown. Its own visible part is a small menu at the frame's top-left corner: a tab
// that opens a strip of items for the background colour, the hint picture, going back to the main
// menu, hiding the window and quitting. While the menu is open the screen behind it is dimmed and the
// pieces do not react.
#pragma once

#include <cstdint>

#include "game/drawn_frame.h"
#include "game/picture_preview.h"
#include "game/puzzle_board.h"
#include "gfx/button.h"
#include "gfx/image.h"
#include "ui/screen_request.h"
#include "platform/sound_effect.h"

struct Display;
struct ProgressBar;

// What onMenuTap reports.
enum : int32_t {
    kMenuNothing = -1,
    kMenuQuit = 2,
    kMenuActed = 11,
    kMenuHintToggled = 20,
};

constexpr uint16_t kDefaultBackground = 0x1111;

struct GameMenu {
    Image closedImage;
    Image openImage;
    Image* currentImage = &closedImage;
    Button abortArea;
    Button minimiseArea;
    Button colourArea;
    Button hintArea;
    Button quitArea;
    Button toggleArea;
    bool isOpen = false;
    uint16_t chosenColour = kDefaultBackground;  // 5:6:5 on every display
    PuzzleBoard board;
    uint16_t appliedColour = kDefaultBackground;
    bool rotationEnabled = false;  // the rotate key turns pieces in this game
    bool minimiseOffered = true;   // false where the window cannot be hidden: the item is left out
    DrawnFrame drawn;  // what the last frame showed: the next one redraws only what changed
    PicturePreview preview;  // the finished picture in a corner, over the pieces; hidden unless chosen

    // What the last input asks of the app: the main menu after the abort item, the end of the program
    // after the quit item (which the app carries out through endGame).
    ScreenRequest request;
    // What the last stylus up's drop did; nothing dropped when the menu took that stylus up.
    DropResult lastDrop;
    // Set by init: the click sound, and what shows the progress of a new game.
    const SoundEffect* clickSound = nullptr;
    Display* display = nullptr;
    ProgressBar* progressBar = nullptr;

    GameMenu() = default;
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Loads the two menu pictures, closes the menu, sets the areas, and gives the board what it shows
    // and plays while a puzzle is set up and played.
    void init(Display& display, ProgressBar& progressBar, const SoundEffect (&sounds)[kSoundCount]);
    void toggle();
    // Leaves the hide item out of the open menu: its column goes and the quit item takes its place.
    void leaveOutMinimise();
    // The menu's own handling of a stylus up; every other message gives kMenuNothing.
    int32_t onMenuTap(uint32_t code, int32_t x, int32_t y);
    // 512 stylus move, 513 stylus down, 514 stylus up (frame point), 256 the rotate key.
    void onInput(uint32_t code, int32_t x, int32_t y);
    // Draws the frame: only the rectangles that changed since the frame before, when that one is still
    // in the back buffer, else the whole (display.changed tells endFrame which).
    void draw(Display& display);
    // What leaving the program does to the game: the puzzle is saved and the board given up.
    void endGame();

private:
    void playClick() const;
    void chooseBackground();
    SceneLayers layers() const;
    // Draws every layer inside the display's clip rectangle: the background and hint, the pieces, the
    // preview, the dimming and the tab.
    void drawLayers(Display& display);
    void drawBackground(Display& display);
    void drawMenu(Display& display);
};
