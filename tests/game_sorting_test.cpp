// Sorting the pieces: edges along the screen's border and uncovered, spread pieces shown at least half,
// and for both: every group whole, on the screen and clear of the menu's tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/piece_sorting.h"
#include "saved_game_fixtures.h"

namespace {

struct Offset {
    float dx, dy;
};

// Each piece's place against its leader: a group that moves whole keeps them all.
std::vector<Offset> offsetsInGroups(const PuzzleBoard& board) {
    std::vector<Offset> out;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = board.pieces[i];
        const Piece& leader = board.pieces[p.groupId];
        out.push_back({p.x - leader.x, p.y - leader.y});
    }
    return out;
}

// The piece that shows at each frame pixel (its number + 1; 0 for none), and how many pixels each piece
// has on the frame and shows.
struct Coverage {
    std::vector<uint16_t> owner = std::vector<uint16_t>(240 * 320, 0);
    std::vector<int32_t> total, shown;

    explicit Coverage(const PuzzleBoard& board) : total(board.pieceCount, 0), shown(board.pieceCount, 0) {
        for (uint32_t k = board.pieceCount; k-- > 0;) {
            if (!board.drawOrder[k]->isLeader) continue;
            for (const Piece* p = board.drawOrder[k]; p != nullptr; p = p->next) {
                for (int32_t r = 0; r < p->height; ++r) {
                    for (int32_t c = 0; c < p->width; ++c) {
                        const int32_t x = static_cast<int32_t>(p->x) + c, y = static_cast<int32_t>(p->y) + r;
                        if (p->mask[r * p->width + c] == 0 || x < 0 || y < 0 || x >= 240 || y >= 320) continue;
                        ++total[p->index];
                        if (owner[y * 240 + x] == 0) {
                            owner[y * 240 + x] = static_cast<uint16_t>(p->index + 1);
                            ++shown[p->index];
                        }
                    }
                }
            }
        }
    }
};

class SortingTest : public fixtures::SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        fixtures::writeBmp24(smallPicture, 120, 160, fixtures::positionColour);
    }

    void newSmallGame(uint8_t style, bool rotation, uint32_t columns, uint32_t rows) {
        board.figures = &figures;
        seedRandom(777);
        ASSERT_TRUE(board.newGame(smallPicture, style, rotation, true, columns, rows));
    }

    // Every piece lies whole on the frame, no visible pixel under the tab, and the groups kept their shape.
    void expectOnScreenAndWhole(const std::vector<Offset>& before) {
        const std::vector<Offset> after = offsetsInGroups(board);
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& p = board.pieces[i];
            EXPECT_EQ(after[i].dx, before[i].dx) << "piece " << i;
            EXPECT_EQ(after[i].dy, before[i].dy) << "piece " << i;
            // Pixels are placed at the truncated position.
            const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
            EXPECT_GE(x, 0) << "piece " << i;
            EXPECT_GE(y, 0) << "piece " << i;
            EXPECT_LE(x + p.width, 240) << "piece " << i;
            EXPECT_LE(y + p.height, 320) << "piece " << i;
            bool underTab = false;
            for (int32_t r = 0; r < p.height; ++r)
                for (int32_t c = 0; c < p.width; ++c) underTab = underTab || (p.mask[r * p.width + c] != 0 && x + c < 13 && y + r < 41);
            EXPECT_FALSE(underTab) << "piece " << i;
        }
    }

    // Every group moved to the same place, the way a player might pile them.
    void pileUp() {
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            Piece& p = board.pieces[i];
            if (p.isLeader) p.moveBy(100 - static_cast<int32_t>(p.x), 130 - static_cast<int32_t>(p.y));
        }
    }

    PuzzleBoard board;
    std::string smallPicture = temp.path + "/small.bmp";
};

struct Case {
    uint8_t style;
    bool rotation;
    uint32_t columns, rows;
    bool joined;  // a few groups joined first
};

const Case kCases[] = {
    {kStyleRectangular, false, 3, 3, false}, {kStyleClassic, true, 4, 4, false}, {kStyleCurly, false, 5, 5, true},
    {kStyleCurly, true, 6, 6, false},        {kStyleFancy, false, 3, 3, false},  {kStyleFancy, true, 3, 3, true},
};

TEST_F(SortingTest, EdgePiecesLieUncoveredAlongTheScreensBorder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " " << c.columns << "x" << c.rows);
        newSmallGame(c.style, c.rotation, c.columns, c.rows);
        if (c.joined) play(board);
        pileUp();
        const std::vector<Offset> before = offsetsInGroups(board);
        ASSERT_TRUE(layOutEdges(board));
        expectOnScreenAndWhole(before);
        const Coverage coverage(board);
        uint32_t edges = 0;
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            if (!isEdgePiece(board, board.pieces[i])) continue;
            ++edges;
            EXPECT_EQ(coverage.shown[i], coverage.total[i]) << "edge piece " << i << " is covered";
        }
        EXPECT_GT(edges, 0u);
        // Laid out already: nothing moves.
        EXPECT_FALSE(layOutEdges(board));
    }
}

