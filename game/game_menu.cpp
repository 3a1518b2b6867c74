#include "game/game_menu.h"

#include "gfx/display.h"

void GameMenu::draw(Display& display) { fillBackBuffer(display, 0x1111); }

void GameMenu::onInput(uint32_t, uint32_t, uint32_t) {}
