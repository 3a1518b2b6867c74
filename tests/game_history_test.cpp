// Undo and redo: every step of a played game is taken back and made again, and the board matches its
// dump (positions, turns, groups, neighbour lists, chains, draw order, pixels) at every point.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/board_history.h"
#include "game/play.h"
#include "saved_game_fixtures.h"

namespace {

// Everything that play changes on the board, as text.
std::string dump(const PuzzleBoard& board) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "pieces %u completed %d\n", board.pieceCount, board.completed ? 1 : 0);
    out += line;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = board.pieces[i];
        uint32_t hash = 2166136261u;
        const size_t area = static_cast<size_t>(p.width) * p.height;
        for (size_t k = 0; k < area; ++k) {
            if (p.pixels != nullptr) hash = (hash ^ p.pixels[k]) * 16777619u;
            if (p.mask != nullptr) hash = (hash ^ p.mask[k]) * 16777619u;
        }
        std::snprintf(line, sizeof line,
                      "piece %u leader %d group %u x %.3f y %.3f w %u h %u rot %u shift %d %d centre %.3f %.3f "
                      "next %d image %08x neighbours",
                      i, p.isLeader ? 1 : 0, p.groupId, static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<unsigned>(p.width), static_cast<unsigned>(p.height),
                      static_cast<unsigned>(p.rotation), p.shiftX, p.shiftY, static_cast<double>(p.centreX),
                      static_cast<double>(p.centreY), p.next == nullptr ? -1 : static_cast<int>(p.next->index),
                      hash);
        out += line;
        for (uint32_t k = 0; p.isLeader && k < p.neighbourCount; ++k) {
            std::snprintf(line, sizeof line, " %u:%.3f,%.3f", p.neighbours[k],
                          static_cast<double>(p.neighbourOffsets[k].x), static_cast<double>(p.neighbourOffsets[k].y));
            out += line;
        }
        out += "\n";
    }
    out += "order";
    for (uint32_t i = 0; i < board.pieceCount; ++i) out += " " + std::to_string(board.drawOrder[i]->index);
    return out + "\n";
}

// A point on the leader's group that no group drawn above it covers.
bool visiblePoint(const PuzzleBoard& board, const Piece& leader, int32_t& x, int32_t& y) {
    uint32_t place = 0;
    while (board.drawOrder[place] != &leader) ++place;
    for (const Piece* p = &leader; p != nullptr; p = p->next) {
        for (int32_t r = 0; r < p->height; ++r) {
            for (int32_t c = 0; c < p->width; ++c) {
                if (p->mask[r * p->width + c] == 0) continue;
                x = static_cast<int32_t>(p->x) + c;
                y = static_cast<int32_t>(p->y) + r;
                // Truncation toward zero makes points left of or above the frame unsafe to test.
                if (x < 1 || y < 1 || !hitTest(leader, x, y)) continue;
                bool covered = false;
                for (uint32_t j = place + 1; j < board.pieceCount && !covered; ++j)
                    covered = board.drawOrder[j]->isLeader && hitTest(*board.drawOrder[j], x, y);
                if (!covered) return true;
            }
        }
    }
    return false;
}

// A game played through the board's own stylus and key handling, each gesture one step of the history.
class HistoryTest : public fixtures::SavedGameTest {
protected:
    // Grabs the leader's group, turns it, drags it by (dx, dy) and drops it.
    bool gesture(Piece& leader, int32_t dx, int32_t dy, int32_t turns) {
        int32_t x = 0, y = 0;
        if (!visiblePoint(board, leader, x, y)) return false;
        history.begin(board);
        EXPECT_TRUE(board.grabAt(x, y));
        for (int32_t t = 0; t < turns; ++t) board.turnGrabbed();
        if (dx != 0 || dy != 0) board.dragTo(x + dx, y + dy);
        board.drop();
        const bool stepped = history.commit(board);
        // A raise alone is no step: the board as it is now is where undoing the next step leads.
        if (!stepped && !dumps.empty()) dumps.back() = dump(board);
        return stepped;
    }

