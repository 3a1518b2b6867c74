// The game menu's way to the main menu keeps the puzzle in play: it is written as a quit writes it, and
// Play asks whether to go on with it before it deals a new one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "play_session.h"

namespace {

using namespace fixtures;

// A piece's position; equality compares both coordinates exactly, so two boards match only when
// every piece stands exactly where it stood.
struct Place {
    float x, y;
    bool operator==(const Place& o) const { return x == o.x && y == o.y; }
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// clock check below relies on.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Positions in piece index order, so comparing two lists compares each piece with itself.
std::vector<Place> places(const PuzzleBoard& board) {
    std::vector<Place> out;
    for (uint32_t i = 0; i < board.pieceCount; ++i) out.push_back({board.pieces[i].x, board.pieces[i].y});
    return out;
}

// Landscape points: Play (40, 165), the menu tab (314, 5) and its main menu item (314, 55).
TEST(KeptPuzzle, TheMainMenuItemKeepsThePuzzleAndPlayOffersItAgain) {
    const struct {
        const char* answer;
        bool goesOn;
    } cases[] = {{"yes", true}, {"no", false}, {"unshown", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Session s;
        std::vector<Place> left;
        // Start, Play, drag the top piece from (160, 120) to (200, 150) so the clock counts one
        // move, then the menu tab and its main menu item.
        s.then(Lines{"tap 160 120", "frames 2", "tap 40 165", "frames 2", "down 160 120", "move 200 150", "frames 1",
                     "up 200 150", "frames 1", "tap 314 5", "frames 1", "tap 314 55", "frames 2"});
        s.then([&](Lines& out) {
            EXPECT_EQ(s.app->screenState, kScreenMainMenu);
            left = places(s.board());
            const std::vector<uint8_t> file = readAll(dataPath("puzzle_game"));
            // The first four bytes, read little-endian, must hold 9 for the kept 3 x 3 puzzle.
            EXPECT_TRUE(file.size() >= 4 && loadLE32(file.data()) == 9u) << "the puzzle left was not written";
            EXPECT_EQ(readAll(dataPath("puzzle_clock")).empty(), false) << "its time and moves were not written";
            out.insert(out.end(), {"tap 40 165", std::string("answer ") + c.answer, "frames 2"});
            return false;
        });
        s.then([&](Lines& out) {
            EXPECT_EQ(s.app->screenState, kScreenGame);
            EXPECT_EQ(places(s.board()) == left, c.goesOn);
            // The drag's single move survives only when the kept puzzle goes on; a fresh deal
            // starts at zero.
            EXPECT_EQ(s.extras().clock.moves, c.goesOn ? 1u : 0u);
            out.push_back("frames 1");
            return false;
        });
        s.run();
        // The offer is asked exactly once per case, and its logged answer is the one given.
        EXPECT_EQ(countLog("message \"Would you like to load the current incomplete puzzle?\" \"Info\" -> " +
                           std::string(c.answer)),
                  1u);
    }
}

// A finished puzzle is not offered again: Play deals at once.
TEST(KeptPuzzle, AFinishedPuzzleIsNotOffered) {
    Session s;
    HomeRun placing(s, HomeRun::Order::Connected);
    s.then([&](Lines& out) { return placing.step(out); });
    // After the waiting frames the tap takes the card away, then the menu tab, its main menu item
    // and Play.
    s.then(Lines{"frames 200", "tap 160 120", "frames 1", "tap 314 5", "frames 1", "tap 314 55", "frames 2",
                 "tap 40 165", "frames 2"});
    s.then([&](Lines& out) {
        EXPECT_TRUE(s.board().active && !s.board().completed) << "Play dealt no new puzzle";
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));
    EXPECT_EQ(countLog("sound complete"), 1u);
    // No message line at all: Play asked nothing before dealing.
    for (const std::string& line : headless::log()) EXPECT_EQ(line.rfind("message", 0), std::string::npos) << line;
}

}  // namespace
