// Drawing groups and joining them: the merged neighbour lists, the offsets seen from every side, the
// group ids, the chain and the glue sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "pieces/cut_pattern.h"
#include "pieces/piece.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/sound_effect.h"

namespace {

// Equality is exact on the float offsets, because the grids' centres and offsets are whole numbers
// that a join must carry over unchanged. operator<< lets gtest print a list that does not match.
struct Entry {
    int id;
    float x, y;
    bool operator==(const Entry& o) const { return id == o.id && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << e.id << ": " << e.x << ", " << e.y << "}";
}

// Copies the neighbour ids and offsets in their stored order, so the checks cover order as well as
// contents.
std::vector<Entry> listOf(const Piece& p) {
    std::vector<Entry> result;
    for (uint32_t i = 0; i < p.neighbourCount; ++i)
        result.push_back(Entry{p.neighbours[i], p.neighbourOffsets[i].x, p.neighbourOffsets[i].y});
    return result;
}

// Follows next from p until it reaches null, which gives a group's pieces in chain order.
std::vector<uint32_t> chainOf(const Piece& p) {
    std::vector<uint32_t> result;
    for (const Piece* q = &p; q != nullptr; q = q->next) result.push_back(q->index);
    return result;
}

// A grid-style puzzle of rectangles at home, numbered, with its neighbour offsets filled in as the
// board fills them.
struct Puzzle {
    uint32_t count = 0;
    std::unique_ptr<Piece[]> pieces;

