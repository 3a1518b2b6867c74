// Play on the board: grabbing the top-most group through transparent corners, the drag dead zone,
// snapping within 3 pixels (unturned by shifts, turned by centre offsets), one join per drop, the
// completion, a group dropped under the menu's tab, and turning the held group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/play.h"
#include "game/puzzle_board.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/sound_effect.h"
#include "game_test_fixtures.h"

namespace {

size_t countLog(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset({});
        folder = temp.path;
        fixtures::writeGameSounds(folder);
        setAssetFolder(folder);
        loadAllSounds(sounds);
        board.glueSound = &sounds[kSoundGlue];
        board.completeSound = &sounds[kSoundComplete];
    }

    // count pieces of size w x h in a row, each its own group at (x0 + i * w, y0), fully opaque, with
    // the grid neighbours of a count x 1 row and their expected offsets.
    void makeRow(uint32_t count, uint16_t w, uint16_t h, float x0 = 50.0f, float y0 = 60.0f) {
        board.pieceCount = count;
        ASSERT_TRUE(board.allocatePieces());
        for (uint32_t i = 0; i < count; ++i) {
            Piece& p = board.pieces[i];
            p.x = x0 + static_cast<float>(i * w);
            p.y = y0;
            p.width = w;
            p.height = h;
            p.baseWidth = static_cast<int16_t>(w);
            p.baseHeight = static_cast<int16_t>(h);
            p.mask = std::make_unique<uint8_t[]>(w * h);
            std::fill(p.mask.get(), p.mask.get() + w * h, uint8_t{255});
            p.pixels = std::make_unique<uint16_t[]>(w * h);
            p.centreX = p.x + static_cast<float>(w) * 0.5f;
            p.centreY = p.y + static_cast<float>(h) * 0.5f;
            p.setGridNeighbours(i, count, 1);
        }
        for (uint32_t i = 0; i < count; ++i) board.computeNeighbourOffsets(i);
        board.active = true;
    }

    fixtures::TempFolder temp;
    std::string folder;
    SoundEffect sounds[kSoundCount];
    PuzzleBoard board;
};

TEST_F(PlayTest, GrabTakesTheTopMostVisiblePixel) {
    makeRow(2, 10, 10);
    Piece& lower = board.pieces[0];
    Piece& upper = board.pieces[1];
    upper.moveBy(-5, 5);  // upper covers (55..64, 65..74); lower (50..59, 60..69)
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) upper.mask[r * 10 + c] = 0;  // a transparent corner at (55..57, 65..67)
    struct Case {
        int32_t x, y;
        bool grabbed;
        uint32_t top;  // piece on top of the draw order afterwards
    };
    const Case cases[] = {
        {58, 68, true, 1},   // a visible pixel of the upper piece
        {56, 66, true, 0},   // its transparent corner: the lower piece below
        {64, 74, true, 1},   // the upper piece's last pixel
        {65, 74, false, 1},  // beside it
        {40, 40, false, 1},  // beside everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        board.drawOrder[0] = &lower;
        board.drawOrder[1] = &upper;
        lower.isGrabbed = upper.isGrabbed = false;
        EXPECT_EQ(board.grabAt(c.x, c.y), c.grabbed);
        EXPECT_EQ(board.drawOrder[1]->index, c.top);
        if (c.grabbed) {
            EXPECT_TRUE(board.drawOrder[1]->isGrabbed);
            EXPECT_EQ(board.dragX, c.x);
            EXPECT_EQ(board.dragY, c.y);
        }
    }
}

TEST_F(PlayTest, NonLeadersAreNeverHit) {
    makeRow(2, 10, 10);
    board.pieces[0].join(board.pieces[1], board.pieces.get(), 2, nullptr);
    EXPECT_TRUE(hitTest(board.pieces[0], 65, 65));  // through the chain
    EXPECT_FALSE(hitTest(board.pieces[1], 65, 65));
    EXPECT_TRUE(board.grabAt(65, 65));
    EXPECT_TRUE(board.pieces[0].isGrabbed);
}

