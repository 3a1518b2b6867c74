// Joining groups: what a group knows of a neighbouring group is where that group lies when both are in
// their places, as seen in the group's own orientation.
#pragma once

#include <cstdint>

#include "pieces/piece.h"

// An offset from group g to a neighbour N, as N keeps it in its own list: the negated offset turned into
// N's orientation by (N's rotation - g's rotation) quarter turns of (x, y) -> (y, -x).
NeighbourOffset offsetSeenFrom(const NeighbourOffset& off, uint8_t gRotation, uint8_t nRotation);
