// Telling the player that something they would want kept was not written: which thing, and why, in
// one message box. A thing that keeps failing (a full disk under the saves during play) is told once,
// and again only after one of its writes has succeeded.
#pragma once

#include <string>

// `what` names the thing as the player knows it ("Your unfinished puzzle"), `why` the reason ("the disk
// is full"). Shown unless the same thing's last write failed too.
void tellNotKept(const std::string& what, const std::string& why);
// A write of `what` succeeded: its next failure is told again.
void noteKept(const std::string& what);
// A new start of the game: every failure is told again.
void forgetNotKept();
