#include "screens/main_menu.h"

#include "gfx/display.h"

void MainMenu::draw(Display& display) { fillBackBuffer(display, 0x1111); }

int32_t MainMenu::onTap(uint32_t, uint32_t, uint32_t) { return -1; }
