// The "outlines" assist: a thin dark edge drawn over a piece's own border pixels (those of its mask
// with a transparent or missing neighbour), so that small pieces of a busy picture stand apart.
#pragma once

#include <cstdint>

struct Display;
struct Piece;

void drawPieceEdge(Display& display, const Piece& piece);
