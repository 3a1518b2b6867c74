// The virtual-key code the game knows for a key of the desktop's keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// 0 for a key the game has no code for.
uint32_t virtualKey(SDL_Keycode key);

}  // namespace sdl
