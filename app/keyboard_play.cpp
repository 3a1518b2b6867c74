// The keyboard's play: which key does what on each screen, and the cursor and highlight drawn over them.
#include "app/keyboard.h"

#include "app/app.h"
#include "gfx/display.h"
#include "platform/os.h"
#include "platform/screen_geometry.h"

namespace {

constexpr int32_t kSliderKeyStep = 2;  // the pixels a held slider arrow moves the ball each frame

bool isArrow(uint32_t key) { return key >= os::kKeyLeft && key <= os::kKeyDown; }
bool isActivation(uint32_t key) { return key == os::kKeyAction || key == os::kKeySpace; }

// A landscape rectangle as the frame rectangle that presents it.
os::FrameRect frameRectOf(int32_t X, int32_t Y, int32_t width, int32_t height) {
    return os::FrameRect{Y, kFrameHeight - X - width, Y + height, kFrameHeight - X};
}

}  // namespace

bool KeyboardPlay::onKey(App& app, uint32_t keyCode, uint32_t keyData) {
    if (stylusHeld || (keyData & os::kKeyControlBit) != 0) return false;
    // The rotate key keeps its meaning on the game screen whatever it is, even with a panel open; only
    // on the open game menu and the finished puzzle's card, where nothing turns, Return or Space works
    // the highlighted item as it does on every other menu.
    const ItemPanel* open = openPanel(app);
    const bool nothingTurns = (app.gameMenu.isOpen && open == nullptr) || open == &app.extras.card;
    if (app.screenState == kScreenGame && keyCode == app.settings.rotateKey &&
        !(nothingTurns && isActivation(keyCode)))
        return false;
    if (open != nullptr) return panelKey(app, *open, keyCode, keyData);
    switch (app.screenState) {
        case kScreenMainMenu:
            if (app.extras.codeEntry.isOpen) return false;
            return menuKey(app, mainMenu, mainMenuControls(app.mainMenu), keyCode, keyData);
        case kScreenOptions: return optionsKey(app, keyCode, keyData);
        case kScreenGame: return gameKey(app, keyCode, keyData);
        default: return false;
    }
}

bool KeyboardPlay::menuKey(App& app, KeyHighlight& highlight, const ControlTable& controls, uint32_t key,
                           uint32_t data) {
    if (isArrow(key)) {
        highlight.arrow(controls.items, controls.count, layoutArrow(key, app.display.flipped));
        return true;
    }
    if (key == os::kKeyTab) {
        highlight.tab(controls.count, (data & os::kKeyShiftBit) != 0);
        return true;
    }
    if (!isActivation(key)) return false;
    if ((data & os::kKeyRepeatBit) != 0 || highlight.index >= controls.count) return true;
    if (!highlight.visible) {
        highlight.showAt(highlight.index);
        return true;
    }
    const int32_t before = app.screenState;
    const KeyControl& control = controls.items[highlight.index];
    app.tapAt(control.tapX, control.tapY);
    if (app.screenState != before) entered(app.screenState);
    return true;
}

void KeyboardPlay::entered(int32_t screen) {
    if (screen == kScreenMainMenu) mainMenu.visible = true;
    else if (screen == kScreenOptions) options.showAt(kOptionsSliderControl);
}

bool KeyboardPlay::optionsKey(App& app, uint32_t key, uint32_t data) {
    OptionsScreen& screen = app.options;
    if (screen.waitingForKey) {
        // The key that asked for a new rotate key, still held, is not taken for it.
        if (redefinedByKey && (data & os::kKeyRepeatBit) != 0) return true;
        redefinedByKey = false;
        return false;
    }
    const ControlTable controls = optionsControls(screen);
    if (key == os::kKeyEscape) {
        if ((data & os::kKeyRepeatBit) != 0) return true;
        const KeyControl& back = controls.items[kOptionsBackControl];
        app.tapAt(back.tapX, back.tapY);
        entered(app.screenState);
        return true;
    }
    const uint32_t arrow = layoutArrow(key, app.display.flipped);
    if ((arrow == os::kKeyLeft || arrow == os::kKeyRight) && options.visible &&
        options.index == kOptionsSliderControl) {
        // The ball moves as a held arrow of the slider moves it in a frame.
        if (screen.slider.hasLength()) {
            screen.slider.moveBall(arrow == os::kKeyRight ? kSliderKeyStep : -kSliderKeyStep);
            screen.askVolume(true);
            app.apply(screen.request);
        }
        return true;
    }
    const bool taken = menuKey(app, options, controls, key, data);
    redefinedByKey = screen.waitingForKey;
    return taken;
}

bool KeyboardPlay::gameKey(App& app, uint32_t key, uint32_t data) {
    GameMenu& menu = app.gameMenu;
    if (cursor.holding && menu.board.grabbedGroup() == nullptr) cursor.holding = false;
    if (!menu.isOpen) return boardKey(app, key, data);
    if (key == os::kKeyEscape) {
        if ((data & os::kKeyRepeatBit) == 0) {
            const KeyControl tab = gameMenuTab(menu);
            app.tapAt(tab.tapX, tab.tapY);
        }
        return true;
    }
    return menuKey(app, gameMenu, gameMenuControls(menu), key, data);
}