// The group follows once the stylus is 3 pixels away from the last applied point, by the whole way.
TEST_F(PlayTest, DragHasADeadZoneFromTheLastAppliedPoint) {
    makeRow(1, 20, 20);
    ASSERT_TRUE(board.grabAt(60, 70));
    struct Step {
        int32_t x, y;
        bool moved;
        float pieceX, pieceY;
    };
    const Step steps[] = {
        {61, 70, false, 50, 60}, {62, 72, false, 50, 60}, {58, 68, false, 50, 60},
        {63, 70, true, 53, 60},  {65, 71, false, 53, 60}, {66, 68, true, 56, 58},
        {66, 65, true, 56, 55},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_EQ(board.dragTo(s.x, s.y), s.moved);
        EXPECT_EQ(board.pieces[0].x, s.pieceX);
        EXPECT_EQ(board.pieces[0].y, s.pieceY);
    }
    EXPECT_EQ(board.pieces[0].shiftX, 6);
    EXPECT_EQ(board.pieces[0].shiftY, -5);
    board.drop();
    EXPECT_FALSE(board.dragTo(100, 100));  // nothing held
}

// Unturned groups snap when their shifts differ by less than 4 across and down.
TEST_F(PlayTest, UnturnedGroupsSnapWithinThreePixels) {
    struct Case {
        int32_t dx, dy;
        bool joins;
    };
    const Case cases[] = {{3, 2, true}, {-3, -3, true}, {0, 0, true}, {4, 0, false}, {0, -4, false}, {4, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        headless::reset({});
        board.release();
        makeRow(2, 10, 10);
        board.pieces[1].moveBy(c.dx, c.dy);
        board.pieces[1].isGrabbed = true;
        EXPECT_TRUE(board.drop().dropped);
        EXPECT_FALSE(board.pieces[1].isGrabbed);
        EXPECT_EQ(!board.pieces[0].isLeader, c.joins);
        EXPECT_EQ(countLog("sound glue"), c.joins ? 1u : 0u);
        if (c.joins) {
            EXPECT_EQ(board.pieces[1].x, 60.0f);  // moved into place: shifts equal again
            EXPECT_EQ(board.pieces[1].y, 60.0f);
            EXPECT_EQ(board.pieces[1].shiftX, 0);
        } else {
            EXPECT_EQ(board.pieces[1].x, 60.0f + static_cast<float>(c.dx));
        }
    }
}

// Turned groups snap only to a neighbour turned the same way, by the expected centre offset.
TEST_F(PlayTest, TurnedGroupsSnapOnlyWithEqualRotation) {
    struct Case {
        uint8_t moving, other;
        float offX, offY;  // centre difference beyond the expected offset
        bool joins;
    };
    const Case cases[] = {
        {1, 0, 0, 0, false}, {1, 2, 0, 0, false}, {0, 1, 0, 0, false}, {1, 1, 0, 0, true},
        {1, 1, 3.5f, -3.5f, true}, {1, 1, 4, 0, false}, {3, 3, 0, -4, false}, {2, 2, -2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moving) + " to " + std::to_string(c.other) + " off " +
                     std::to_string(c.offX) + "," + std::to_string(c.offY));
        headless::reset({});
        board.release();
        makeRow(2, 10, 10);
        Piece& g = board.pieces[1];
        Piece& p = board.pieces[0];
        g.rotation = c.moving;
        p.rotation = c.other;
        // Far away in shifts, so that only the centres can make the fit.
        g.moveByFloat(40.0f + c.offX, 30.0f + c.offY);
        p.moveByFloat(40.0f, 30.0f);
        g.shiftX += 50;
        const NeighbourOffset expected = g.neighbourOffsets[0];
        EXPECT_EQ(snapTo(g, p, 0), c.joins);
        if (c.joins) {
            EXPECT_NEAR(g.centreX - p.centreX, expected.x, 1e-4);
            EXPECT_NEAR(g.centreY - p.centreY, expected.y, 1e-4);
        }
    }
}

