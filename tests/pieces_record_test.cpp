// The piece record: construction, moves, chains, neighbour lists and giving buffers back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "pieces/piece.h"

namespace {

// Checks the Piece record apart from its masks: the defaults of a new piece, and moves that carry
// every piece on a next chain while only the called piece's shift and centre change. It also
// checks neighbour lists built from a grid position or added by group, chain appending, and
// destruction of pieces that point at one another. Pieces link only through raw next pointers. The
// helpers read neighbour lists through neighbourCount and give pieces owned width-by-height
// buffers.
std::vector<int> neighboursOf(const Piece& p) {
    return std::vector<int>(p.neighbours.get(), p.neighbours.get() + p.neighbourCount);
}

// Gives the piece owned pixel and mask buffers of w times h elements, zero-filled by make_unique.
void giveBuffers(Piece& p, uint16_t w, uint16_t h) {
    p.width = w;
    p.height = h;
    p.pixels = std::make_unique<uint16_t[]>(w * h);
    p.mask = std::make_unique<uint8_t[]>(w * h);
}

TEST(PieceRecordTest, NewPieceIsAnEmptyLeader) {
    Piece p;
    EXPECT_TRUE(p.isLeader);
    EXPECT_FALSE(p.isGrabbed);
    EXPECT_EQ(0, p.rotation);
    EXPECT_EQ(nullptr, p.pixels);
    EXPECT_EQ(nullptr, p.mask);
    EXPECT_EQ(nullptr, p.next);
    EXPECT_EQ(nullptr, p.neighbours);
    EXPECT_EQ(nullptr, p.neighbourOffsets);
    EXPECT_EQ(0u, p.neighbourCount);
    EXPECT_EQ(0, p.neighbourCapacity);
    EXPECT_EQ(0, p.shiftX);
    EXPECT_EQ(0, p.shiftY);
}

TEST(PieceRecordTest, MovesCarryTheWholeChainAndOnlyTheLeadersBookkeeping) {
    Piece a, b, c;
    a.x = 10.0f, a.y = 20.0f, b.x = 30.0f, b.y = 40.0f, c.x = 50.5f, c.y = 60.25f;
    a.centreX = 100.0f, a.centreY = 200.0f;
    b.centreX = 7.0f, b.centreY = 8.0f;
    a.next = &b;
    b.next = &c;

    // Every piece down the chain moves by (5, -3), but only a's shift and centre change; b keeps
    // its centre of 7, 8.
    a.moveBy(5, -3);
    EXPECT_EQ(15.0f, a.x);
    EXPECT_EQ(17.0f, a.y);
    EXPECT_EQ(35.0f, b.x);
    EXPECT_EQ(37.0f, b.y);
    EXPECT_EQ(55.5f, c.x);
    EXPECT_EQ(57.25f, c.y);
    EXPECT_EQ(5, a.shiftX);
    EXPECT_EQ(-3, a.shiftY);
    EXPECT_EQ(105.0f, a.centreX);
    EXPECT_EQ(197.0f, a.centreY);
    EXPECT_EQ(0, b.shiftX);
    EXPECT_EQ(7.0f, b.centreX);

    // Positions take the exact fractions, 15 + 2.75 = 17.75, while the shift adds the truncated
    // steps.
    a.moveByFloat(2.75f, -1.5f);
    EXPECT_EQ(17.75f, a.x);
    EXPECT_EQ(15.5f, a.y);
    EXPECT_EQ(58.25f, c.x);
    EXPECT_EQ(55.75f, c.y);
    EXPECT_EQ(7, a.shiftX);   // 2.75 truncates to 2
    EXPECT_EQ(-4, a.shiftY);  // -1.5 truncates toward zero to -1
    EXPECT_EQ(107.75f, a.centreX);
    EXPECT_EQ(195.5f, a.centreY);
    EXPECT_EQ(0, b.shiftY);
    EXPECT_EQ(8.0f, b.centreY);
}

TEST(PieceRecordTest, GridNeighboursOfEveryPieceOfA3x3Grid) {
    const std::vector<std::vector<int>> expected = {{1, 3},    {0, 2, 4}, {1, 5},    {0, 6, 4}, {3, 5, 1, 7},
                                                    {2, 8, 4}, {7, 3},    {6, 8, 4}, {7, 5}};
    for (uint32_t i = 0; i < 9; ++i) {
        Piece p;
        // setGridNeighbours also sets index and groupId to the piece number and reserves four
        // slots, even for a corner with two neighbours.
        p.setGridNeighbours(i, 3, 3);
        EXPECT_EQ(i, p.index);
        EXPECT_EQ(i, p.groupId);
        EXPECT_EQ(4, p.neighbourCapacity);
        EXPECT_EQ(expected[i], neighboursOf(p)) << "piece " << i;
    }
}

TEST(PieceRecordTest, GridNeighboursOfAWideGridStepByColumns) {
    struct Case {
        uint32_t i;
        std::vector<int> expected;
    };
    // 5 columns, 4 rows.
    const Case cases[] = {{0, {1, 5}},        {4, {3, 9}},         {2, {1, 3, 7}},   {5, {0, 10, 6}},
                          {9, {4, 14, 8}},    {7, {6, 8, 2, 12}},  {15, {16, 10}},   {17, {16, 18, 12}},
                          {19, {18, 14}}};
    for (const Case& c : cases) {
        Piece p;
        // Up and down step by the column count of 5, so piece 7 lists 2 above and 12 below.
        p.setGridNeighbours(c.i, 5, 4);
        EXPECT_EQ(c.expected, neighboursOf(p)) << "piece " << c.i;
    }
    // Numbers are kept in bytes: the last piece of a 16 x 16 grid is 255.
    Piece last;
    last.setGridNeighbours(255, 16, 16);
    // Piece 255 sits in column 15, row 15: left is 254 and up is 255 - 16 = 239.
    EXPECT_EQ((std::vector<int>{254, 239}), neighboursOf(last));
}

TEST(PieceRecordTest, AddNeighbourListsEachGroupOnceAndGrowsByOne) {
    Piece a, b, c;
    a.groupId = 3;
    b.groupId = 9;
    c.groupId = 12;
    a.addNeighbour(b);
    // Adding the same group again is ignored.
    a.addNeighbour(b);
    b.addNeighbour(a);
    EXPECT_EQ((std::vector<int>{9}), neighboursOf(a));
    EXPECT_EQ((std::vector<int>{3}), neighboursOf(b));
    // Capacity grows only as needed: one entry gives capacity 1.
    EXPECT_EQ(1, a.neighbourCapacity);

    a.neighbourOffsets[0] = NeighbourOffset{1.5f, -2.0f};
    a.addNeighbour(c);  // a's list is full: it grows by exactly one and keeps its entry
    EXPECT_EQ(2, a.neighbourCapacity);
    EXPECT_EQ((std::vector<int>{9, 12}), neighboursOf(a));
    EXPECT_EQ(1.5f, a.neighbourOffsets[0].x);
    EXPECT_EQ(-2.0f, a.neighbourOffsets[0].y);
    // c lists a's group 3 though only a.addNeighbour(c) was called, so adding links both pieces.
    EXPECT_EQ((std::vector<int>{3}), neighboursOf(c));

    // reserveNeighbours raises capacity and keeps the existing ids and offsets.
    a.reserveNeighbours(6);
    EXPECT_EQ(6, a.neighbourCapacity);
    EXPECT_EQ((std::vector<int>{9, 12}), neighboursOf(a));
    EXPECT_EQ(1.5f, a.neighbourOffsets[0].x);

    a.freeNeighbourLists();
    EXPECT_EQ(nullptr, a.neighbours);
    EXPECT_EQ(nullptr, a.neighbourOffsets);
    EXPECT_EQ(0u, a.neighbourCount);
    EXPECT_EQ(0, a.neighbourCapacity);
}

TEST(PieceRecordTest, AppendToChainLinksAtTheEnd) {
    Piece a, b, c, d;
    a.next = &b;
    c.next = &d;
    // appendToChain returns the piece that ended a's chain before the append, here b; the appended
    // chain keeps its own links.
    EXPECT_EQ(&b, a.appendToChain(&c));
    EXPECT_EQ(&b, a.next);
    EXPECT_EQ(&c, b.next);
    EXPECT_EQ(&d, c.next);
    EXPECT_EQ(nullptr, d.next);
    // Appending nullptr changes no link and returns the current end, d.
    EXPECT_EQ(&d, a.appendToChain(nullptr));
    EXPECT_EQ(nullptr, d.next);
}

TEST(PieceRecordTest, PiecesOfAGroupMayBeDestroyedInAnyOrder) {
    // Each order destroys a three-piece group held in separate allocations.
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        std::unique_ptr<Piece> pieces[3];
        for (auto& p : pieces) {
            p = std::make_unique<Piece>();
            giveBuffers(*p, 5, 5);
            p->reserveNeighbours(3);
        }
        pieces[0]->next = pieces[1].get();
        pieces[1]->next = pieces[2].get();
        // A piece may be destroyed while its next points at a piece already freed, or while an
        // earlier piece still points at it.
        for (int k : order) pieces[k].reset();
    }
    // A block whose chains run backwards and forwards through it, as the board's do.
    auto block = std::make_unique<Piece[]>(4);
    for (int i = 0; i < 4; ++i) giveBuffers(block[i], 2, 2);
    // block[2] points back to block[0], and the whole array is destroyed at once.
    block[2].next = &block[0];
    block[0].next = &block[3];
    block.reset();
}

}  // namespace
