// What the screens and the game screen tell the app. A screen handles its own input and reports what it
// wants done beyond itself; the app alone changes the screen, starts a game and quits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ui/settings.h"

// The screen the main loop draws and routes input to.
enum ScreenState : int32_t {
    kScreenIntro = 0,
    kScreenMainMenu = 1,
    kScreenOptions = 2,
    kScreenGame = 5,
    kScreenHelp = 6,
};

// A new puzzle as the main menu's Play asks for it.
struct NewGameSettings {
    std::string picture;  // the catalogue entry's path
    bool isFullPath = false;
    uint8_t styleMask = 0;
    bool rotation = false;
    uint32_t columns = 0;
    uint32_t rows = 0;
};

struct ScreenRequest {
    enum class Kind : uint8_t { None, Show, StartGame, Quit };
    Kind kind = Kind::None;
    int32_t screen = kScreenIntro;  // Show
    NewGameSettings game;           // StartGame
    // The main menu's pictures changed, or a game starts from its choices: the app may keep them.
    bool keepChoices = false;
    // The options screen changed the settings: the app takes these as its own. With volumeSample the
    // volume changed and the app plays the click as a sample of it.
    bool settingsChanged = false;
    bool volumeSample = false;
    Settings settings;

    static ScreenRequest show(int32_t screen) {
        ScreenRequest r;
        r.kind = Kind::Show;
        r.screen = screen;
        return r;
    }
    static ScreenRequest startGame(NewGameSettings settings) {
        ScreenRequest r;
        r.kind = Kind::StartGame;
        r.screen = kScreenGame;
        r.game = std::move(settings);
        return r;
    }
    static ScreenRequest quit() {
        ScreenRequest r;
        r.kind = Kind::Quit;
        return r;
    }
};