// A group that fits two neighbours joins both in one drop; when that makes the picture whole the puzzle
// is finished by that drop.
TEST_F(PlayTest, ADropJoinsEveryNeighbourThatFits) {
    makeRow(3, 10, 10);
    Piece& middle = board.pieces[1];
    ASSERT_EQ(middle.neighbours[0], 0);
    ASSERT_EQ(middle.neighbours[1], 2);
    ASSERT_TRUE(board.grabAt(65, 65));
    ASSERT_TRUE(board.dragTo(68, 66));
    ASSERT_TRUE(board.drop().dropped);
    EXPECT_FALSE(board.pieces[0].isLeader);
    EXPECT_FALSE(board.pieces[2].isLeader);
    EXPECT_EQ(countLog("sound glue"), 2u);
    EXPECT_TRUE(board.completed);
    EXPECT_EQ(countLog("sound complete"), 1u);
    EXPECT_EQ(headless::log().back(), "sound complete");
    // A finished puzzle can still be dragged, and joins nothing more.
    ASSERT_TRUE(board.grabAt(65, 65));
    EXPECT_TRUE(board.dragTo(80, 90));
    EXPECT_TRUE(board.drop().dropped);
    EXPECT_EQ(countLog("sound glue"), 2u);
    EXPECT_EQ(countLog("sound complete"), 1u);
}

TEST_F(PlayTest, NinePiecePuzzleIsCompleteAfterEightJoins) {
    const std::string path = folder + "/nine.bmp";
    fixtures::writeBmp24(path, 90, 120, [](uint32_t x, uint32_t y) { return (x << 16) | (y << 8); });
    ASSERT_TRUE(board.newGame(path, kStyleRectangular, false, true, 3, 3));
    // Bring each piece's group in line with piece 0's group, one drop each.
    for (uint32_t i = 1; i < 9; ++i) {
        Piece& leader = board.pieces[board.pieces[i].groupId];
        const Piece& anchor = board.pieces[board.pieces[0].groupId];
        if (&leader == &anchor) continue;
        leader.moveBy(anchor.shiftX - leader.shiftX + 1, anchor.shiftY - leader.shiftY - 2);
        leader.isGrabbed = true;
        ASSERT_TRUE(board.drop().dropped);
        EXPECT_EQ(board.completed, countLog("sound glue") == 8u);
    }
    EXPECT_EQ(countLog("sound glue"), 8u);
    EXPECT_EQ(countLog("sound complete"), 1u);
    EXPECT_EQ(headless::log().back(), "sound complete");
    EXPECT_TRUE(board.completed);
}

