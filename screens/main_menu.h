// The main menu: the sliding strip of picture thumbnails, the piece style, the difficulty and the
// rotation choice, and the ways to the game, the options, the help and out of the program. Everything
// is laid out and hit-tested in the landscape screen space.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/button.h"
#include "gfx/image.h"
#include "ui/screen_request.h"
#include "screens/menu_choices.h"
#include "screens/picture_catalogue.h"

struct BitmapFont;
struct Display;
struct SoundEffect;

enum ShapeStyle : uint8_t { kShapeRectangular = 0, kShapeClassic = 1, kShapeCurly = 2, kShapeFancy = 3 };

// Distances of the 13 steps of one slide; they add up to the 106 pixels between two slots.
constexpr uint32_t kSlideSteps = 13;
extern const uint8_t kSlideTable[kSlideSteps];

// What MainMenu::onTap reports: the button that acted (Exit asks the app to quit), or nothing.
enum MainMenuTap : int32_t {
    kTapNothing = -1,
    kTapPlay = 0,
    kTapOptions = 1,
    kTapExit = 2,
};

struct MainMenu {
    Image separator;
    AlphaImage title;
    AlphaImage playWord;
    AlphaImage optionsWord;
    AlphaImage exitWord;
    Image pictureFrame;
    Image leftArrow;
    Image rightArrow;
    Image disabledPlus;
    Image plus;  // serves the add-picture and the difficulty places
    Image disabledMinus;
    Image minus;  // serves the difficulty and the remove-picture places
    Image helpSign;
    Image styles[4];
    Image filledStyles[4];
    // Borrowed from the application, which shares them with the options screen.
    Image* checkOff = nullptr;
    Image* checkOn = nullptr;

    Button playButton{26, 156, 66, 20, kTapPlay};
    Button optionsButton{9, 186, 103, 17, kTapOptions};
    Button exitButton{28, 215, 60, 18, kTapExit};
    Button removeButton{150, 129, 11, 15, 11};
    Button minusButton{244, 189, 11, 15, 11};
    // The word "Rotation" ticks its box too; load places it over the word.
    Button rotationWord;

    ThumbnailSlot slots[kSlotCount];
    PictureCatalogue catalogue;
    int32_t countTextX = 276;
    int32_t slideStep = 0;
    char countText[4] = {'9', '\0', '\0', '\0'};
    int8_t slideDirection = 1;
    uint8_t difficulty = 0;
    uint8_t selectedSlot = 0;
    uint8_t style = kShapeCurly;
    bool rotation = false;
    bool sliding = false;

    // What the menu uses of the application, set by load.
    const BitmapFont* font = nullptr;
    const SoundEffect* sounds = nullptr;  // indexed by SoundIndex
    PixelFormat thumbnailFormat = PixelFormat::Rgb565;  // the display's, for pictures added later
    // What the last tap asks of the app: another screen, a new game or the end of the program.
    ScreenRequest request;

    MainMenu() = default;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Loads the menu's pictures, places the slots and builds the picture catalogue.
    void load(const Display& display, Image& checkBoxOff, Image& checkBoxOn, const BitmapFont& textFont,
              const SoundEffect* soundEffects);
    // Makes one step of a running slide, then draws the whole menu.
    void draw(Display& display);
    // Draws the menu once with the standard blit table, for the intro to cut its pieces from.
    void drawForIntro(Display& display);
    // A stylus-down at frame point (px, py): which of the three buttons acted, or kTapNothing.
    int32_t onTap(int32_t px, int32_t py);
    // A picture file dropped on the window: added as if chosen in the file dialog.
    void addDroppedPicture(const std::string& path);
    // The pictures and choices as the menu shows them now, to keep for the next run. Personal pictures
    // are named by their canonical path where the file is still there.
    MenuChoices choices() const;
    // Puts back what an earlier run kept, right after load: remembered pictures whose file has gone or
    // no longer reads are left out without a word, and a selected one that is left out passes the
    // selection to the picture that followed it.
    void restoreChoices(const MenuChoices& kept);

    void selectMiddleSlot();
    void renewCountText();
    // True when the landscape point lies on the slot's picture.
    bool slotHit(uint32_t slot, int32_t tapX, int32_t tapY) const;

private:
    // The three groups of the menu, tested in this order: the picture strip with its arrows, help,
    // style and picture buttons; the rotation and difficulty choices; Play, Options and Exit.
    bool tapPictureStrip(int32_t px, int32_t py, int32_t tapX, int32_t tapY);
    bool tapChoices(int32_t px, int32_t py, int32_t tapX, int32_t tapY);
    int32_t tapButtons(int32_t tapX, int32_t tapY);
    void startSlide(int8_t direction);
    void slideOneStep();
    void startNewGame();
    void click() const;
};

// Places the entry's thumbnail with its landscape top-left corner at (X, Y) and copies it opaque.
void drawThumbnail(Image& entry, Display& display, int16_t X, int16_t Y);