    // Cells are square, cell pixels a side, cut into rectangles of 4 points each, and a neighbour
    // offset is this centre minus the neighbour's. In a 3 x 3 puzzle of 80-pixel cells, piece 0's
    // centre is (40, 40) and piece 1's is (120, 40), so 0's offset to 1 is (-80, 0).
    Puzzle(uint32_t columns, uint32_t rows, uint32_t cell) {
        CutPattern cut;
        cut.width = columns * cell;
        cut.height = rows * cell;
        cut.cutRect(columns, rows);
        count = columns * rows;
        pieces = std::make_unique<Piece[]>(count);
        for (uint32_t i = 0; i < count; ++i) {
            pieces[i].buildFromPoints(4, cut.points.get() + i * 4);
            pieces[i].setGridNeighbours(i, columns, rows);
        }
        // Offsets are filled in a second pass because every piece's centre has to exist before any
        // difference is taken.
        for (uint32_t i = 0; i < count; ++i) {
            Piece& p = pieces[i];
            for (uint32_t k = 0; k < p.neighbourCount; ++k) {
                const Piece& n = pieces[p.neighbours[k]];
                p.neighbourOffsets[k] = NeighbourOffset{p.centreX - n.centreX, p.centreY - n.centreY};
            }
        }
    }
};

struct GlueSound {
    SoundEffect sound;
    // A 4-byte sound named glue; the headless log records each play as "sound glue", which
    // soundsLogged counts.
    GlueSound() {
        sound.data = std::make_unique<uint8_t[]>(4);
        sound.length = 4;
        sound.name = "glue";
    }
};

int soundsLogged() {
    const auto& log = headless::log();
    return static_cast<int>(std::count(log.begin(), log.end(), std::string("sound glue")));
}

TEST(PieceGroupTest, DrawTruncatesThePositionAndClipsAtTheFrame) {
    headless::reset(headless::Config{});
    Display display;
    ASSERT_TRUE(openDisplay(display));
    selectBlitTable(display, true);
    clearBackBuffer(display);

    Piece lower, upper;
    // x = -3.7 truncates to -3, so the 10 columns cover -3 to 6 and the frame keeps 0 to 6; y =
    // 10.2 gives rows 10 to 13.
    lower.x = -3.7f, lower.y = 10.2f;
    lower.width = 10, lower.height = 4;
    lower.pixels = std::make_unique<uint16_t[]>(40);
    lower.mask = std::make_unique<uint8_t[]>(40);
    std::fill(lower.pixels.get(), lower.pixels.get() + 40, uint16_t{0xFFFF});
    std::fill(lower.mask.get(), lower.mask.get() + 40, uint8_t{255});
    // Mask row 1, column 5 lands in the frame at x = 5 - 3 = 2, y = 10 + 1 = 11.
    lower.mask[1 * 10 + 5] = 0;  // a transparent pixel at frame (2, 11)
    upper.x = 2.9f, upper.y = 12.0f;
    upper.width = 2, upper.height = 1;
    upper.pixels = std::make_unique<uint16_t[]>(2);
    upper.mask = std::make_unique<uint8_t[]>(2);
    std::fill_n(upper.pixels.get(), 2, uint16_t{0x001F});
    std::fill_n(upper.mask.get(), 2, uint8_t{255});
    // upper follows lower in the chain, so drawing lower also draws upper after it. Upper's (2.9,
    // 12.0) truncates to (2, 12), so it covers x 2 and 3.
    lower.next = &upper;
    lower.draw(display);

    const auto pixel = [&](int x, int y) { return display.backBuffer[y * 240 + x]; };
    for (int y = 9; y <= 14; ++y) {
        for (int x = 0; x <= 8; ++x) {
            // The expected colours show that 0xFFFF reaches the back buffer as 0xF7DE and 0x001F
            // as 0x001E, each 5-6-5 channel losing its lowest bit. Rows 9 and 14 and columns 7 and
            // 8 must stay untouched.
            uint16_t expected = (y >= 10 && y <= 13 && x <= 6) ? 0xF7DE : 0;
            if (x == 2 && y == 11) expected = 0;
            if (y == 12 && (x == 2 || x == 3)) expected = 0x001E;  // the later piece lies on top
            EXPECT_EQ(expected, pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(PieceGroupTest, JoiningTwoPiecesOfA3x3Puzzle) {
    headless::reset(headless::Config{});
    GlueSound glue;
    Puzzle puzzle(3, 3, 80);
    Piece* p = puzzle.pieces.get();

    ASSERT_TRUE(p[0].join(p[1], p, 9, &glue.sound));
    EXPECT_EQ(1, soundsLogged());
    // g's offset to 1 is (-80, 0); 1's offsets to 2 and 4 are (-80, 0) and (0, -80).
    EXPECT_EQ((std::vector<Entry>{{3, 0, -80}, {2, -160, 0}, {4, -80, -80}}), listOf(p[0]));
    // Outside pieces keep their entry in place but rename 1 to 0, with the offset seen through 1:
    // piece 2's (80, 0) to piece 1 becomes (160, 0), and piece 4's entry for 1 becomes (80, 80) to
    // 0.
    EXPECT_EQ((std::vector<Entry>{{0, 160, 0}, {5, 0, -80}}), listOf(p[2]));
    EXPECT_EQ((std::vector<Entry>{{3, 80, 0}, {5, -80, 0}, {0, 80, 80}, {7, 0, -80}}), listOf(p[4]));
    EXPECT_EQ(0u, p[1].groupId);
    EXPECT_FALSE(p[1].isLeader);
    EXPECT_TRUE(p[0].isLeader);
    // The absorbed piece gives up its list and its leader flag and takes g's id, and the chain
    // runs from g to it.
    EXPECT_EQ(nullptr, p[1].neighbours);
    EXPECT_EQ(0u, p[1].neighbourCount);
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), chainOf(p[0]));
    // Pieces outside the join keep their own index as their group id.
    for (uint32_t i = 2; i < 9; ++i) EXPECT_EQ(i, p[i].groupId);
    // g keeps its centre and shift.
    EXPECT_EQ(40.0f, p[0].centreX);
    EXPECT_EQ(40.0f, p[0].centreY);
}

TEST(PieceGroupTest, JoinRefusesAPieceThatIsNotALeader) {
    headless::reset(headless::Config{});
    GlueSound glue;
    Puzzle puzzle(3, 3, 80);
    Piece* p = puzzle.pieces.get();
    ASSERT_TRUE(p[0].join(p[1], p, 9, &glue.sound));
    std::vector<std::vector<Entry>> before;
    for (uint32_t i = 0; i < 9; ++i) before.push_back(listOf(p[i]));

    // Joining a non-leader, or a group with itself, must fail without changing any list, chain or
    // id, and without playing a sound.
    EXPECT_FALSE(p[4].join(p[1], p, 9, &glue.sound));
    EXPECT_FALSE(p[4].join(p[4], p, 9, &glue.sound));
    EXPECT_EQ(1, soundsLogged());
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(before[i], listOf(p[i])) << i;
    EXPECT_EQ((std::vector<uint32_t>{4}), chainOf(p[4]));
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), chainOf(p[0]));
    EXPECT_EQ(0u, p[1].groupId);
    // A null sound pointer still lets the join succeed.
    EXPECT_TRUE(p[0].join(p[3], p, 9, nullptr));  // no sound to play is fine
}

TEST(PieceGroupTest, ANeighbourOfBothGroupsStaysOnceWithTheOffsetThroughTheAbsorbedGroup) {
    headless::reset(headless::Config{});
    Puzzle puzzle(2, 2, 50);
    Piece* p = puzzle.pieces.get();
    // In a 2 x 2 puzzle of 50-pixel cells, joining 1 and then 2 leaves 0 with only 3, at (25, 25)
    // - (75, 75) = (-50, -50).
    ASSERT_TRUE(p[0].join(p[1], p, 4, nullptr));
    ASSERT_TRUE(p[0].join(p[2], p, 4, nullptr));
    EXPECT_EQ((std::vector<Entry>{{3, -50, -50}}), listOf(p[0]));
    // Piece 3 neighboured both 1 and 2: it now names 0 twice, with the same offset.
    EXPECT_EQ((std::vector<Entry>{{0, 50, 50}, {0, 50, 50}}), listOf(p[3]));
    // Each absorbed piece is appended at the end of the chain.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), chainOf(p[0]));
}

TEST(PieceGroupTest, NeighbourIdsBeyondThePiecesAreNotFollowed) {
    // A damaged list naming group 200 in a puzzle of three pieces.
    Piece p[3];
    // Bare pieces with no picture, each its own group.
    for (uint32_t i = 0; i < 3; ++i) p[i].index = p[i].groupId = i;
    // The final check shows that piece 2's list names 1 after these calls, so the join has to
    // rename that entry to 0.
    p[0].addNeighbour(p[1]);
    p[1].addNeighbour(p[2]);
    // Room for a third entry is made before id 200 is written past the two real entries.
    p[1].reserveNeighbours(3);
    p[1].neighbours[p[1].neighbourCount] = 200;
    p[1].neighbourOffsets[p[1].neighbourCount] = NeighbourOffset{1.0f, 2.0f};
    ++p[1].neighbourCount;
    // The join copies id 200 into 0's list but must not look for a piece 200 among the three.
    ASSERT_TRUE(p[0].join(p[1], p, 3, nullptr));
    EXPECT_EQ((std::vector<int>{2, 200}), [&] {
        std::vector<int> ids;
        for (const Entry& e : listOf(p[0])) ids.push_back(e.id);
        return ids;
    }());
    // Every offset here is zero, so piece 2's renamed entry carries (0, 0).
    EXPECT_EQ((std::vector<Entry>{{0, 0, 0}}), listOf(p[2]));
}

// The offset written into a neighbour's list is the negated offset turned into that neighbour's
// orientation, for every pair of rotations.
TEST(PieceGroupTest, OffsetsAreWrittenInTheNeighboursOrientation) {
    // One quarter turn maps (x, y) to (y, -x).
    const auto turn = [](NeighbourOffset o) { return NeighbourOffset{o.y, -o.x}; };
    for (uint8_t gRotation = 0; gRotation < 4; ++gRotation) {
        for (uint8_t nRotation = 0; nRotation < 4; ++nRotation) {
            Piece p[3];
            for (uint32_t i = 0; i < 3; ++i) p[i].index = p[i].groupId = i;
            p[0].addNeighbour(p[1]);
            p[1].addNeighbour(p[2]);
            // 0's offset to 1 is zero, so 0's offset to 2, going through 1, is 1's (10, -4) in g's
            // orientation.
            p[0].neighbourOffsets[0] = NeighbourOffset{0.0f, 0.0f};
            p[1].neighbourOffsets[1] = NeighbourOffset{10.0f, -4.0f};
            p[0].rotation = p[1].rotation = gRotation;
            p[2].rotation = nRotation;
            ASSERT_TRUE(p[0].join(p[1], p, 3, nullptr));

            // Seen from piece 2, that offset is negated to (-10, 4) and then turned by the
            // rotation difference. For g = 1 and n = 0 that means three turns: (4, 10), then (10,
            // -4), then (-4, -10).
            NeighbourOffset expected{-10.0f, 4.0f};
            for (int t = 0; t < (nRotation - gRotation + 4) % 4; ++t) expected = turn(expected);
            ASSERT_EQ(1u, p[2].neighbourCount);
            EXPECT_EQ(0, p[2].neighbours[0]);
            EXPECT_EQ(expected.x, p[2].neighbourOffsets[0].x) << int(gRotation) << " " << int(nRotation);
            EXPECT_EQ(expected.y, p[2].neighbourOffsets[0].y) << int(gRotation) << " " << int(nRotation);
            if (gRotation == 1 && nRotation == 0) {
                EXPECT_EQ(-4.0f, p[2].neighbourOffsets[0].x);
                EXPECT_EQ(-10.0f, p[2].neighbourOffsets[0].y);
            }
        }
    }
}

// Joins a whole puzzle in random order, with groups turned at random, as play would: the dropped group
// is first turned like the group it joins. After every join each leader's list names only leaders (or,
// harmlessly, itself), and every offset is the true centre difference seen in the leader's orientation.
TEST(PieceGroupTest, JoiningAWholePuzzleKeepsEveryOffsetTrue) {
    headless::reset(headless::Config{});
    GlueSound glue;
    const auto turn = [](NeighbourOffset o, int times) {
        for (int t = 0; t < times; ++t) o = NeighbourOffset{o.y, -o.x};
        return o;
    };
    struct Grid {
        uint32_t columns, rows, cell;
    };
    const Grid grids[] = {{3, 3, 20}, {4, 5, 16}, {6, 6, 10}, {16, 16, 8}};
    for (const Grid& grid : grids) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << grid.columns << "x" << grid.rows << " seed " << seed);
            Puzzle puzzle(grid.columns, grid.rows, grid.cell);
            Piece* p = puzzle.pieces.get();
            const uint32_t n = puzzle.count;
            // Home centres are recorded before any move or turn, because every true offset is a
            // difference of home centres.
            std::vector<NeighbourOffset> home(n);
            for (uint32_t i = 0; i < n; ++i) home[i] = NeighbourOffset{p[i].centreX, p[i].centreY};
            seedRandom(seed);
            // Centres stay well inside the frame, so no turn moves a group.
            for (uint32_t i = 0; i < n; ++i) {
                p[i].moveBy(60, 60);
                // Each piece gets 0 to 3 quarter turns from the seeded generator, so a failing
                // seed can be replayed.
                for (uint32_t t = randomMod(4); t > 0; --t) p[i].turnQuarter();
            }
            const int before = soundsLogged();
            for (uint32_t joins = 0; joins + 1 < n; ++joins) {
                uint32_t g;
                // Only a leader with at least one neighbour can start a join, so draws repeat
                // until one is found.
                do g = randomMod(n);
                while (!p[g].isLeader || p[g].neighbourCount == 0);
                const uint32_t b = p[g].neighbours[randomMod(p[g].neighbourCount)];
                // A leader may list itself after earlier joins. That draw is skipped, and --joins
                // on the unsigned counter, even from 0, is undone by the loop's ++, so the draw is
                // not counted.
                if (b == g) {
                    --joins;
                    continue;
                }
                ASSERT_TRUE(p[b].isLeader);
                while (p[b].rotation != p[g].rotation) p[b].turnQuarter();
                // The dropped group has just been turned to g's rotation, as play does, so both
                // groups' offsets are in one orientation.
                ASSERT_TRUE(p[g].join(p[b], p, n, &glue.sound));
                for (uint32_t i = 0; i < n; ++i) {
                    if (!p[i].isLeader) continue;
                    for (uint32_t k = 0; k < p[i].neighbourCount; ++k) {
                        const uint32_t q = p[i].neighbours[k];
                        if (q == i) continue;
                        ASSERT_TRUE(p[q].isLeader) << i << " lists " << q;
                        // The true offset is the home difference turned by the leader's rotation,
                        // worked out apart from the join's own bookkeeping.
                        const NeighbourOffset truth = turn(
                            NeighbourOffset{home[i].x - home[q].x, home[i].y - home[q].y}, p[i].rotation);
                        ASSERT_EQ(truth.x, p[i].neighbourOffsets[k].x) << i << " to " << q;
                        ASSERT_EQ(truth.y, p[i].neighbourOffsets[k].y) << i << " to " << q;
                    }
                }
            }
            // After n - 1 joins a single leader should remain, and this scan finds it.
            uint32_t leader = 0;
            while (!p[leader].isLeader) ++leader;
            std::vector<uint32_t> chain = chainOf(p[leader]);
            std::sort(chain.begin(), chain.end());
            // The sorted chain must hold every index once, every piece must carry the leader's id,
            // and only the leader keeps the flag.
            ASSERT_EQ(n, chain.size());
            for (uint32_t i = 0; i < n; ++i) {
                EXPECT_EQ(i, chain[i]);
                EXPECT_EQ(leader, p[i].groupId);
                EXPECT_EQ(i == leader, p[i].isLeader);
            }
            // Every join plays the glue sound exactly once.
            EXPECT_EQ(int(n - 1), soundsLogged() - before);
        }
    }
}

}  // namespace
