// With TAVORINEX_STATE_LOG set, the game says on stderr which screen it shows, in the replay tool's words
// ("state N"), once the first frame of that screen is on the window: tests that drive the window wait
// for it. os::noteScreenState keeps what the main loop tells.
#pragma once

namespace sdl {

// Called after each frame has gone to the window.
void logShownScreen();
// Writes a line of the log (the gamepads' words), when the log is kept.
void logStateLine(const char* line);

}  // namespace sdl
