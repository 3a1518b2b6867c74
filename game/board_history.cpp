/*
 * Records play as steps and replays them. begin snapshots every piece's record, the draw order and
 * the completion; commit compares the board with that snapshot and keeps, for the pieces whose
 * bytes differ, their records before and after, each side led by the completion byte and the whole
 * draw order. undo and redo both go through moveStep, which parses one side into a SideOfStep,
 * checks it against the piece count, and only then applies it and moves the step from one stack to
 * the other. The piece count noted by begin ties the history to one puzzle, and a board with
 * another count clears it.
 */
#include "game/board_history.h"

#include <algorithm>
#include <memory>
#include <new>

#include "game/puzzle_board.h"
#include "platform/byte_buffer.h"

namespace {

// Stands for "no next piece" in a record's chain field; read accepts it besides any number below
// the piece count.
constexpr uint16_t kEndOfChain = 0xFFFF;

// commit finds changed pieces by comparing these byte strings, so a field that writeTo leaves out
// never makes a step and is never restored.
std::vector<uint8_t> pieceRecord(const PuzzleBoard& board, uint32_t i) {
    const Piece& piece = board.pieces[i];
    ByteWriter out;
    piece.writeTo(out, false);
    out.put16(piece.next == nullptr ? kEndOfChain : static_cast<uint16_t>(piece.next->index));
    return std::move(out.bytes);
}

void putOrder(ByteWriter& out, const PuzzleBoard& board) {
    // One byte per slot, in the order the pieces are drawn, each the index of the piece drawn
    // there; read gets them back with get8.
    for (uint32_t i = 0; i < board.pieceCount; ++i) out.put8(static_cast<uint8_t>(board.drawOrder[i]->index));
}

// One side of a step: the completion, the draw order, then the changed pieces' numbers and records.
struct SideOfStep {
    bool completed = false;
    std::vector<uint32_t> order;
    std::vector<uint32_t> changed;
    std::unique_ptr<Piece[]> records;
    std::vector<uint16_t> next;

    // Parses one side as commit builds it: the completion byte, pieceCount order bytes, a 16-bit
    // count, then for each changed piece its number, its record and its successor. Every index is
    // checked against pieceCount and the bytes must be used up exactly; applyTo runs only after a
    // full read succeeds, so a bad side leaves the board untouched.
    bool read(const std::vector<uint8_t>& bytes, uint32_t pieceCount) {
        ByteReader in(bytes.data(), bytes.size());
        completed = in.get8() != 0;
        order.resize(pieceCount);
        for (uint32_t& n : order) n = in.get8();
        const uint32_t count = in.get16();
        // A step cannot change more pieces than the board has; this is checked before anything is
        // allocated with count.
        if (!in.ok || count > pieceCount) return false;
        changed.resize(count);
        next.resize(count);
        // At least one element, so a side with no changed pieces still gets an array; nothrow
        // turns a failed allocation into a failed read.
        records.reset(new (std::nothrow) Piece[count == 0 ? 1 : count]);
        if (records == nullptr) return false;
        for (uint32_t k = 0; k < count; ++k) {
            changed[k] = in.get16();
            if (changed[k] >= pieceCount || !records[k].readFrom(in, false, pieceCount)) return false;
            next[k] = in.get16();
            if (next[k] != kEndOfChain && next[k] >= pieceCount) return false;
        }
        for (const uint32_t n : order)
            if (n >= pieceCount) return false;
        return in.ok && in.left() == 0;
    }

    void applyTo(PuzzleBoard& board) {
        for (size_t k = 0; k < changed.size(); ++k) {
            Piece& piece = board.pieces[changed[k]];
            Piece& saved = records[k];
            // The pixels and mask are turned to the recorded turn; the rest comes from the record.
            while (piece.rotation != saved.rotation) {
                // The image is turned one quarter at a time, so a piece at turn 3 that must come
                // back to turn 1 takes two turns: 3 to 0, then 0 to 1.
                piece.turnImageQuarter();
                piece.rotation = static_cast<uint8_t>((piece.rotation + 1) % 4);
            }
            piece.takeSavedState(saved);
            // Chains link pieces by pointer, so the stored index is turned back into an address in
            // this board's array.
            piece.next = next[k] == kEndOfChain ? nullptr : &board.pieces[next[k]];
        }
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            board.drawOrder[i] = &board.pieces[order[i]];
            // No piece stays held after a jump in history; moveStep refuses to start while any
            // piece is held.
            board.pieces[i].isGrabbed = false;
        }
        board.completed = completed;
    }
};

}  // namespace

