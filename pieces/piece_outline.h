// The outline a piece is built from: the points a cut pattern gives each piece, straight edges or
// cubic curves.
#pragma once

#include <cstdint>

// A point of an outline, in pixels of the cutting area (0, 0 at its top-left corner).
struct OutlinePoint {
    int16_t x;
    int16_t y;
};

// A 37-point outline is twelve cubic curves, three per edge: segment s runs through points 3s to 3s + 3.
// Points 0, 9, 18, 27 and 36 are the corners: top-left, top-right, bottom-right, bottom-left and
// top-left again.
constexpr int32_t kRectPointsPerPiece = 4;
constexpr int32_t kCurvedPointsPerPiece = 37;
