// The finished puzzle, played to its end: a 3 x 3 deal brought together piece by piece where the
// picture belongs, the celebration over the finished picture (at most three seconds on the game's
// clock; a tap skips it to the card), the completion chime as before, the game going on after the
// card, and undo taking the finish back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/play_records.h"
#include "play_session.h"
#include "screens/picture_catalogue.h"

namespace {

using namespace fixtures;

// A drop that fits two groups at once joins both: the pieces away from each other go home first, then
// the ones between them, each of which fits up to four groups. The drop that makes the picture whole
// finishes the puzzle.
TEST(FinishedPuzzle, TheDropThatMakesThePictureWholeFinishesIt) {
    Session s;
    s.then(Lines{"tap 160 120", "frames 2"});
    s.typeDeal(encodeDeal(kDeal));
    HomeRun placing(s, HomeRun::Order::Alternate);
    uint32_t completedAt = 0, mostJoinsInADrop = 0;
    uint32_t leadersBefore = 0;
    placing.afterDrop = [&] {
        const uint32_t now = leaders(s.board());
        if (leadersBefore > now + 1) mostJoinsInADrop = std::max(mostJoinsInADrop, leadersBefore - now);
        leadersBefore = now;
        if (s.board().completed && completedAt == 0) completedAt = placing.drops;
    };
    s.then([&](Lines&) {
        leadersBefore = leaders(s.board());
        return false;
    });
    s.then([&](Lines& out) { return placing.step(out); });
    s.run();

    ASSERT_FALSE(placing.stuck);
    EXPECT_TRUE(placing.allPlaced());
    EXPECT_GE(mostJoinsInADrop, 2u) << "no drop fitted two groups: the play shows nothing";
    EXPECT_EQ(completedAt, placing.drops) << "the puzzle completed at another drop than the last";
    EXPECT_TRUE(s.extras().celebration.active || s.extras().card.isOpen);
    EXPECT_EQ(countLog("sound complete"), 1u);
}

// Every line of the extras panel and of the card, the deal's code the longest, keeps clear of the
// panel's frame (the font's widest letters make the widest code).
TEST(FinishedPuzzle, TheDealsCodeKeepsInsideThePanelAndTheCard) {
    Session s;
    const auto inside = [&](const ItemPanel& panel) {
        EXPECT_TRUE(panel.isOpen);
        for (const PanelItem& item : panel.items)
            EXPECT_LE(s.app->font.measure(item.text.c_str()) + 8, panel.width) << item.text;
    };
    s.then(Lines{"down 314 5", "frames 80", "up 314 5", "frames 1"});
    s.then([&](Lines& out) {
        inside(s.extras().extrasPanel);
        s.extras().dealCode = "MMMMWWWWMMMM";
        out.insert(out.end(), {"key 27", "frames 1", "down 314 5", "frames 80", "up 314 5",
                               "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        inside(s.extras().extrasPanel);
        out.insert(out.end(), {"key 27", "frames 1"});
        return false;
    });
    HomeRun placing(s, HomeRun::Order::Connected);
    s.then([&](Lines& out) { return placing.step(out); });
    s.then(Lines{"frames 1", "tap 160 120", "frames 1"});
    s.then([&](Lines& out) {
        inside(s.extras().card);
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));
}

TEST(FinishedPuzzle, CelebrationAtMostThreeSecondsOverThePictureThenTheCard) {
    Session s;
    HomeRun placing(s, HomeRun::Order::Connected);
    s.then([&](Lines& out) { return placing.step(out); });
    struct Seen {
        uint32_t time;
        bool celebrating, card;
        std::vector<uint8_t> frame;
    };
    std::vector<Seen> seen;
    uint32_t start = 0;
    std::vector<char> savedAtFinish;
    s.then(eachFrame([&] {
        if (seen.empty()) {
            start = s.extras().celebration.start;
            std::ifstream saved(s.home.path() + "/puzzle_game", std::ios::binary);
            savedAtFinish.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());
        }
        const GameExtras& extras = s.extras();
        seen.push_back({headless::now(), extras.celebration.active, extras.card.isOpen, headless::landscapeRgb()});
        return !seen.back().card && seen.size() < 400;
    }));
    // The touch that takes the card away is the game's as always: here it grabs the finished picture.
    s.then(Lines{"shot card", "tap 160 120", "frames 1", "shot after_card"});
    std::vector<uint8_t> bare;
    s.then([&](Lines& out) {
        bare = headless::landscapeRgb();
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));

    ASSERT_FALSE(placing.stuck);
    EXPECT_TRUE(placing.allPlaced());
    EXPECT_TRUE(s.board().completed);
    EXPECT_EQ(countLog("sound complete"), 1u);
    // The finished puzzle left the saved game at once, with its record: a crash during the celebration
    // offers nothing at the next start.
    EXPECT_EQ(savedAtFinish, std::vector<char>(4, 0));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen.front().celebrating) << "no celebration after the last drop";
    EXPECT_TRUE(seen.back().card) << "no card after the celebration";
    // Each entry is taken after its frame was drawn and its period slept.
    for (const Seen& f : seen) {
        if (!f.celebrating) continue;
        EXPECT_LE(f.time - start, kCelebrationLength + 20) << "the celebration lasted too long";
        // Sparks in every frame of it, over the picture that shows once the card is gone.
        EXPECT_NE(f.frame, bare) << "a bare frame " << f.time - start << " ms into the celebration";
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[seen.size() - 2].celebrating);
    EXPECT_GE(seen[seen.size() - 2].time - start, kCelebrationLength - 40) << "the celebration ended early";
    EXPECT_LE(seen.back().time - start, kCelebrationLength + 40) << "the card came late";
    EXPECT_FALSE(s.extras().card.isOpen);
    EXPECT_FALSE(s.extras().coversGame(*s.app));
}

TEST(FinishedPuzzle, ATapSkipsTheCelebrationToTheCardAndTheGameGoesOn) {
    Session s;
    HomeRun placing(s, HomeRun::Order::Connected);
    s.then([&](Lines& out) { return placing.step(out); });
    float x = 0, y = 0;
    uint32_t tapped = 0;
    s.then([&](Lines& out) {
        EXPECT_TRUE(s.extras().celebration.active);
        out.insert(out.end(), {"frames 25", "shot celebration"});
        return false;
    });
    s.then([&](Lines& out) {
        const Piece* picture = s.board().drawOrder[s.board().pieceCount - 1];
        x = picture->x;
        y = picture->y;
        tapped = headless::now();
        out.insert(out.end(), {"down 160 120", "move 170 130", "up 170 130", "frames 1", "shot skipped"});
        return false;
    });
    s.then([&](Lines& out) {
        EXPECT_FALSE(s.extras().celebration.active) << "the tap did not end the celebration";
        EXPECT_TRUE(s.extras().card.isOpen) << "the card did not follow the skipped celebration";
        EXPECT_LT(headless::now() - tapped, 100u);
        const Piece* picture = s.board().drawOrder[s.board().pieceCount - 1];
        EXPECT_EQ(picture->x, x) << "the skipping tap moved the picture";
        EXPECT_EQ(picture->y, y);
        // The card goes with the next touch, which then drags the finished picture as the game always did.
        out.insert(out.end(), {"down 160 120", "move 180 130", "up 180 130", "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        EXPECT_FALSE(s.extras().card.isOpen);
        const Piece* picture = s.board().drawOrder[s.board().pieceCount - 1];
        EXPECT_NE(picture->x, x) << "the finished picture could not be dragged after the card";
        // The menu's tab opens the menu.
        out.insert(out.end(), {"tap 314 5", "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        EXPECT_TRUE(s.app->gameMenu.isOpen);
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));

    ASSERT_FALSE(placing.stuck);
    EXPECT_TRUE(s.board().completed);
    EXPECT_EQ(countLog("sound complete"), 1u);
    const auto& log = headless::log();
    const auto chime = std::find(log.begin(), log.end(), "sound complete");
    ASSERT_NE(chime, log.begin());
    EXPECT_EQ(*(chime - 1), "sound glue");
}

// Undo during the celebration takes the finish back: no card then claims a complete puzzle.
TEST(FinishedPuzzle, UndoingTheLastDropEndsTheCelebration) {
    Session s;
    HomeRun placing(s, HomeRun::Order::Connected);
    s.then([&](Lines& out) { return placing.step(out); });
    s.then([&](Lines& out) {
        EXPECT_TRUE(s.extras().celebration.active);
        out.insert(out.end(), {"frames 20", "key 90 ctrl", "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        EXPECT_FALSE(s.board().completed);
        EXPECT_FALSE(s.extras().celebration.active) << "the celebration went on over an unfinished puzzle";
        out.push_back("frames 400");
        return false;
    });
    s.run(encodeDeal(kDeal));

    ASSERT_FALSE(placing.stuck);
    EXPECT_FALSE(s.board().completed);
    EXPECT_FALSE(s.extras().card.isOpen) << "a card over an unfinished puzzle";
}

// A finish whose record cannot be stored shows no "New record!" and no "Best" that is not stored, and the
// player is told why; the finished puzzle leaves the saved game first.
TEST(FinishedPuzzle, ARecordThatIsNotStoredIsNotShown) {
    const RecordKey key{kPresetPictures[kDeal.picture], static_cast<uint8_t>(1u << kDeal.style), 9, kDeal.rotation};
    PlayRecords slow;
    slow.enter(key, 0xFFFFFFF0u, 1000);
    const std::vector<uint8_t> stored = slow.serialise();
    struct Case {
        const char* what;
        std::vector<uint8_t> records;  // empty: a folder in the file's place
        const char* told;
        bool best;  // the card shows the stored record as the best
    };
    const Case cases[] = {
        {"the write fails", stored, "Your record could not be kept: no permission.", true},
        {"the file cannot be read", {}, "Your record could not be kept: the records file could not be read, and is left as it is.",
         false},
        {"the file is damaged", {'T', 'V', 'R', 'C', 9}, "Your record could not be kept: the records file could not be read, "
         "and is left as it is.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        const std::string recordsPath = s.home.path() + "/records";
        if (c.records.empty()) std::filesystem::create_directory(recordsPath);
        else std::ofstream(recordsPath, std::ios::binary).write(reinterpret_cast<const char*>(c.records.data()),
                                                                static_cast<std::streamsize>(c.records.size()));
        // Every write fails: the records' among them.
        if (c.records == stored) injectReplaceFailure(ReplaceStep::Rename);
        HomeRun placing(s, HomeRun::Order::Connected);
        s.then([&](Lines& out) { return placing.step(out); });
        s.then(Lines{"tap 160 120", "frames 1"});
        std::vector<std::string> card;
        s.then([&](Lines& out) {
            for (const PanelItem& item : s.extras().card.items) card.push_back(item.text);
            out.push_back("frames 1");
            return false;
        });
        s.run(encodeDeal(kDeal));
        injectReplaceFailure(ReplaceStep::None);

        ASSERT_FALSE(placing.stuck);
        ASSERT_TRUE(s.board().completed);
        ASSERT_FALSE(card.empty()) << "no card";
        for (const std::string& line : card) EXPECT_EQ(line.find("New record!"), std::string::npos);
        const bool best = std::any_of(card.begin(), card.end(), [](const std::string& l) { return l.find("Best") == 0; });
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(countLog(std::string("message \"") + c.told + "\" \"Error\" -> ok"), 1u);
        if (c.records.empty()) EXPECT_TRUE(std::filesystem::is_directory(recordsPath));
        else EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(std::ifstream(recordsPath, std::ios::binary).rdbuf()),
                                            std::istreambuf_iterator<char>()),
                       c.records);
    }
}

// The card starts the next puzzle: "Play again" deals the finished deal once more, piece for piece,
// "New deal" the same picture, style and count dealt anew; by a tap or by the keys.
TEST(FinishedPuzzle, TheCardPlaysTheDealAgainOrANewOne) {
    struct Case {
        const char* what;
        Lines choose;  // with the card open
        bool sameDeal;
    };
    const Case cases[] = {
        {"Play again by a tap", {}, true},
        {"New deal by a tap", {}, false},
        {"New deal by the keys (Return is the rotate key)", {"key 40", "key 40", "key 134"}, false},
    };
    const auto layout = [](const PuzzleBoard& board) {
        std::vector<int32_t> places;
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            places.push_back(static_cast<int32_t>(board.pieces[i].x));
            places.push_back(static_cast<int32_t>(board.pieces[i].y));
        }
        return places;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        std::vector<int32_t> dealt, again;
        std::string codeBefore, codeAfter;
        s.then([&](Lines& out) {
            dealt = layout(s.board());
            codeBefore = s.extras().dealCode;
            out.push_back("frames 1");
            return false;
        });
        HomeRun placing(s, HomeRun::Order::Connected);
        s.then([&](Lines& out) { return placing.step(out); });
        s.then(Lines{"tap 20 230", "frames 1"});
        s.then([&](Lines& out) {
            EXPECT_TRUE(s.extras().card.isOpen);
            if (!c.choose.empty()) out = c.choose;
            else out.push_back(tapRow(s.extras().card, c.sameDeal ? "Play again" : "New deal"));
            out.push_back("frames 2");
            return false;
        });
        s.then([&](Lines& out) {
            again = layout(s.board());
            codeAfter = s.extras().dealCode;
            out.push_back("frames 1");
            return false;
        });
        s.run(encodeDeal(kDeal));

        ASSERT_FALSE(placing.stuck);
        EXPECT_FALSE(s.board().completed) << "no new puzzle";
        EXPECT_FALSE(s.extras().card.isOpen);
        ASSERT_EQ(again.size(), dealt.size()) << "another piece count";
        EXPECT_EQ(again == dealt, c.sameDeal);
        EXPECT_EQ(codeAfter == codeBefore, c.sameDeal) << codeBefore << " then " << codeAfter;
        EXPECT_EQ(codeAfter.empty(), false);
    }
}

}  // namespace
