#include "screens/help_screen.h"

#include "gfx/display.h"

void HelpScreen::draw(Display& display) { fillBackBuffer(display, 0x1111); }

void HelpScreen::onInput(uint32_t, uint32_t, uint32_t) {}
