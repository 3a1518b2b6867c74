// Masks of built pieces where they meet: the outlines of neighbouring pieces overlap at their knobs.
#pragma once

#include <cstdint>

struct Piece;

// Knobs make neighbouring outlines overlap: over a map of the width x height picture, the lower-numbered
// piece keeps every disputed pixel.
void shareOutOverlaps(Piece* pieces, uint32_t count, uint32_t width, uint32_t height);
