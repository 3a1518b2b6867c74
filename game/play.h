// Play on the board's groups: where the stylus hits one, and how a dropped group snaps against a
// neighbour. The board's grab, drag, drop and turn are its own operations.
#pragma once

#include <cstdint>

struct Piece;

// True when the frame point lies on a visible pixel of any piece of the leader's group.
bool hitTest(const Piece& leader, int32_t x, int32_t y);
// Moves the leader's group into its place against the other group when it lies within 3 pixels of it
// across and down and both are turned the same way; entry k is the other group in the leader's list.
bool snapTo(Piece& leader, const Piece& other, uint32_t k);
