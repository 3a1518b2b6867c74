// The keyboard's tables of controls: where each screen's controls lie and where a tap takes them, in
// the order the highlight visits them.
#include "app/keyboard.h"
#include "game/game_menu.h"
#include "platform/os.h"
#include "screens/item_panel.h"
#include "screens/main_menu.h"
#include "screens/main_menu_layout.h"
#include "screens/options_screen.h"

namespace {

// Controls past the sixteenth are dropped.
void add(ControlTable& table, const KeyControl& control) {
    if (table.count < ControlTable::kCapacity) table.items[table.count++] = control;
}

// A game menu area (a frame rectangle at the frame's top-left corner) on the landscape screen.
KeyControl fromFrameArea(const Button& area) {
    // Turns a frame rectangle a quarter turn: area (10, 20) sized 30 by 40 becomes x
    // kLandscapeWidth − 60, y 10, sized 40 by 30.
    return keyControl(kLandscapeWidth - area.y - area.height, area.x, area.height, area.width);
}

KeyControl fromButton(const Button& b) { return keyControl(b.x, b.y, b.width, b.height); }

}  // namespace

// Play is added sixth, at index 5, which kMainMenuPlayControl names, so the order of the first
// five adds must stay.
ControlTable mainMenuControls(const MainMenu& menu) {
    using namespace menu_layout;
    ControlTable t;
    add(t, keyControl(kLeftArrow.X, kLeftArrow.Y, 20, 20));
    add(t, keyControl(kAddPicture.X, kAddPicture.Y, 13, 13));
    add(t, fromButton(menu.removeButton));
    add(t, keyControl(kHelpSign.X, kHelpSign.Y, 20, 20));
    add(t, keyControl(kRightArrow.X, kRightArrow.Y, 20, 20));
    for (const Button* button : {&menu.playButton, &menu.optionsButton, &menu.exitButton}) add(t, fromButton(*button));
    // The fourth style is 26 pixels wide, the others 22.
    for (int i = 0; i < 4; ++i) add(t, keyControl(kStyles[i].X, kStyles[i].Y, i == 3 ? 26 : 22, 22));
    add(t, fromButton(menu.minusButton));
    add(t, keyControl(kDifficultyPlus.X, kDifficultyPlus.Y, 13, 13));
    // The word ticks the box too: the highlight frames both, and takes the box.
    const Button& word = menu.rotationWord;
    // The frame spans from the word's left to 16 pixels past the box, and the last two values put
    // the tap at the box's middle.
    add(t, keyControl(word.x, kRotationBox.Y, kRotationBox.X + 16 - word.x, word.y + word.height - kRotationBox.Y,
                      kRotationBox.X + 8, kRotationBox.Y + 8));
    return t;
}

// The slider is at index 0 and Back at 3, matching kOptionsSliderControl and kOptionsBackControl.
ControlTable optionsControls(const OptionsScreen& options) {
    ControlTable t;
    const VolumeSlider& s = options.slider;
    add(t, keyControl(s.start, s.top, s.length, 2 * s.radius));
    add(t, keyControl(200, 75, 16, 16));  // the flip box
    add(t, fromButton(options.redefineButton));
    add(t, fromButton(options.backButton));
    return t;
}

ControlTable gameMenuControls(const GameMenu& menu) {
    ControlTable t;
    for (const Button* area : {&menu.colourArea, &menu.hintArea, &menu.abortArea, &menu.minimiseArea, &menu.quitArea})
        if (area != &menu.minimiseArea || menu.minimiseOffered) add(t, fromFrameArea(*area));
    return t;
}

KeyControl gameMenuTab(const GameMenu& menu) { return fromFrameArea(menu.toggleArea); }

ControlTable panelControls(const ItemPanel& panel) {
    ControlTable t;
    for (size_t i = 0; i < panel.items.size(); ++i) {
        if (panel.items[i].id == kPanelNothing) continue;
        // Skipped rows still count in i, so each control stays over its own row, inset 6 pixels at
        // the sides and 1 at top and bottom.
        const int32_t rowY = panel.firstRowY() + static_cast<int32_t>(i) * kPanelRowHeight;
        add(t, keyControl(panel.X + 6, rowY + 1, panel.width - 12, kPanelRowHeight - 2));
    }
    return t;
}

uint32_t layoutArrow(uint32_t key, bool flipped) {
    // Unflipped, every key passes through; flipped, only the four arrows are swapped.
    if (!flipped) return key;
    switch (key) {
        case os::kKeyLeft: return os::kKeyRight;
        case os::kKeyRight: return os::kKeyLeft;
        case os::kKeyUp: return os::kKeyDown;
        case os::kKeyDown: return os::kKeyUp;
        default: return key;
    }
}