// A dropped group moves out beside the menu's tab (frame x 0..12, y 0..40) only when the tab hides all of
// it that shows on the screen: then the shorter way, to x 13 or to y 41. A group with a visible pixel on
// the screen beside the tab can be taken there and stays, as does one at its home or one that joined.
TEST_F(PlayTest, OnlyAGroupTheMenuTabHidesWholeMovesOutBesideIt) {
    struct Case {
        const char* what;
        float x, y;  // where the piece is dropped
        uint16_t w, h;
        bool atHome;
        float toX, toY;
    };
    const Case cases[] = {
        {"clear below the tab", 13, 0, 10, 10, false, 13, 0},
        {"clear left of the tab", 0, 41, 10, 10, false, 0, 41},
        {"partly beside the tab's lower edge", 5, 30, 10, 10, false, 5, 30},
        {"partly beside the tab's left edge", 0, 35, 10, 10, false, 0, 35},
        {"hidden whole in the tab's corner", 0, 0, 10, 10, false, 13, 0},
        {"hidden whole at the tab's left edge", 2, 31, 10, 10, false, 2, 41},
        {"half off the screen, the rest under the tab", -5, -5, 10, 10, false, 13, -5},
        {"wholly off the screen", -20, -20, 10, 10, false, -20, -20},
        {"a 60 x 80 piece mostly beside the tab", 0, 0, 60, 80, false, 0, 0},
        {"a 60 x 80 corner piece at its home", 0, 0, 60, 80, true, 0, 0},
        {"a piece at its home that the tab hides whole", 0, 0, 10, 10, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeRow(1, c.w, c.h, c.x, c.y);
        // Scattered: moved since it was built at home.
        if (!c.atHome) board.pieces[0].shiftX = 1;
        const int32_t shiftX = board.pieces[0].shiftX;
        board.pieces[0].isGrabbed = true;
        ASSERT_TRUE(board.drop().dropped);
        EXPECT_EQ(board.pieces[0].x, c.toX);
        EXPECT_EQ(board.pieces[0].y, c.toY);
        EXPECT_EQ(board.pieces[0].shiftX - shiftX, static_cast<int32_t>(c.toX - c.x));
        EXPECT_EQ(board.pieces[0].shiftY, static_cast<int32_t>(c.toY - c.y));
    }

    // Only the piece's transparent corner lies under the tab: it stays.
    makeRow(1, 10, 10, 8, 36);
    board.pieces[0].shiftX = 1;
    for (int r = 0; r < 5; ++r) std::fill_n(board.pieces[0].mask.get() + r * 10, 5, uint8_t{0});
    ASSERT_TRUE(board.grabAt(15, 43));
    ASSERT_TRUE(board.drop().dropped);
    EXPECT_EQ(board.pieces[0].x, 8.0f);
    EXPECT_EQ(board.pieces[0].y, 36.0f);

    // The held piece joins one the tab hides whole: the joined group stays where the join put it.
    makeRow(2, 5, 10, 1, 10);
    board.pieces[0].shiftX = board.pieces[1].shiftX = 1;
    ASSERT_TRUE(board.grabAt(8, 15));
    ASSERT_TRUE(board.drop().dropped);
    EXPECT_EQ(countLog("sound glue"), 1u);
    EXPECT_EQ(board.pieces[0].x, 1.0f);
    EXPECT_EQ(board.pieces[1].x, 6.0f);
}

TEST_F(PlayTest, DropNeedsAnActiveBoardAndAHeldGroup) {
    makeRow(2, 10, 10);
    EXPECT_FALSE(board.drop().dropped);
    board.pieces[1].isGrabbed = true;
    board.active = false;
    EXPECT_FALSE(board.drop().dropped);
    EXPECT_TRUE(board.pieces[1].isGrabbed);
    PuzzleBoard empty;
    EXPECT_FALSE(empty.grabAt(0, 0));
    EXPECT_FALSE(empty.dragTo(10, 10));
    EXPECT_FALSE(empty.drop().dropped);
    EXPECT_EQ(empty.turnGrabbed(), TurnResult::NothingGrabbed);
}

TEST_F(PlayTest, TurningTheHeldGroupTurnsEveryPieceOfIt) {
    makeRow(3, 10, 10);
    board.pieces[0].join(board.pieces[1], board.pieces.get(), 3, nullptr);
    EXPECT_EQ(board.turnGrabbed(), TurnResult::NothingGrabbed);
    ASSERT_TRUE(board.grabAt(55, 65));
    EXPECT_EQ(board.turnGrabbed(), TurnResult::Turned);
    EXPECT_EQ(board.pieces[0].rotation, 1);
    EXPECT_EQ(board.pieces[1].rotation, 1);
    EXPECT_EQ(board.pieces[2].rotation, 0);
    EXPECT_EQ(countLog("sound glue"), 0u);
}

}  // namespace

// A drop tells what it did, so that callers need not compare the group's place before and after.
TEST_F(PlayTest, ADropSaysWhatItDid) {
    struct Case {
        const char* name;
        int32_t toX, toY;  // where the stylus is dragged after grabbing piece 1, moved 30 x 40 from home
        bool moved, joined;
    };
    const Case cases[] = {
        {"a tap", 95, 105, false, false},
        {"a drag away", 140, 200, true, false},
        {"a drag next to its neighbour", 68, 66, true, true},
    };
    for (const Case& c : cases) {
        makeRow(2, 10, 10);
        board.pieces[1].moveBy(30, 40);
        ASSERT_TRUE(board.grabAt(95, 105)) << c.name;
        EXPECT_EQ(board.grabbedGroup(), &board.pieces[1]) << c.name;
        board.dragTo(c.toX, c.toY);
        const DropResult r = board.drop();
        EXPECT_TRUE(r.dropped) << c.name;
        EXPECT_EQ(r.moved, c.moved) << c.name;
        EXPECT_EQ(r.joined, c.joined) << c.name;
        EXPECT_EQ(r.completed, c.joined) << c.name;  // two pieces: a join finishes the picture
        EXPECT_EQ(r.completed, board.completed) << c.name;
        EXPECT_EQ(r.group, &board.pieces[1]) << c.name;
        EXPECT_EQ(board.grabbedGroup(), nullptr) << c.name;
    }
}
