// What the game offers by what the device has: on a touch screen a flick along the main menu's picture
// strip that starts on the middle picture slides the strip and only a tap there starts a game (elsewhere
// a press on the middle picture starts the game at once, as the handheld's stylus did); where the device
// can share, the extras panel and the finished puzzle's card offer the deal; what happens in a game is
// announced for a player who cannot see the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "play_session.h"

namespace {

using namespace fixtures;

// The middle picture's centre on the landscape screen.
constexpr int32_t kMiddleX = 159, kMiddleY = 71;

TEST(PictureStrip, AFlickSlidesTheStripAndOnlyATapStartsAGame) {
    struct Case {
        const char* what;
        bool touch;
        Lines gesture;  // after the press on the middle picture
        bool started;   // a game started
        int slid;       // the pictures the strip moved: +1 the next, -1 the one before
    };
    const Case cases[] = {
        {"a tap on a touch screen", true, {"up 160 72"}, true, 0},
        {"a flick to the left", true, {"move 150 71", "move 130 71", "move 110 71", "up 100 71"}, false, 1},
        {"a flick to the right", true, {"move 170 71", "move 190 71", "up 210 71"}, false, -1},
        {"a drag across the strip", true, {"move 159 90", "move 159 110", "up 159 110"}, false, 0},
        {"a press with the mouse", false, {}, true, 0},
    };
    for (const Case& c : cases) {
        Session s;
        s.traits.touch = c.touch;
        const PictureEntry* before = nullptr;
        const PictureEntry* expected = nullptr;  // the picture the strip should bring to the middle
        bool startedAtPress = false;
        s.then(Lines{"frames 2", "tap 160 120", "frames 2"});
        s.then([&](Lines& out) {
            const MainMenu& menu = s.app->mainMenu;
            before = menu.slots[menu.selectedSlot].entry;
            // The finger moving left brings in the picture on the right, as a tap on it does.
            expected = menu.slots[(menu.selectedSlot + 4 + c.slid) % 4].entry;
            out.push_back("down " + std::to_string(kMiddleX) + " " + std::to_string(kMiddleY));
            return false;
        });
        s.then([&](Lines& out) {
            startedAtPress = s.app->screenState == kScreenGame;
            out = c.gesture;
            out.push_back("frames 30");
            return false;
        });
        s.then([&](Lines& out) {
            const MainMenu& menu = s.app->mainMenu;
            EXPECT_EQ(s.app->screenState == kScreenGame, c.started) << c.what;
            // Without touch the handheld's rule stands: the press itself starts the game.
            EXPECT_EQ(startedAtPress, c.started && !c.touch) << c.what;
            if (!c.started) {
                EXPECT_FALSE(menu.sliding) << c.what;
                EXPECT_EQ(menu.slots[menu.selectedSlot].entry, expected) << c.what;
                if (c.slid != 0) {
                    EXPECT_NE(expected, before) << c.what;
                }
            }
            out.push_back("frames 1");
            return false;
        });
        s.run();
    }
}

TEST(DealSharing, ThePanelAndTheCardOfferTheDealWhereTheDeviceShares) {
    for (const bool sharing : {true, false}) {
        Session s;
        s.traits.sharing = sharing;
        const std::string code = encodeDeal(kDeal);
        const auto offers = [](const ItemPanel& panel) {
            return std::any_of(panel.items.begin(), panel.items.end(),
                               [](const PanelItem& i) { return i.text == "Share the deal"; });
        };
        // Frames on the game screen pass 10 ms apart: 80 of them hold the tab past the long press.
        s.then(Lines{"frames 2", "down 314 5", "frames 80", "up 314 5", "frames 1"});
        s.then([&](Lines& out) {
            EXPECT_TRUE(s.extras().extrasPanel.isOpen);
            EXPECT_EQ(offers(s.extras().extrasPanel), sharing) << sharing;
            out.push_back(sharing ? tapRow(s.extras().extrasPanel, "Share the deal") : "key 27");
            out.push_back("frames 1");
            return false;
        });
        HomeRun placing(s, HomeRun::Order::Connected);
        s.then([&](Lines& out) {
            EXPECT_FALSE(s.extras().extrasPanel.isOpen) << "the share row left the panel open";
            EXPECT_EQ(countLog("deal shared " + code), sharing ? 1u : 0u);
            return placing.step(out);
        });
        // The celebration lasts up to three seconds before the card.
        uint32_t framesWaited = 0;
        s.then(eachFrame([&] { return !s.extras().card.isOpen && ++framesWaited < 400; }));
        s.then([&](Lines& out) {
            const ItemPanel& card = s.extras().card;
            EXPECT_TRUE(card.isOpen);
            EXPECT_EQ(offers(card), sharing);
            out.push_back(sharing ? tapRow(card, "Share the deal") : "frames 1");
            out.push_back("frames 1");
            return false;
        });
        s.then([&](Lines& out) {
            // Sharing keeps the card.
            EXPECT_TRUE(s.extras().card.isOpen);
            EXPECT_EQ(countLog("deal shared " + code), sharing ? 2u : 0u);
            out.push_back("frames 1");
            return false;
        });
        s.run(code);
        EXPECT_TRUE(s.board().completed);
    }
}

// Every drop that joins says how many groups are left, the finish says so with the time and moves, and
// a notice is said as it is shown.
TEST(Announcements, JoinsTheFinishAndNoticesAreSaid) {
    Session s;
    s.announcements = true;
    s.then(Lines{"frames 2", "key 8", "frames 1"});
    HomeRun placing(s, HomeRun::Order::Connected);
    s.then([&](Lines& out) { return placing.step(out); });
    s.run(encodeDeal(kDeal));
    ASSERT_TRUE(s.board().completed);
    std::vector<std::string> said;
    for (const std::string& line : headless::log())
        if (line.rfind("announce ", 0) == 0) said.push_back(line.substr(9));
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said.front(), "Nothing to undo");
    uint32_t last = 10;
    for (size_t i = 1; i + 1 < said.size(); ++i) {
        uint32_t groups = 0, pieces = 0;
        ASSERT_EQ(std::sscanf(said[i].c_str(), "%u groups left of %u pieces", &groups, &pieces), 2) << said[i];
        EXPECT_EQ(pieces, 9u);
        EXPECT_LT(groups, last) << "a drop that joined nothing was said";
        EXPECT_GT(groups, 1u);
        last = groups;
    }
    EXPECT_EQ(said.back().rfind("Puzzle complete! Time ", 0), 0u) << said.back();
    EXPECT_NE(said.back().find(", moves "), std::string::npos) << said.back();
}

}  // namespace
