// One copy of the game per user: the first copy holds a lock and listens on a socket beside it; a
// second copy finds the lock taken, asks the first to raise its window and ends.
#pragma once

namespace sdl {

// True when this process is the only copy (it now holds the lock); false when another copy runs and has
// been asked to raise its window.
bool claimSingleInstance();
// True once for every request to raise the window that arrived since the last call.
bool raiseRequested();
void releaseSingleInstance();

}  // namespace sdl
