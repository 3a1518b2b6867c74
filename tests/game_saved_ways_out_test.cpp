// The saved game through the whole game: which ways out write the puzzle, and a second way out after
// the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "saved_game_fixtures.h"
#include "screen_fixtures.h"

namespace {

using namespace fixtures;

// The whole game: every way the player leaves writes the puzzle; the system closing the window and an
// exit without a puzzle write nothing. Landscape points: Play (40, 165), the menu tab (314, 5), its abort
// item (314, 55) and quit item (309, 89), the main menu's exit button (58, 224).
TEST(SavedGameWaysOut, ThePlayersWaysOutSaveThePuzzle) {
    fixtures::AssetHome home("saved-ways");
    const std::vector<std::string> play = {"frames 258", "tap 40 165", "frames 2"};
    struct Case {
        const char* what;
        std::vector<std::string> script;
        bool saved;
    };
    const auto then = [&](std::vector<std::string> more) {
        std::vector<std::string> script = play;
        script.insert(script.end(), more.begin(), more.end());
        return script;
    };
    const Case cases[] = {
        {"quit item", then({"tap 314 5", "frames 1", "tap 309 89"}), true},
        {"close button", then({"close"}), true},
        {"quit item, then the close button", then({"tap 314 5", "frames 1", "tap 309 89", "close"}), true},
        {"exit button after the abort item", then({"tap 314 5", "frames 1", "tap 314 55", "frames 2", "tap 58 224"}), true},
        {"exit button before any game", {"frames 258", "tap 58 224"}, false},
        {"system close", play, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset({});
        setAssetFolder(home.path());
        std::remove(dataPath("puzzle_game").c_str());
        std::string error;
        ASSERT_TRUE(headless::loadScript(c.script, error)) << error;
        auto app = std::make_unique<App>();
        EXPECT_EQ(app->run(), 0);
        const std::vector<uint8_t> file = readAll(dataPath("puzzle_game"));
        if (c.saved) {
            ASSERT_GE(file.size(), 4u);
            EXPECT_EQ(loadLE32(file.data()), 9u);  // the 3 x 3 curly puzzle of the menu's defaults
        } else {
            EXPECT_TRUE(file.empty());
        }
    }
    setAssetFolder("");
}

// The desktop may report one click on the close button twice: the second way out finds the board given
// up and must leave the puzzle the first one saved.
TEST(SavedGameWaysOut, ASecondWayOutKeepsTheSavedPuzzle) {
    fixtures::AssetHome home("saved-twice");
    headless::reset({});
    setAssetFolder(home.path());
    std::string error;
    ASSERT_TRUE(headless::loadScript({"frames 258", "tap 40 165", "frames 2"}, error)) << error;
    auto app = std::make_unique<App>();
    EXPECT_EQ(app->run(), 0);  // the script's end closes the window from the system: nothing saved
    ASSERT_TRUE(app->gameMenu.board.active);
    app->quitByPlayer();
    const std::vector<uint8_t> saved = readAll(dataPath("puzzle_game"));
    ASSERT_GT(saved.size(), 4u);
    app->quitByPlayer();
    EXPECT_EQ(readAll(dataPath("puzzle_game")), saved);
    setAssetFolder("");
}

}  // namespace