TEST_F(SortingTest, EdgePiecesAreThoseOfThePicturesBorder) {
    newSmallGame(kStyleClassic, false, 4, 3);
    std::string edges;
    for (uint32_t i = 0; i < board.pieceCount; ++i) edges += isEdgePiece(board, board.pieces[i]) ? 'E' : '.';
    EXPECT_EQ(edges, "EEEEE..EEEEE");
    newSmallGame(kStyleRectangular, false, 3, 4);
    edges.clear();
    for (uint32_t i = 0; i < board.pieceCount; ++i) edges += isEdgePiece(board, board.pieces[i]) ? 'E' : '.';
    EXPECT_EQ(edges, "EEEE.EE.EEEE");
}

TEST_F(SortingTest, SpreadShowsEveryPieceAtLeastHalf) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " " << c.columns << "x" << c.rows);
        newSmallGame(c.style, c.rotation, c.columns, c.rows);
        if (c.joined) play(board);
        pileUp();
        const std::vector<Offset> before = offsetsInGroups(board);
        ASSERT_TRUE(spreadCovered(board));
        expectOnScreenAndWhole(before);
        const Coverage coverage(board);
        for (uint32_t i = 0; i < board.pieceCount; ++i)
            EXPECT_GE(2 * coverage.shown[i], coverage.total[i]) << "piece " << i << " is mostly covered";
        EXPECT_FALSE(spreadCovered(board));
    }
}

TEST_F(SortingTest, NothingMovesWhileAGroupIsHeld) {
    newSmallGame(kStyleClassic, false, 3, 3);
    pileUp();
    Piece& top = *board.drawOrder[board.pieceCount - 1];
    top.isGrabbed = true;
    const std::vector<Offset> before = offsetsInGroups(board);
    const float x = board.pieces[0].x;
    EXPECT_FALSE(layOutEdges(board));
    EXPECT_FALSE(spreadCovered(board));
    EXPECT_EQ(board.pieces[0].x, x);
}

}  // namespace

namespace {

// The "keep pieces in sight" assist: a group dropped over loose pieces leaves them all in sight.
TEST_F(SortingTest, ADroppedGroupLeavesNoLoosePieceCovered) {
    newSmallGame(kStyleClassic, false, 4, 4);
    Piece* pieces = board.pieces.get();
    // A group of two on top of a pile of loose pieces.
    pieces[0].moveBy(pieces[1].shiftX - pieces[0].shiftX, pieces[1].shiftY - pieces[0].shiftY);
    ASSERT_TRUE(pieces[0].join(pieces[1], pieces, board.pieceCount, nullptr));
    for (uint32_t i = 2; i < 6; ++i) pieces[i].moveBy(static_cast<int32_t>(pieces[0].x) + 5 - static_cast<int32_t>(pieces[i].x),
                                                      static_cast<int32_t>(pieces[0].y) + 5 - static_cast<int32_t>(pieces[i].y));
    std::rotate(board.drawOrder.get(), board.drawOrder.get() + 1, board.drawOrder.get() + board.pieceCount);
    ASSERT_EQ(board.drawOrder[board.pieceCount - 1], &pieces[0]);
    const float groupX = pieces[0].x, groupY = pieces[0].y;
    const std::vector<Offset> before = offsetsInGroups(board);

    ASSERT_TRUE(uncoverLoosePieces(board, pieces[0]));
    const std::vector<Offset> after = offsetsInGroups(board);
    EXPECT_EQ(after[1].dx, before[1].dx);
    EXPECT_EQ(after[1].dy, before[1].dy);
    // The scatter leaves some knobs beyond the screen's edge; the pieces moved end on it.
    for (uint32_t i = 2; i < 6; ++i) {
        const int32_t x = static_cast<int32_t>(pieces[i].x), y = static_cast<int32_t>(pieces[i].y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + pieces[i].width <= 240 && y + pieces[i].height <= 320) << "piece " << i;
        EXPECT_FALSE(x < 13 && y < 41) << "piece " << i;
    }
    EXPECT_EQ(pieces[0].x, groupX);  // the dropped group stays where it was dropped
    EXPECT_EQ(pieces[0].y, groupY);
    const Coverage coverage(board);
    for (uint32_t i = 2; i < board.pieceCount; ++i)
        EXPECT_EQ(coverage.shown[i], coverage.total[i]) << "piece " << i << " is covered";
    EXPECT_FALSE(uncoverLoosePieces(board, pieces[0]));
}

}  // namespace
