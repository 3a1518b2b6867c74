#pragma once

#include <cstdint>

// The screen the main loop draws and routes input to.
enum ScreenState : int32_t {
    kScreenIntro = 0,
    kScreenMainMenu = 1,
    kScreenOptions = 2,
    kScreenGame = 5,
    kScreenHelp = 6,
};
