// The bar of buttons the window shows beside the picture when it has room (maximized, full screen): the
// same buttons as the browser's bar beside its board, each sending the key message of the game's own
// control for it.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/window_layout.h"

namespace sdl {

struct WindowBar {
    WindowLayout layout;
    std::vector<SDL_Texture*> icons;  // one a button, white on clear, at iconSide
    int iconSide = 0;
    int width = 0, height = 0;  // the window size the layout was made for
    int pressed = -1;           // the button the left mouse button went down on
    int hovered = -1;

    // Lays the window out again when its size changed; the icons follow the buttons' size.
    void fit(SDL_Renderer* renderer, int windowWidth, int windowHeight);
    void draw(SDL_Renderer* renderer) const;
    // The button at a window point, or -1.
    int buttonAt(int x, int y) const;
    void destroyIcons();
};

}  // namespace sdl
