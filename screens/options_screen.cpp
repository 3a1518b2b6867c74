#include "screens/options_screen.h"

#include "gfx/display.h"

void OptionsScreen::draw(Display& display) { fillBackBuffer(display, 0x1111); }

void OptionsScreen::onInput(uint32_t, uint32_t, uint32_t) {}
