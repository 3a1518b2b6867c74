// The ways the desktop ends the game without the player: the signals of a logout, a shutdown or a
// terminal, and the loss of the X display. Each keeps the unfinished puzzle as the close button does.
#pragma once

namespace sdl {

// SIGTERM, SIGHUP and SIGINT are caught and noted; takeEndingSignal hands each on once. A signal that
// was ignored when the game started (nohup, a background job) stays ignored.
void catchEndingSignals();
// True once after one or more ending signals arrived.
bool takeEndingSignal();
// True while an ending signal waits to be taken.
bool endingSignalPending();

// Registers what the game saves when the display is lost; null clears it.
void setDisplayLostSave(void (*save)(void* context), void* context);
// Once SDL runs on X: a lost connection to the X server saves through the registered call and ends the
// process at once with code 1, without another call to X or SDL (both are unusable by then).
void watchDisplayConnection();

}  // namespace sdl
