// One copy of the game per user: the first copy holds a lock, writes the name of its display into it and
// listens on a socket beside it; a second copy finds the lock taken, asks the first to raise its window
// when both are on the same display, says on stderr what it found, and ends.
#pragma once

namespace sdl {

enum class Instance {
    Only,          // this process is the only copy and now holds the lock
    Raised,        // another copy runs on this display (or has not named its display yet) and was asked to
                   // raise its window
    OtherDisplay,  // another copy runs on another display: nothing here can show it
};

Instance claimSingleInstance();
// True once for every request to raise the window that arrived since the last call.
bool raiseRequested();
void releaseSingleInstance();

}  // namespace sdl