    // Turns both groups upright, then drags the first onto its place beside the second.
    bool joinNeighbours(Piece& a) {
        if (a.neighbourCount == 0) return false;
        Piece& b = board.pieces[board.pieces[a.neighbours[0]].groupId];
        bool stepped = false;
        if (b.rotation != 0) stepped = record(gesture(b, 0, 0, 4 - b.rotation));
        if (a.rotation != 0) stepped = record(gesture(a, 0, 0, 4 - a.rotation));
        const int32_t dx = b.shiftX - a.shiftX, dy = b.shiftY - a.shiftY;
        // A move within the dead zone is left to the snap.
        const bool far = dx < -2 || dx > 2 || dy < -2 || dy > 2;
        return record(gesture(a, far ? dx : 0, far ? dy : 0, 0)) || stepped;
    }

    bool record(bool stepped) {
        if (stepped) dumps.push_back(dump(board));
        return stepped;
    }

    // Joins, moves and turns, chosen by a fixed sequence, until the puzzle is done or the steps run out.
    void playSteps(int32_t steps) {
        uint32_t state = 7;
        for (int32_t s = 0; s < steps && !board.completed; ++s) {
            state = state * 1103515245u + 12345u;
            const uint32_t pick = (state >> 8) % board.pieceCount;
            Piece& leader = board.pieces[board.pieces[pick].groupId];
            switch ((state >> 20) % 4) {
                case 0:
                    record(gesture(leader, static_cast<int32_t>((state >> 3) % 41) - 20,
                                   static_cast<int32_t>((state >> 11) % 41) - 20, 0));
                    break;
                case 1:
                    if ((board.flags & kRotationOn) != 0) record(gesture(leader, 5, 0, 1));
                    break;
                default:
                    joinNeighbours(leader);
            }
        }
    }

    // Undoes every step back to the first dump, then redoes them all, comparing at each point.
    void undoAndRedoEverything() {
        for (size_t k = dumps.size() - 1; k-- > 0;) {
            ASSERT_TRUE(history.undo(board)) << "step " << k;
            ASSERT_EQ(dump(board), dumps[k]) << "after undoing to step " << k;
        }
        EXPECT_FALSE(history.undo(board));
        for (size_t k = 1; k < dumps.size(); ++k) {
            ASSERT_TRUE(history.redo(board));
            ASSERT_EQ(dump(board), dumps[k]) << "after redoing step " << k;
        }
        EXPECT_FALSE(history.redo(board));
    }

    PuzzleBoard board;
    BoardHistory history;
    std::vector<std::string> dumps;
};

TEST_F(HistoryTest, EveryStepUndoesAndRedoesToTheSameBoard) {
    struct Case {
        uint8_t style;
        bool rotation;
        uint32_t columns, rows;
    };
    const Case cases[] = {
        {kStyleRectangular, false, 3, 3}, {kStyleClassic, false, 3, 3}, {kStyleCurly, true, 3, 3},
        {kStyleClassic, true, 6, 5},      {kStyleFancy, false, 3, 3},   {kStyleFancy, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " rotation " << c.rotation);
        newGame(board, c.style, c.rotation, c.columns, c.rows);
        history.clear();
        dumps = {dump(board)};
        playSteps(120);
        ASSERT_GT(dumps.size(), 10u);
        undoAndRedoEverything();
        // The saved game of the redone board is the one of the board as played.
        ASSERT_TRUE(board.save());
        const std::vector<uint8_t> played = fixtures::readAll(savePath);
        for (size_t k = 1; k < dumps.size(); ++k) ASSERT_TRUE(history.undo(board));
        for (size_t k = 1; k < dumps.size(); ++k) ASSERT_TRUE(history.redo(board));
        ASSERT_TRUE(board.save());
        EXPECT_EQ(fixtures::readAll(savePath), played);
    }
}

TEST_F(HistoryTest, TheCompletingJoinIsUndoneAndRedone) {
    newGame(board, kStyleRectangular, true, 3, 3);
    dumps = {dump(board)};
    playSteps(400);
    ASSERT_TRUE(board.completed);
    ASSERT_TRUE(history.undo(board));
    EXPECT_FALSE(board.completed);
    EXPECT_EQ(dump(board), dumps[dumps.size() - 2]);
    ASSERT_TRUE(history.redo(board));
    EXPECT_TRUE(board.completed);
    EXPECT_EQ(dump(board), dumps.back());
}

