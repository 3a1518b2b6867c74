// A virtual gamepad for the whole-program tests, unused unless TAVORINEX_TEST_PAD names a file. The game
// then reads the lines appended to that file as it runs, one command a line, and works SDL's virtual
// joystick by them, so that the pad's events go through SDL as a real pad's do:
//   attach controller | attach joystick   plugs in a game controller (buttons and axes numbered as SDL's
//                                         SDL_GameControllerButton and SDL_GameControllerAxis) or a plain
//                                         joystick (two axes, four buttons, one hat)
//   detach                                unplugs it
//   button N 0|1, axis N VALUE, hat BITS  moves one of its controls
// A line it cannot read is named on stderr and skipped.
#pragma once

namespace sdl {

// Carries out the lines added to the file since the last call.
void driveTestPad();

}  // namespace sdl
