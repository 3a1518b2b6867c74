#include "game/board_progress.h"

#include "game/puzzle_board.h"

BoardProgress boardProgress(const PuzzleBoard& board) {
    BoardProgress progress;
    if (board.pieces == nullptr) return progress;
    progress.pieces = board.pieceCount;
    for (uint32_t i = 0; i < board.pieceCount; ++i)
        if (board.pieces[i].isLeader) ++progress.groups;
    return progress;
}

std::string progressText(const BoardProgress& progress) {
    // A puzzle has two pieces or more, and one group left only when it is finished.
    const std::string pieces = std::to_string(progress.pieces) + " pieces";
    if (progress.groups == 1) return "All " + pieces + " joined";
    return std::to_string(progress.groups) + " groups left of " + pieces;
}
