// Turning a held piece with the mouse alone: the right button while the left one holds it, and the
// wheel (a step towards the player turns it clockwise as seen, a step away the rotate key's way).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_session.h"

namespace {

using namespace fixtures;

// Rectangular pieces of the first preset, 3 x 3, turned.
const Deal kTurnedDeal{0, 0, 1, true, 7};

TEST(MouseTurn, TheRightButtonAndTheWheelTurnTheHeldPiece) {
    const struct Case {
        const char* what;
        std::vector<std::string> lines;  // played while the piece is held
        bool held;                       // the lines come between the stylus down and up
        uint8_t quarters;                // the rotate key's quarter turns they make
        uint32_t moves;
    } cases[] = {
        {"right button", {"right"}, true, 1, 1},
        {"wheel towards the player", {"wheel -1"}, true, 3, 1},
        {"wheel away from the player", {"wheel 1"}, true, 1, 1},
        {"two steps towards the player", {"wheel -2"}, true, 2, 2},
        {"a step each way", {"wheel 1", "wheel -1"}, true, 0, 2},
        {"right button with nothing held", {"right"}, false, 0, 0},
        {"wheel with nothing held", {"wheel -1"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        const Piece* piece = nullptr;
        uint8_t before = 0;
        uint32_t movesBefore = 0;
        s.then([&](Lines& out) {
            piece = s.board().drawOrder[s.board().pieceCount - 1];
            before = piece->rotation;
            movesBefore = s.extras().clock.moves;
            int32_t x = 0, y = 0;
            EXPECT_TRUE(grabPoint(*s.app, *piece, 0, 0, x, y));
            if (!c.held) out.insert(out.end(), c.lines.begin(), c.lines.end());
            out.push_back(at("down", x, y));
            if (c.held) out.insert(out.end(), c.lines.begin(), c.lines.end());
            out.insert(out.end(), {"frames 1", at("up", x, y), "frames 1"});
            return false;
        });
        s.then([&](Lines& out) {
            EXPECT_EQ(piece->rotation, static_cast<uint8_t>((before + c.quarters) % 4));
            EXPECT_EQ(s.extras().clock.moves - movesBefore, c.moves);
            out.push_back("frames 1");
            return false;
        });
        s.run(encodeDeal(kTurnedDeal));
    }
}

// Without rotation nothing turns, and the wheel only scrolls the help.
TEST(MouseTurn, NothingTurnsInAGameWithoutRotation) {
    Session s;
    std::vector<uint8_t> before;
    s.then([&](Lines& out) {
        const Piece* piece = s.board().drawOrder[s.board().pieceCount - 1];
        for (uint32_t i = 0; i < s.board().pieceCount; ++i) before.push_back(s.board().pieces[i].rotation);
        int32_t x = 0, y = 0;
        EXPECT_TRUE(grabPoint(*s.app, *piece, 0, 0, x, y));
        out.insert(out.end(), {at("down", x, y), "right", "wheel -1", "wheel 1", "frames 1", at("up", x, y), "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        for (uint32_t i = 0; i < s.board().pieceCount; ++i) EXPECT_EQ(s.board().pieces[i].rotation, before[i]) << i;
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));
}

}  // namespace
