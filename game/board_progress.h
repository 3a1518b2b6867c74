// How far the puzzle is: the pieces that are joined to at least one other piece, out of all pieces. A
// new puzzle is at 0, the first join makes 2, a finished puzzle has every piece joined.
#pragma once

#include <cstdint>
#include <string>

struct PuzzleBoard;

struct BoardProgress {
    uint32_t joined = 0;
    uint32_t total = 0;
};

BoardProgress boardProgress(const PuzzleBoard& board);
// "37 of 64 joined".
std::string progressText(const BoardProgress& progress);
