// The assists switched on as a player does it (a long press on the options' title, a tap on the
// assists page) and acting in the game: "keep pieces in sight" and "outlines", each against the same
// play with the assist off.
#include <gtest/gtest.h>

#include "play_session.h"

namespace {

using namespace fixtures;

// A loose piece dropped right over another one.
class KeepInSight : public testing::TestWithParam<bool> {};

TEST_P(KeepInSight, ADroppedPieceLeavesTheLoosePieceItWouldCoverInSight) {
    const bool on = GetParam();
    Session s;
    if (on) s.switchOnAssists({"Keep pieces in sight"});
    else s.then(Lines{"tap 160 120", "frames 2"});
    s.typeDeal(encodeDeal(kDeal));
    const Piece* dropped = nullptr;
    const Piece* under = nullptr;
    float underX = 0, underY = 0;
    s.then([&](Lines& out) {
        const PuzzleBoard& board = s.board();
        // The first pair of pieces that are not neighbours where one can be dropped centred on the other.
        for (uint32_t i = 0; i < board.pieceCount && dropped == nullptr; ++i) {
            for (uint32_t j = 0; j < board.pieceCount && dropped == nullptr; ++j) {
                const Piece& a = board.pieces[i];
                const Piece& b = board.pieces[j];
                bool neighbours = i == j;
                for (uint32_t k = 0; k < a.neighbourCount; ++k) neighbours = neighbours || a.neighbours[k] == j;
                if (neighbours) continue;
                const int32_t dx = static_cast<int32_t>(b.x + b.width / 2 - a.x - a.width / 2);
                const int32_t dy = static_cast<int32_t>(b.y + b.height / 2 - a.y - a.height / 2);
                if (!fixtures::drag(*s.app, a, dx, dy, out)) continue;
                dropped = &a;
                under = &b;
                underX = b.x;
                underY = b.y;
            }
        }
        out.insert(out.end(), {"frames 1", "shot keep_in_sight"});
        return false;
    });
    s.run();

    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->isLeader && dropped->next == nullptr) << "the dropped piece joined";
    if (on) {
        for (uint32_t i = 0; i < s.board().pieceCount; ++i) {
            const Piece& p = s.board().pieces[i];
            if (&p != dropped && p.isLeader && p.next == nullptr) {
                EXPECT_FALSE(covers(*dropped, p)) << "piece " << i << " lies under the dropped one";
            }
        }
        EXPECT_TRUE(under->x != underX || under->y != underY);
    } else {
        EXPECT_TRUE(covers(*dropped, *under));
        EXPECT_EQ(under->x, underX);
        EXPECT_EQ(under->y, underY);
    }
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, KeepInSight, testing::Bool());

// The same deal with and without outlines: only the loose pieces' borders turn dark.
TEST(Outlines, SwitchedOnTheyDarkenTheLoosePiecesBordersOnly) {
    std::vector<uint8_t> frames[2];
    for (const bool on : {false, true}) {
        Session s;
        if (on) s.switchOnAssists({"Outlines"});
        else s.then(Lines{"tap 160 120", "frames 2"});
        s.typeDeal(encodeDeal(kDeal));
        s.then(Lines{"frames 1", on ? "shot outlines_on" : "shot outlines_off"});
        s.then([&](Lines& out) {
            frames[on] = headless::landscapeRgb();
            out.push_back("frames 1");
            return false;
        });
        s.run();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    size_t changed = 0;
    for (size_t i = 0; i + 2 < frames[1].size(); i += 3) {
        if (std::equal(frames[0].begin() + i, frames[0].begin() + i + 3, frames[1].begin() + i)) continue;
        ++changed;
        EXPECT_EQ(frames[1][i] | frames[1][i + 1] | frames[1][i + 2], 0) << "pixel " << i / 3 << " is not dark";
    }
    // Nine classic pieces of about 80 x 107 pixels have several thousand border pixels.
    EXPECT_GT(changed, 2000u);
}

}  // namespace
