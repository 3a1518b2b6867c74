// The whole game without a mouse: the keyboard's highlight on the main menu, the options and the game's
// menu, and its cursor on the board. Keys reach here after the intro and before the screens; what a key
// activates is done by a tap (or a stylus down, move or up) at that control or at the cursor, through the
// same routes the mouse's go. With the mouse alone nothing here shows or acts.
#pragma once

#include <cstdint>

#include "game/key_cursor.h"
#include "ui/key_highlight.h"

struct App;
struct GameMenu;
struct ItemPanel;
struct MainMenu;
struct OptionsScreen;

// The controls of a screen in their natural order, as the keyboard's highlight visits them.
struct ControlTable {
    static constexpr uint32_t kCapacity = 16;
    KeyControl items[kCapacity];
    uint32_t count = 0;
};

// The main menu: the strip's arrows and the picture buttons under it, Play, Options and Exit, then the
// styles, the difficulty's signs and the rotation box.
ControlTable mainMenuControls(const MainMenu& menu);
constexpr uint32_t kMainMenuPlayControl = 5;
// The options: the volume slider, the flip box, the rotate key's line and Back.
ControlTable optionsControls(const OptionsScreen& options);
constexpr uint32_t kOptionsSliderControl = 0;
constexpr uint32_t kOptionsBackControl = 3;
// The open game menu's items from the top: colour, hint, main menu, hide, quit; and its tab.
ControlTable gameMenuControls(const GameMenu& menu);
KeyControl gameMenuTab(const GameMenu& menu);
// An open panel's items (its lines that only inform are passed over), from the top.
ControlTable panelControls(const ItemPanel& panel);

// An arrow key as the landscape layout takes it: a flipped screen shows everything turned a half turn.
uint32_t layoutArrow(uint32_t key, bool flipped);

struct KeyboardPlay {
    KeyCursor cursor;
    KeyHighlight mainMenu{kMainMenuPlayControl, false};
    KeyHighlight options;
    KeyHighlight gameMenu;
    KeyHighlight panel;  // on the items of the additions' panel that is open
    bool stylusHeld = false;  // the player's mouse button is down: keys do not navigate meanwhile

    // A key down after the intro. True when the keyboard play took it; the rotate key is never taken
    // on the game screen.
    bool onKey(App& app, uint32_t keyCode, uint32_t keyData);
    // A stylus message from the player: the cursor and the highlights hide, and a group the cursor
    // holds is dropped first where it is.
    void onStylus(App& app, uint32_t code);

    // Around the game screen's frame: before it, a change of the cursor or the highlight has the frame
    // drawn whole; after it, they are drawn over it.
    void beforeGameFrame(App& app);
    void drawGame(App& app);
    void drawMenus(App& app);

private:
    struct Look {
        bool cursor = false;
        int32_t x = 0, y = 0;
        bool holding = false;
        bool highlight = false;
        uint32_t index = 0;
        bool operator==(const Look& o) const {
            return cursor == o.cursor && x == o.x && y == o.y && holding == o.holding && highlight == o.highlight &&
                   index == o.index;
        }
    };
    Look shown;  // what the last game frame showed of them
    const ItemPanel* panelOf = nullptr;  // the panel the panel highlight was last on
    bool redefinedByKey = false;  // the options wait for a new rotate key since a key asked for one

    Look lookNow(const App& app) const;
    bool menuKey(App& app, KeyHighlight& highlight, const ControlTable& controls, uint32_t key, uint32_t data);
    bool optionsKey(App& app, uint32_t key, uint32_t data);
    bool gameKey(App& app, uint32_t key, uint32_t data);
    bool boardKey(App& app, uint32_t key, uint32_t data);
    // The keys of an open panel: Escape is left to its owner, which closes it.
    bool panelKey(App& app, const ItemPanel& open, uint32_t key, uint32_t data);
    // The additions' panel open on the screen shown, or null.
    const ItemPanel* openPanel(const App& app) const;
    // Drops the group the cursor holds, where it is.
    void release(App& app);
    // The highlight of a menu screen just entered by a key shows at once.
    void entered(int32_t screen);
};