TEST_F(HistoryTest, ANewStepClearsRedoAndARaiseIsNoStep) {
    newGame(board, kStyleCurly, false, 4, 4);
    dumps = {dump(board)};
    playSteps(30);
    ASSERT_GE(history.stepCount(), 3u);
    ASSERT_TRUE(history.undo(board));
    ASSERT_TRUE(history.undo(board));
    EXPECT_TRUE(history.canRedo());

    // A tap only raises the group: not a step, and redo stays.
    Piece& leader = board.pieces[board.drawOrder[0]->groupId];
    const size_t steps = history.stepCount();
    EXPECT_FALSE(gesture(leader, 0, 0, 0));
    EXPECT_EQ(history.stepCount(), steps);
    EXPECT_TRUE(history.canRedo());

    // A move is a step and ends redo.
    EXPECT_TRUE(gesture(leader, 10, 10, 0));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(board));
}

// A command (a sort) that only raised a group is a step of its own: one undo takes back that raise and
// no more, the step before it stays. A command that changed nothing is no step.
TEST_F(HistoryTest, ACommandThatOnlyRaisedAGroupIsAStepOfItsOwn) {
    newGame(board, kStyleCurly, false, 4, 4);
    dumps = {dump(board)};
    playSteps(10);
    ASSERT_GE(history.stepCount(), 1u);
    const std::string beforeCommand = dump(board);
    const size_t steps = history.stepCount();

    history.begin(board);
    EXPECT_FALSE(history.commit(board, true));
    EXPECT_EQ(history.stepCount(), steps);

    // Raise the bottom group to the top, as a spread that found nothing to move but that group might.
    history.begin(board);
    uint32_t bottom = 0;
    while (!board.drawOrder[bottom]->isLeader) ++bottom;
    Piece* raised = board.drawOrder[bottom];
    for (uint32_t j = bottom + 1; j < board.pieceCount; ++j) board.drawOrder[j - 1] = board.drawOrder[j];
    board.drawOrder[board.pieceCount - 1] = raised;
    const std::string afterCommand = dump(board);
    ASSERT_NE(afterCommand, beforeCommand);
    EXPECT_TRUE(history.commit(board, true));
    EXPECT_EQ(history.stepCount(), steps + 1);

    ASSERT_TRUE(history.undo(board));
    EXPECT_EQ(dump(board), beforeCommand);
    ASSERT_TRUE(history.redo(board));
    EXPECT_EQ(dump(board), afterCommand);
}

TEST_F(HistoryTest, NothingIsUndoneWhileAGroupIsHeldOrOnAnotherPuzzle) {
    newGame(board, kStyleRectangular, false, 3, 3);
    dumps = {dump(board)};
    playSteps(10);
    ASSERT_TRUE(history.canUndo());
    Piece& leader = board.pieces[board.drawOrder[board.pieceCount - 1]->groupId];
    int32_t x = 0, y = 0;
    ASSERT_TRUE(visiblePoint(board, leader, x, y));
    ASSERT_TRUE(board.grabAt(x, y));
    const std::string held = dump(board);
    EXPECT_FALSE(history.undo(board));
    EXPECT_EQ(dump(board), held);
    board.drop();

    // A puzzle of another size: the old steps are not applied to it.
    newGame(board, kStyleRectangular, false, 4, 3);
    const std::string fresh = dump(board);
    EXPECT_FALSE(history.undo(board));
    EXPECT_EQ(dump(board), fresh);
}

// A resumed puzzle starts with no steps; what is played on it undoes back to the board as loaded.
TEST_F(HistoryTest, AResumedPuzzleUndoesBackToTheLoadedBoard) {
    for (const bool rotation : {false, true}) {
        for (const uint8_t style : {kStyleClassic, kStyleFancy}) {
            PuzzleBoard first;
            newGame(first, style, rotation, 4, 4);
            play(first);
            ASSERT_TRUE(first.save());
            board.release();
            ASSERT_TRUE(load(board));
            history.clear();
            dumps = {dump(board)};
            playSteps(40);
            ASSERT_GT(dumps.size(), 3u);
            undoAndRedoEverything();
        }
    }
}

}  // namespace
