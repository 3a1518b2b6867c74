// The saved game's record of the cut pattern, as the file holds it. The piece's record and the pattern's
// own are written and read by Piece and CutPattern.
#pragma once

#include <cstdint>
#include <vector>

#include "pieces/piece_outline.h"

struct ByteReader;

// The cut section of a saved puzzle, read before any of it is used.
struct SavedCut {
    uint32_t columns = 0;
    uint32_t rows = 0;
    int32_t pointsPerPiece = 0;
    std::vector<OutlinePoint> points;

    // pieceCount x P points after the three fields; false unless P is 4 or 37 and every point is there.
    bool readFrom(ByteReader& in, uint32_t pieceCount);
};