bool KeyboardPlay::boardKey(App& app, uint32_t key, uint32_t data) {
    const bool repeat = (data & os::kKeyRepeatBit) != 0;
    const bool taken = key == os::kKeyEscape || isArrow(key) || key == os::kKeyTab || isActivation(key);
    if (!taken) return false;
    // Moving the cursor is play: the clock does not take it for a pause.
    app.extras.clock.touch(os::tickCount());
    if (key == os::kKeyEscape) {
        if (repeat) return true;
        release(app);
        const KeyControl tab = gameMenuTab(app.gameMenu);
        app.tapAt(tab.tapX, tab.tapY);
        if (app.gameMenu.isOpen) gameMenu.showAt(0);
        return true;
    }
    if (isArrow(key)) {
        if (!cursor.visible) {
            cursor.visible = true;
            return true;
        }
        const uint32_t arrow = layoutArrow(key, app.display.flipped);
        if (cursor.move(arrow, cursor.stepFor(arrow, repeat)) && cursor.holding)
            app.stylusAt(os::kMsgStylusMove, cursor.x, cursor.y);
        return true;
    }
    if (key == os::kKeyTab) {
        if (!cursor.holding) cursor.jumpToLoosePiece(app.gameMenu.board, (data & os::kKeyShiftBit) != 0);
        cursor.visible = true;
        return true;
    }
    if (repeat) return true;
    if (!cursor.visible) {
        cursor.visible = true;
        return true;
    }
    if (cursor.holding) {
        release(app);
        return true;
    }
    // The cursor takes what a stylus put down here would; put down where nothing is taken, it is lifted
    // at once, as a tap.
    app.stylusAt(os::kMsgStylusDown, cursor.x, cursor.y);
    cursor.holding = app.screenState == kScreenGame && app.gameMenu.board.grabbedGroup() != nullptr;
    if (!cursor.holding) app.stylusAt(os::kMsgStylusUp, cursor.x, cursor.y);
    return true;
}

const ItemPanel* KeyboardPlay::openPanel(const App& app) const {
    const GameExtras& extras = app.extras;
    if (app.screenState == kScreenMainMenu && extras.dealPanel.isOpen && !extras.codeEntry.isOpen)
        return &extras.dealPanel;
    if (app.screenState == kScreenOptions && extras.assistsPanel.isOpen && !app.options.waitingForKey)
        return &extras.assistsPanel;
    if (app.screenState == kScreenGame && extras.extrasPanel.isOpen) return &extras.extrasPanel;
    // The card is a menu once it has a row to choose (Play again, New deal, Share the deal).
    if (app.screenState == kScreenGame && extras.card.isOpen && panelControls(extras.card).count > 0)
        return &extras.card;
    return nullptr;
}

bool KeyboardPlay::panelKey(App& app, const ItemPanel& open, uint32_t key, uint32_t data) {
    if (key == os::kKeyEscape) return false;
    if (panelOf != &open) {
        panelOf = &open;
        panel.index = 0;
    }
    // Toggling an item opens the panel again with its new lines: the highlight stays on its row.
    const ControlTable controls = panelControls(open);
    if (panel.index >= controls.count) panel.index = 0;
    return menuKey(app, panel, controls, key, data);
}

void KeyboardPlay::release(App& app) {
    if (!cursor.holding) return;
    cursor.holding = false;
    app.stylusAt(os::kMsgStylusUp, cursor.x, cursor.y);
}

void KeyboardPlay::onStylus(App& app, uint32_t code) {
    if (code == os::kMsgStylusDown) {
        release(app);
        stylusHeld = true;
    } else if (code == os::kMsgStylusUp) {
        stylusHeld = false;
    }
    cursor.visible = false;
    mainMenu.hide();
    options.hide();
    gameMenu.hide();
    panel.hide();
}

KeyboardPlay::Look KeyboardPlay::lookNow(const App& app) const {
    Look look;
    const bool menuOpen = app.gameMenu.isOpen;
    look.cursor = cursor.visible && !menuOpen;
    if (look.cursor) {
        look.x = cursor.x;
        look.y = cursor.y;
        look.holding = cursor.holding;
    }
    look.highlight = gameMenu.visible && menuOpen;
    if (look.highlight) look.index = gameMenu.index;
    return look;
}

void KeyboardPlay::beforeGameFrame(App& app) {
    cursor.newFrame();
    const Look now = lookNow(app);
    // What showed of them in the last frame is drawn over only when the frame is drawn whole.
    if (!(now == shown)) app.gameMenu.drawn.forget();
    shown = now;
}

void KeyboardPlay::drawGame(App& app) {
    Display& display = app.display;
    // An open panel has the frame drawn whole.
    if (openPanel(app) != nullptr) drawMenus(app);
    if (shown.cursor) {
        cursor.draw(display);
        const os::FrameRect box = cursor.landscapeBox();
        display.changed.add(frameRectOf(box.left, box.top, box.right - box.left, box.bottom - box.top),
                            display.width, display.height);
    }
    if (shown.highlight) {
        const ControlTable controls = gameMenuControls(app.gameMenu);
        if (shown.index >= controls.count) return;
        drawHighlight(display, controls.items[shown.index]);
        int32_t X, Y, w, h;
        highlightBounds(controls.items[shown.index], X, Y, w, h);
        display.changed.add(frameRectOf(X, Y, w, h), display.width, display.height);
    }
}

void KeyboardPlay::drawMenus(App& app) {
    if (app.extras.codeEntry.isOpen) return;
    if (const ItemPanel* open = openPanel(app)) {
        const ControlTable controls = panelControls(*open);
        if (panel.visible && panelOf == open && panel.index < controls.count)
            drawHighlight(app.display, controls.items[panel.index]);
        return;
    }
    if (app.screenState == kScreenMainMenu && mainMenu.visible) {
        const ControlTable controls = mainMenuControls(app.mainMenu);
        if (mainMenu.index < controls.count) drawHighlight(app.display, controls.items[mainMenu.index]);
    } else if (app.screenState == kScreenOptions && options.visible && !app.options.waitingForKey) {
        const ControlTable controls = optionsControls(app.options);
        if (options.index < controls.count) drawHighlight(app.display, controls.items[options.index]);
    }
}
