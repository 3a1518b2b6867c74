// Undo and redo of play. A step is one thing the player did to the board (a drop that moved or turned a
// group, with the join it made, or a sort of the pieces); it keeps the records of the pieces it changed
// as they were before and after, and the whole draw order, so that undo and redo bring the board back
// exactly: positions, turns, groups, neighbour lists, chains and draw order.
//
// A piece's record is the saved game's piece record followed by its place in its group's chain. The
// history belongs to one puzzle and lives for the session; a new or resumed puzzle starts with none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PuzzleBoard;

struct BoardHistory {
    BoardHistory() = default;
    BoardHistory(const BoardHistory&) = delete;
    BoardHistory& operator=(const BoardHistory&) = delete;

    // Forgets every step, for a new puzzle.
    void clear();
    // Notes the board as it is before a step. A second begin replaces the first.
    void begin(const PuzzleBoard& board);
    // Ends the step begun: when any piece's record changed, the step is kept and redo is cleared. A
    // drop that only raised a group in the draw order is not kept (the last step kept ends with that
    // draw order instead); with `orderIsAStep` (a command such as a sort, which the player undoes one by
    // one) a changed draw order alone is a step of its own. False when nothing was kept.
    bool commit(const PuzzleBoard& board, bool orderIsAStep = false);
    // Drops a step begun and not committed.
    void cancel() { pendingOpen = false; }
    bool stepOpen() const { return pendingOpen; }

    // Bring the board back to before the last step / after the last step undone. False, with the board
    // untouched, when there is no such step, a group is held, or the board is not the one recorded.
    bool undo(PuzzleBoard& board);
    bool redo(PuzzleBoard& board);
    bool canUndo() const { return !done.empty(); }
    bool canRedo() const { return !undone.empty(); }
    size_t stepCount() const { return done.size(); }

private:
    struct Step {
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };
    // One record per piece, the draw order and the completion, as noted by begin.
    std::vector<std::vector<uint8_t>> pendingRecords;
    std::vector<uint8_t> pendingOrder;
    bool pendingCompleted = false;
    bool pendingOpen = false;
    uint32_t pieceCount = 0;
    std::vector<Step> done;
    std::vector<Step> undone;

    bool fits(const PuzzleBoard& board) const;
    bool moveStep(PuzzleBoard& board, std::vector<Step>& from, std::vector<Step>& to,
                  std::vector<uint8_t> Step::*side);
};
