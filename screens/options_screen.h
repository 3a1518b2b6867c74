// The options screen: the sound volume on a slider with an arrow at each end, the flipped screen and
// the rotate key. It shows the app's settings and asks for every change through its request.
// Everything is laid out and hit-tested in the landscape screen space.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"
#include "gfx/button.h"
#include "screens/key_names.h"
#include "ui/screen_request.h"
#include "ui/settings.h"

struct BitmapFont;
struct Display;
struct SoundEffect;

// What OptionsScreen::onInput reports.
enum OptionsInput : int32_t {
    kOptionsNothing = -1,
    kOptionsBack = 6,
    kOptionsRedefine = 11,
};

// Frames between two changes of the blinking text's colour.
constexpr uint32_t kBlinkPeriod = 20;

// The horizontal volume slider: a panel with an arrow at each end and between them a track along which
// a ball is dragged, put by a tap on the track, or pushed 2 pixels a frame by a held arrow. The ball's
// left edge travels from the left arrow (silent) to the right one (full volume). Its length, the arrows'
// radius and the ball's width come from the two pictures. A slider whose panel leaves the ball no room
// to travel (no panel picture, say) shows nothing and ignores the stylus.
struct VolumeSlider {
    Image* panel = nullptr;  // borrowed from the options screen, as is the ball
    Image* ball = nullptr;
    bool dragging = false;
    bool rightHeld = false;
    bool leftHeld = false;
    bool arrowStepped = false;  // the held arrow has moved the ball since it was pressed
    bool pressed = false;
    uint16_t start = 128;  // the panel's left X
    uint16_t top = 38;     // the panel's top Y
    uint16_t ballX = 0;
    uint16_t ballY = 0;
    int16_t lastTapX = 0;
    uint16_t length = 0;  // the panel's landscape width
    uint16_t radius = 0;  // half the panel's landscape height
    int32_t leftArrowX = 0;
    int32_t leftArrowY = 0;
    int32_t rightArrowX = 0;
    int32_t rightArrowY = 0;

    // Takes the geometry from the two pictures and places the panel.
    void setUp(Image& panelImage, Image& ballImage);
    bool hasLength() const { return travel() > 0; }
    uint16_t ballWidth() const { return ball != nullptr ? ball->height : 0; }
    // The ball's left X at 0 % and how far it travels from there to 100 %.
    int32_t leftEnd() const { return start + 2 * radius; }
    int32_t travel() const { return length - 4 * radius - ballWidth(); }
    // The volume in percent that the ball's position stands for, rounded; only meaningful with a length.
    uint32_t percent() const;
    // Places the ball for a volume of 0 to 100 percent.
    void placeBall(uint32_t percent);
    // Moves the ball by d pixels, kept between the two arrows (0 % and 100 %).
    void moveBall(int32_t d);
    // A stylus event at frame point (px, py); returns true when the ball moved.
    bool onStylus(uint32_t code, int32_t px, int32_t py);
    void draw(Display& display);

private:
    bool onTrack(int32_t tapX, int32_t tapY) const;
};

struct OptionsScreen {
    // Borrowed from the application, which shares them with the main menu.
    Image* checkOff = nullptr;
    Image* checkOn = nullptr;
    AlphaImage sliderBall;
    Image sliderPanel;
    VolumeSlider slider;
    Button backButton{140, 217, 40, 17, kOptionsBack};
    Button redefineButton{35, 170, 200, 20, 20};
    // A rotate key can be chosen only where keys can be typed; without, the key's lines are not shown.
    bool keyChoice = true;
    bool waitingForKey = false;
    uint8_t blinkCounter = 0;
    KeyNaming keyNames = handheldKeyName;  // which names the rotate key is shown by
    std::string keyName = keyNames(kDefaultRotateKey);
    uint16_t blinkColours[2] = {0x9505, 0xEF07};
    uint16_t blinkIndex = 0;

    // What the screen uses of the application, set by load.
    const Settings* settings = nullptr;
    const BitmapFont* font = nullptr;
    const SoundEffect* sounds = nullptr;  // indexed by SoundIndex
    // What the last input or frame asks of the app: the main menu again after Back, changed settings.
    ScreenRequest request;

    OptionsScreen() = default;
    OptionsScreen(const OptionsScreen&) = delete;
    OptionsScreen& operator=(const OptionsScreen&) = delete;

    // Loads the slider's pictures and places the ball for the settings' volume. The settings then take
    // the volume the ball stands for, asked without a click, as every later change of the ball asks.
    void load(const Display& display, const Settings& appSettings, Image& checkBoxOff, Image& checkBoxOn,
              const BitmapFont& textFont, const SoundEffect* soundEffects);
    void draw(Display& display);
    // A stylus down, move or up with the frame point, or a key down with the key code. Reports the
    // redefine line or the back button tapped, or nothing.
    int32_t onInput(uint32_t code, uint32_t first, uint32_t second);

    // The volume the slider shows, or the settings' one when the slider has no length.
    uint32_t currentPercent() const;
    // Asks for the slider's volume; with sample, for the click to be played as a sample of it.
    void askVolume(bool sample);
    // Shows the rotate key by the names of this table from now on.
    void useKeyNames(KeyNaming naming);

private:
    void playClick() const;
    // The settings as this input has changed them so far, in the request.
    Settings& changedSettings();
};
