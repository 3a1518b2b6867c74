// The gamepads, plugged in before the start or while the game runs: SDL's game controllers, and plain
// joysticks that SDL has no layout for. Their controls reach the window's queue as key messages
// (platform/pad_keys.h). With TAVORINEX_STATE_LOG set, each pad that comes or goes and each key it
// sends is told on stderr ("pad added NAME", "pad removed", "pad key CODE [repeat] [shift]").
#pragma once

#include <SDL.h>

namespace sdl {

// Starts SDL's game controller support; the game plays on without pads when it cannot.
void openGamepads();
// Takes a pad's event into the window's queue; false for any other event.
bool translatePadEvent(const SDL_Event& e);
// Sends the repeat of a held direction when it is due; called whenever the game looks for messages.
void repeatPadKeys();
// The window lost the focus: SDL tells nothing of the pads until it is back, so what they held is let go.
void releasePadKeys();

}  // namespace sdl
