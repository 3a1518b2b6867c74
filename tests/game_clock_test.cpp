// The play clock on the virtual tick count: what it counts while played, paused by the menu, the hidden
// or unfocused window and a minute without a touch; the move count; and the progress count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board_progress.h"
#include "game/play_clock.h"
#include "saved_game_fixtures.h"

namespace {

enum Action { Touch, Move, Pause, Resume };

struct Event {
    uint32_t at;  // ms after the start
    Action action;
    uint8_t reason;
};

TEST(PlayClockTest, CountsOnlyWhilePlayCanGoOn) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        uint32_t end;       // ms after the start at which the clock is read
        uint32_t expected;  // ms counted
        uint32_t moves;
    };
    const Case cases[] = {
        {"plain play", {{1000, Touch, 0}, {30000, Move, 0}}, 50000, 50000, 1},
        {"menu open 10 s", {{5000, Pause, kPausedByMenu}, {15000, Resume, kPausedByMenu}}, 20000, 10000, 0},
        {"hidden and unfocused overlap",
         {{1000, Pause, kPausedHidden}, {2000, Pause, kPausedUnfocused}, {5000, Resume, kPausedHidden},
          {9000, Resume, kPausedUnfocused}, {9500, Touch, 0}},
         10000, 2000, 0},
        // Idle: the minute after the last touch counts, the rest does not, until the next touch.
        {"idle after a touch", {{10000, Touch, 0}}, 200000, 70000, 0},
        {"idle, then touched again", {{10000, Move, 0}, {300000, Move, 0}}, 305000, 75000, 2},
        // A window shown again without a touch after a long absence stays stopped until touched.
        {"back from hiding without a touch",
         {{1000, Pause, kPausedHidden}, {500000, Resume, kPausedHidden}}, 600000, 1000, 0},
        // The minute without a touch runs on while hidden: 20 s before, 30 s after.
        {"back from hiding within the minute",
         {{20000, Pause, kPausedHidden}, {30000, Resume, kPausedHidden}}, 200000, 50000, 0},
    };
    for (const Case& c : cases) {
        for (const uint32_t start : {1000u, 0xFFFFF000u}) {  // the second crosses the tick count's wrap
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
            PlayClock clock;
            clock.start(start);
            for (const Event& e : c.events) {
                const uint32_t now = start + e.at;
                if (e.action == Touch) clock.touch(now);
                else if (e.action == Move) clock.addMove(now);
                else clock.setPaused(e.reason, e.action == Pause, now);
            }
            EXPECT_EQ(clock.elapsedAt(start + c.end), c.expected);
            clock.update(start + c.end);
            EXPECT_EQ(clock.elapsed, c.expected);
            EXPECT_EQ(clock.moves, c.moves);
        }
    }
}

TEST(PlayClockTest, AResumedPuzzleGoesOnFromItsTime) {
    PlayClock clock;
    clock.start(5000, 123456, 42);
    clock.addMove(8000);
    EXPECT_EQ(clock.elapsedAt(9000), 127456u);
    EXPECT_EQ(clock.moves, 43u);
    // The count stops at its largest value instead of wrapping.
    clock.start(0, UINT32_MAX - 10);
    EXPECT_EQ(clock.elapsedAt(50), UINT32_MAX);
}

TEST(PlayClockTest, TimeIsShownInMinutesAndSeconds) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0:00"}, {59999, "0:59"}, {61000, "1:01"}, {3599000, "59:59"}, {3723000, "1:02:03"}};
    for (const auto& c : cases) {
        char text[16];
        formatPlayTime(c.first, text);
        EXPECT_STREQ(text, c.second) << c.first;
    }
}

// Progress counts the groups on the board: pieces that together cover the whole picture in two
// groups are not finished.
class ProgressTest : public fixtures::SavedGameTest {};

TEST_F(ProgressTest, CountsTheGroupsLeft) {
    PuzzleBoard board;
    newGame(board, kStyleRectangular, false, 4, 4);
    EXPECT_EQ(progressText(boardProgress(board)), "16 groups left of 16 pieces");
    Piece* pieces = board.pieces.get();
    ASSERT_TRUE(pieces[0].join(pieces[1], pieces, 16, nullptr));
    EXPECT_EQ(progressText(boardProgress(board)), "15 groups left of 16 pieces");
    // Two groups of eight: every piece belongs to a group of two or more, and two are left.
    for (uint32_t i = 2; i < 8; ++i) ASSERT_TRUE(pieces[0].join(pieces[i], pieces, 16, nullptr));
    for (uint32_t i = 9; i < 16; ++i) ASSERT_TRUE(pieces[8].join(pieces[i], pieces, 16, nullptr));
    EXPECT_EQ(progressText(boardProgress(board)), "2 groups left of 16 pieces");
    ASSERT_TRUE(pieces[0].join(pieces[8], pieces, 16, nullptr));
    EXPECT_EQ(progressText(boardProgress(board)), "All 16 pieces joined");
    PuzzleBoard empty;
    EXPECT_EQ(progressText(boardProgress(empty)), "0 groups left of 0 pieces");
}

}  // namespace
