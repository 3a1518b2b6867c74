#include "game/board_progress.h"

#include "game/puzzle_board.h"

BoardProgress boardProgress(const PuzzleBoard& board) {
    BoardProgress progress;
    if (board.pieces == nullptr) return progress;
    progress.total = board.pieceCount;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = board.pieces[i];
        // A leader with a chain, and every piece that is not a leader, belongs to a group of two or more.
        if (!p.isLeader || p.next != nullptr) ++progress.joined;
    }
    return progress;
}

std::string progressText(const BoardProgress& progress) {
    return std::to_string(progress.joined) + " of " + std::to_string(progress.total) + " joined";
}
