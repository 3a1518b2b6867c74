// How far the puzzle is, as the player sees it on the board: how many groups are left (a loose piece is
// a group of its own) out of how many pieces. A new puzzle has as many groups as pieces; the puzzle is
// finished when one group is left, and only then.
#pragma once

#include <cstdint>
#include <string>

struct PuzzleBoard;

struct BoardProgress {
    uint32_t groups = 0;
    uint32_t pieces = 0;
};

BoardProgress boardProgress(const PuzzleBoard& board);
// "4 groups left of 9 pieces", and "All 9 pieces joined" once one group is left.
std::string progressText(const BoardProgress& progress);