// pieceCount goes back to zero too, so the next begin adopts the count of the board it is given.
void BoardHistory::clear() {
    done.clear();
    undone.clear();
    pendingRecords.clear();
    pendingOrder.clear();
    pendingOpen = false;
    pieceCount = 0;
}

bool BoardHistory::fits(const PuzzleBoard& board) const {
    return board.active && board.pieces != nullptr && board.drawOrder != nullptr && board.pieceCount == pieceCount;
}

void BoardHistory::begin(const PuzzleBoard& board) {
    pendingOpen = false;
    // No step stays open for a board without pieces or draw order, so the commit that follows
    // returns false.
    if (!board.active || board.pieces == nullptr || board.drawOrder == nullptr) return;
    if (board.pieceCount != pieceCount) {
        // Another puzzle: its steps cannot apply to this one.
        clear();
        pieceCount = board.pieceCount;
    }
    pendingRecords.resize(board.pieceCount);
    for (uint32_t i = 0; i < board.pieceCount; ++i) pendingRecords[i] = pieceRecord(board, i);
    ByteWriter order;
    putOrder(order, board);
    pendingOrder = std::move(order.bytes);
    pendingCompleted = board.completed;
    pendingOpen = true;
}

// Compares the snapshot with the board as it is now: changed pieces are counted by comparing their
// record bytes, and the order is compared after skipping the completion byte at the front of
// after.
bool BoardHistory::commit(const PuzzleBoard& board, bool orderIsAStep) {
    if (!pendingOpen || !fits(board)) return false;
    pendingOpen = false;
    ByteWriter before, after;
    before.put8(pendingCompleted ? 1 : 0);
    before.bytes.insert(before.bytes.end(), pendingOrder.begin(), pendingOrder.end());
    after.put8(board.completed ? 1 : 0);
    putOrder(after, board);
    std::vector<std::vector<uint8_t>> now(board.pieceCount);
    uint16_t changed = 0;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        now[i] = pieceRecord(board, i);
        if (now[i] != pendingRecords[i]) ++changed;
    }
    const bool orderChanged = !std::equal(pendingOrder.begin(), pendingOrder.end(), after.bytes.begin() + 1,
                                          after.bytes.end());
    if (changed == 0 && (!orderIsAStep || !orderChanged)) {
        // A group only raised is no step, but the step before it ends with the new draw order, so that
        // undoing the next step and redoing this one agree.
        if (!done.empty()) {
            std::vector<uint8_t>& last = done.back().after;
            // Byte 0, the completion, keeps its value; only the order behind it is overwritten,
            // and it has the same length because the piece count has not changed.
            std::copy(after.bytes.begin() + 1, after.bytes.end(), last.begin() + 1);
        }
        return false;
    }
    // The same count leads the changed pieces on both sides, so either side can be read alone.
    before.put16(changed);
    after.put16(changed);
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        if (now[i] == pendingRecords[i]) continue;
        before.put16(static_cast<uint16_t>(i));
        before.bytes.insert(before.bytes.end(), pendingRecords[i].begin(), pendingRecords[i].end());
        after.put16(static_cast<uint16_t>(i));
        after.bytes.insert(after.bytes.end(), now[i].begin(), now[i].end());
    }
    done.push_back(Step{std::move(before.bytes), std::move(after.bytes)});
    // A new step leaves the undone steps with nothing to follow, so redo is emptied.
    undone.clear();
    return true;
}

bool BoardHistory::undo(PuzzleBoard& board) { return moveStep(board, done, undone, &Step::before); }

bool BoardHistory::redo(PuzzleBoard& board) { return moveStep(board, undone, done, &Step::after); }

// Applies one side of the last step of `from` to the board, then hands the step to `to`.
bool BoardHistory::moveStep(PuzzleBoard& board, std::vector<Step>& from, std::vector<Step>& to,
                            std::vector<uint8_t> Step::*side) {
    // These checks come before the step is read or popped, so a held group or an unreadable side
    // leaves both stacks and the board as they were.
    if (from.empty() || !fits(board)) return false;
    for (uint32_t i = 0; i < pieceCount; ++i)
        if (board.pieces[i].isGrabbed) return false;
    SideOfStep state;
    if (!state.read(from.back().*side, pieceCount)) return false;
    state.applyTo(board);
    // A step begun before the jump described a board that no longer exists, so it is dropped.
    pendingOpen = false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}
