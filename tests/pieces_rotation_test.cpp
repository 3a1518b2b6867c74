// Quarter turns of pieces and groups: the pixel rule, the layout about the leader's box, the offsets,
// the re-centring and the frame rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "pieces/cut_pattern.h"
#include "pieces/piece.h"
#include "platform/random.h"

namespace {

// Checks quarter turns. turnImageQuarter rotates a piece's mask and pixels counter-clockwise
// without moving it. turnQuarter turns a leader and every piece on its next chain about the
// leader, updating rotation, shift and neighbour offsets, and keeps the leader's centre on the
// frame. Tests give pieces patterned buffers and set position and centre together, so each result
// can be traced from known numbers. Four turns must restore every field exactly.
void giveImage(Piece& p, uint16_t w, uint16_t h, uint16_t seed) {
    p.width = w;
    p.height = h;
    p.baseWidth = static_cast<int16_t>(w);
    p.baseHeight = static_cast<int16_t>(h);
    p.pixels = std::make_unique<uint16_t[]>(w * h);
    p.mask = std::make_unique<uint8_t[]>(w * h);
    for (int i = 0; i < w * h; ++i) {
        p.pixels[i] = static_cast<uint16_t>(seed * 1000 + i);
        p.mask[i] = static_cast<uint8_t>((i * 7 + seed) % 3 == 0 ? 0 : 255);
    }
}

void placeAt(Piece& p, float x, float y) {
    p.x = x;
    p.y = y;
    // The centre is kept at the box's middle, x + width / 2.
    p.centreX = x + p.width * 0.5f;
    p.centreY = y + p.height * 0.5f;
}

TEST(PieceRotationTest, PixelRuleTurnsCounterClockwise) {
    Piece p;
    p.width = 3;
    p.height = 2;
    const uint8_t mask[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    const uint16_t pixels[6] = {1, 2, 3, 4, 5, 6};
    p.mask = std::make_unique<uint8_t[]>(6);
    p.pixels = std::make_unique<uint16_t[]>(6);
    std::copy_n(mask, 6, p.mask.get());
    std::copy_n(pixels, 6, p.pixels.get());
    p.x = 7.5f;
    p.centreX = 9.0f;
    // Counter-clockwise: new row r, column c takes old row c, column width - 1 - r, so the new top
    // row, c f, is the old last column read downward.
    p.turnImageQuarter();
    EXPECT_EQ(2, p.width);
    EXPECT_EQ(3, p.height);
    EXPECT_EQ((std::vector<uint8_t>{'c', 'f', 'b', 'e', 'a', 'd'}),
              std::vector<uint8_t>(p.mask.get(), p.mask.get() + 6));
    EXPECT_EQ((std::vector<uint16_t>{3, 6, 2, 5, 1, 4}), std::vector<uint16_t>(p.pixels.get(), p.pixels.get() + 6));
    EXPECT_EQ(7.5f, p.x);  // the image turns, the piece stays
    EXPECT_EQ(9.0f, p.centreX);
    EXPECT_EQ(0, p.rotation);
}

TEST(PieceRotationTest, SinglePieceTurnsAboutItsCentre) {
    Piece p;
    giveImage(p, 30, 50, 1);
    placeAt(p, 100.0f, 100.0f);
    p.reserveNeighbours(2);
    p.neighbourCount = 2;
    p.neighbourOffsets[0] = NeighbourOffset{10.0f, -4.0f};
    p.neighbourOffsets[1] = NeighbourOffset{0.0f, 30.0f};
    // The centre stays at 115, 125 while the box swaps to 50 x 30, so x = 115 - 25 = 90 and y =
    // 125 - 15 = 110. The shift records -10 and +10. Each offset (x, y) becomes (y, -x), for
    // example (10, -4) becomes (-4, -10). baseWidth keeps the unturned width.
    p.turnQuarter();
    EXPECT_EQ(50, p.width);
    EXPECT_EQ(30, p.height);
    EXPECT_EQ(30, p.baseWidth);
    EXPECT_EQ(90.0f, p.x);
    EXPECT_EQ(110.0f, p.y);
    EXPECT_EQ(115.0f, p.centreX);
    EXPECT_EQ(125.0f, p.centreY);
    EXPECT_EQ(1, p.rotation);
    EXPECT_EQ(-10, p.shiftX);
    EXPECT_EQ(10, p.shiftY);
    EXPECT_EQ(-4.0f, p.neighbourOffsets[0].x);
    EXPECT_EQ(-10.0f, p.neighbourOffsets[0].y);
    EXPECT_EQ(30.0f, p.neighbourOffsets[1].x);
    EXPECT_EQ(0.0f, p.neighbourOffsets[1].y);
}

TEST(PieceRotationTest, MembersTurnAboutTheLeadersBox) {
    Piece leader, member;
    giveImage(leader, 40, 40, 1);
    giveImage(member, 40, 40, 2);
    placeAt(leader, 0.0f, 0.0f);
    placeAt(member, 40.0f, 0.0f);
    leader.next = &member;
    // Counter-clockwise, a member on the leader's right ends up above it: (40, 0) goes to (0,
    // -40), while the leader's square box and centre 20, 20 stay.
    leader.turnQuarter();
    EXPECT_EQ(0.0f, leader.x);
    EXPECT_EQ(0.0f, leader.y);
    EXPECT_EQ(0.0f, member.x);
    EXPECT_EQ(-40.0f, member.y);  // above the leader, partly off the frame
    EXPECT_EQ(20.0f, leader.centreX);
    EXPECT_EQ(20.0f, leader.centreY);
    EXPECT_EQ(0, member.rotation);  // play copies the group's turn into its members
}

TEST(PieceRotationTest, FrameRuleKeepsTheLeadersCentreOnTheFrame) {
    struct Case {
        float centreX, centreY;
        float expectedX, expectedY;
    };
    // A centre past 240 or 320 is set 5 inside that edge, so 241 becomes 235; exactly 240 or 320
    // stays. A centre below 5 is raised to 5, so 4 and 4.5 become 5 and (-20, 400) becomes (5,
    // 315).
    const Case cases[] = {
        {241.0f, 100.0f, 235.0f, 100.0f}, {240.0f, 100.0f, 240.0f, 100.0f}, {4.0f, 100.0f, 5.0f, 100.0f},
        {5.0f, 5.0f, 5.0f, 5.0f},         {100.0f, 321.0f, 100.0f, 315.0f}, {100.0f, 320.0f, 100.0f, 320.0f},
        {100.0f, 4.5f, 100.0f, 5.0f},     {-20.0f, 400.0f, 5.0f, 315.0f},
    };
    for (const Case& c : cases) {
        Piece p;
        giveImage(p, 10, 10, 3);  // square: the turn itself leaves the centre where it is
        placeAt(p, c.centreX - 5.0f, c.centreY - 5.0f);
        p.turnQuarter();
        EXPECT_EQ(c.expectedX, p.centreX) << c.centreX << "," << c.centreY;
        EXPECT_EQ(c.expectedY, p.centreY) << c.centreX << "," << c.centreY;
        EXPECT_EQ(c.expectedX - 5.0f, p.x);
        EXPECT_EQ(c.expectedY - 5.0f, p.y);
    }
}

TEST(PieceRotationTest, FourTurnsGiveBackTheIdenticalGroup) {
    struct Snapshot {
        std::vector<uint16_t> pixels;
        std::vector<uint8_t> mask;
        float x, y;
        uint16_t width, height;
        bool operator==(const Snapshot& o) const {
            return pixels == o.pixels && mask == o.mask && x == o.x && y == o.y && width == o.width &&
                   height == o.height;
        }
    };
    const auto snap = [](const Piece& p) {
        return Snapshot{std::vector<uint16_t>(p.pixels.get(), p.pixels.get() + p.width * p.height),
                        std::vector<uint8_t>(p.mask.get(), p.mask.get() + p.width * p.height), p.x, p.y, p.width,
                        p.height};
    };
    Piece a, b, c;
    giveImage(a, 23, 17, 1);
    giveImage(b, 9, 31, 2);
    giveImage(c, 14, 14, 3);
    placeAt(a, 100.25f, 150.5f);
    placeAt(b, 123.25f, 141.5f);
    placeAt(c, 87.25f, 167.5f);
    a.next = &b;
    b.next = &c;
    // The fractional move makes positions non-integral, so the check is that four turns restore x
    // and y exactly, not just to whole pixels.
    a.moveByFloat(0.5f, -0.25f);
    a.reserveNeighbours(2);
    a.neighbourCount = 2;
    a.neighbourOffsets[0] = NeighbourOffset{10.5f, -4.0f};
    a.neighbourOffsets[1] = NeighbourOffset{-23.0f, 30.25f};
    const Snapshot before[3] = {snap(a), snap(b), snap(c)};
    const float centreX = a.centreX, centreY = a.centreY;
    const int32_t shiftX = a.shiftX, shiftY = a.shiftY;

    for (int t = 0; t < 4; ++t) a.turnQuarter();
    EXPECT_TRUE(before[0] == snap(a));
    EXPECT_TRUE(before[1] == snap(b));
    EXPECT_TRUE(before[2] == snap(c));
    EXPECT_EQ(centreX, a.centreX);
    EXPECT_EQ(centreY, a.centreY);
    EXPECT_EQ(shiftX, a.shiftX);
    EXPECT_EQ(shiftY, a.shiftY);
    EXPECT_EQ(0, a.rotation);
    EXPECT_EQ(10.5f, a.neighbourOffsets[0].x);
    EXPECT_EQ(-4.0f, a.neighbourOffsets[0].y);
    EXPECT_EQ(-23.0f, a.neighbourOffsets[1].x);
    EXPECT_EQ(30.25f, a.neighbourOffsets[1].y);
}

// A whole picture cut into rectangles and joined under a leader in the middle: after each turn, the
// pieces laid out by their truncated positions show the picture turned as many times.
TEST(PieceRotationTest, TurnedGroupShowsTheTurnedPicture) {
    const uint16_t W = 60, H = 50;
    std::vector<uint16_t> picture(W * H);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i + 1);
    CutPattern cut;
    cut.width = W;
    cut.height = H;
    // Three columns and two rows of 60 x 50 give 20 x 25 cells of 4 outline points each.
    cut.cutRect(3, 2);
    Piece pieces[6];
    for (uint32_t i = 0; i < 6; ++i) {
        pieces[i].buildFromPoints(4, cut.points.get() + i * 4);
        pieces[i].copyPixelsClipped(picture.data(), W * 2, H);
        pieces[i].index = pieces[i].groupId = i;
    }
    Piece& leader = pieces[4];
    // Every other piece joins piece 4, the middle of the bottom row, and each join must succeed.
    for (uint32_t i : {1u, 3u, 5u, 0u, 2u}) ASSERT_TRUE(leader.join(pieces[i], pieces, 6, nullptr));
    leader.moveBy(70, 120);

    std::vector<uint16_t> expected = picture;
    uint16_t ew = W, eh = H;
    for (int turn = 1; turn <= 4; ++turn) {
        leader.turnQuarter();
        std::vector<uint16_t> turned(expected.size());
        for (uint16_t j = 0; j < eh; ++j)
            for (uint16_t i = 0; i < ew; ++i) turned[(ew - 1 - i) * eh + j] = expected[j * ew + i];
        expected.swap(turned);
        std::swap(ew, eh);

        // The group's leftmost and topmost truncated positions anchor the laid-out image, so where
        // the frame rule moves the group does not matter.
        int left = INT_MAX, top = INT_MAX;
        for (const Piece* p = &leader; p != nullptr; p = p->next) {
            left = std::min(left, static_cast<int>(p->x));
            top = std::min(top, static_cast<int>(p->y));
        }
        std::vector<uint16_t> shown(expected.size(), 0);
        for (const Piece* p = &leader; p != nullptr; p = p->next) {
            for (int row = 0; row < p->height; ++row) {
                for (int col = 0; col < p->width; ++col) {
                    const int x = static_cast<int>(p->x) - left + col, y = static_cast<int>(p->y) - top + row;
                    // Every piece pixel must land inside the turned picture's box.
                    ASSERT_TRUE(x >= 0 && x < ew && y >= 0 && y < eh) << "turn " << turn;
                    shown[y * ew + x] = p->pixels[row * p->width + col];
                }
            }
        }
        EXPECT_EQ(expected, shown) << "turn " << turn;
    }
}

}  // namespace
