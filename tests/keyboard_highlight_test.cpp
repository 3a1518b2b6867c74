// The keyboard's highlight: its way between the controls of each menu and panel, where it shows, and
// what Return, Space and Escape do with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "keyboard_fixtures.h"

namespace {

using namespace keyboard_fixtures;

TEST(KeyHighlight, ArrowsGoToTheNearestControlThatWay) {
    std::unique_ptr<App> app = runScript({"frames 2"});
    struct Case {
        const char* screen;
        uint32_t from, arrow, to;
    };
    // Main menu: 0 left arrow, 1 add, 2 remove, 3 help, 4 right arrow, 5 Play, 6 Options, 7 Exit,
    // 8..11 styles, 12 fewer, 13 more, 14 rotation. Options: 0 volume, 1 flip, 2 rotate key, 3 Back.
    // Game menu: 0 colour, 1 hint, 2 main menu, 3 hide, 4 quit.
    const Case cases[] = {
        {"main", 5, kUp, 0},    {"main", 0, kDown, 5},   {"main", 5, kDown, 6},   {"main", 6, kDown, 7},
        {"main", 7, kDown, 7},  {"main", 5, kRight, 8},  {"main", 8, kLeft, 5},   {"main", 0, kRight, 1},
        {"main", 1, kRight, 2}, {"main", 2, kRight, 3},  {"main", 3, kRight, 4},  {"main", 4, kLeft, 3},
        {"main", 8, kRight, 9}, {"main", 11, kRight, 11}, {"main", 9, kUp, 4},    {"main", 6, kRight, 12},
        {"main", 12, kRight, 13}, {"main", 13, kLeft, 12}, {"main", 7, kRight, 14}, {"main", 14, kLeft, 7},
        {"main", 14, kUp, 12},  {"main", 9, kDown, 12},
        {"options", 0, kDown, 1}, {"options", 1, kDown, 2}, {"options", 2, kDown, 3}, {"options", 3, kDown, 3},
        {"options", 3, kUp, 2},   {"options", 2, kUp, 1},   {"options", 1, kUp, 0},   {"options", 0, kUp, 0},
        {"game", 0, kDown, 1},    {"game", 1, kDown, 2},    {"game", 3, kDown, 4},    {"game", 4, kDown, 4},
        {"game", 4, kUp, 3},      {"game", 0, kUp, 0},      {"game", 2, kLeft, 2},
    };
    const ControlTable main = mainMenuControls(app->mainMenu), options = optionsControls(app->options),
                       game = gameMenuControls(app->gameMenu);
    ASSERT_EQ(main.count, 15u);
    ASSERT_EQ(options.count, 4u);
    ASSERT_EQ(game.count, 5u);
    for (const Case& c : cases) {
        const std::string screen = c.screen;
        const ControlTable& t = screen == "main" ? main : screen == "options" ? options : game;
        EXPECT_EQ(nearestControl(t.items, t.count, c.from, c.arrow), c.to)
            << c.screen << " from " << c.from << " arrow " << c.arrow;
    }
}

TEST(KeyHighlight, FirstKeyShowsItWhereItWasAndTabGoesRound) {
    const ControlTable t = mainMenuControls(MainMenu{});
    KeyHighlight h{5, false};
    EXPECT_TRUE(h.arrow(t.items, t.count, kDown));
    EXPECT_TRUE(h.visible);
    EXPECT_EQ(h.index, 5u) << "the first key only shows the highlight";
    h.arrow(t.items, t.count, kDown);
    EXPECT_EQ(h.index, 6u);
    h.hide();
    h.tab(t.count, false);
    EXPECT_EQ(h.index, 6u);
    for (uint32_t n = 0; n < t.count; ++n) h.tab(t.count, false);
    EXPECT_EQ(h.index, 6u);
    h.tab(t.count, true);
    h.tab(t.count, true);
    EXPECT_EQ(h.index, 4u);
}

TEST(KeyHighlight, MenusFollowTheKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int32_t screen;
        bool highlight;  // the highlight of the screen shown at the end
        uint32_t index;
    };
    const Case cases[] = {
        {"arrows move before Space shows", {key(kDown), key(kDown)}, kScreenMainMenu, true, 6},
        {"Options by keys shows its highlight", {key(kDown), key(kDown), key(32)}, kScreenOptions, true, 0},
        {"Escape goes back from the options", {key(kDown), key(kDown), key(32), key(27)}, kScreenMainMenu, true, 6},
        {"the mouse hides it", {key(kDown), "move 5 5"}, kScreenMainMenu, false, 5},
        {"Help by keys", {key(9, " shift"), key(9, " shift"), key(9, " shift"), key(134)}, kScreenHelp, false, 0},
        // Return is the rotate key, and on the open game menu it works the item as Space does.
        {"Return on the game menu's main menu item",
         {key(32), key(32), "frames 2", key(27), key(kDown), key(kDown), key(134)}, kScreenMainMenu, true, 5},
        {"Space on the game menu's main menu item",
         {key(32), key(32), "frames 2", key(27), key(kDown), key(kDown), key(32)}, kScreenMainMenu, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<App> app = runScript(joined(joined({"frames 258"}, c.keys), {"frames 1"}));
        EXPECT_EQ(app->screenState, c.screen);
        const KeyHighlight& h = c.screen == kScreenOptions ? app->keyboard.options : app->keyboard.mainMenu;
        if (c.screen != kScreenHelp) {
            EXPECT_EQ(h.visible, c.highlight);
            EXPECT_EQ(h.index, c.index);
        }
    }
}

TEST(KeyHighlight, TheRotateKeyRedefinedByKeys) {
    // Options by keys, Down Down to the rotate key's line, Space: the options wait for a key. Space held
    // on (its auto-repeat) is not taken; R is, and Escape then goes back.
    std::unique_ptr<App> app = runScript({"frames 258", key(kDown), key(kDown), key(32), key(kDown), key(kDown),
                                          key(32), key(32, " repeat"), key(32, " repeat"), key('R'), key(27),
                                          "frames 1"});
    EXPECT_EQ(app->settings.rotateKey, static_cast<uint32_t>('R'));
    EXPECT_EQ(app->screenState, kScreenMainMenu);
    // Space and Tab keep their meanings in a game and are not taken; Escape gives up the new key.
    const std::vector<std::string> waiting = {"frames 258", key(kDown), key(kDown), key(32), key(kDown), key(kDown),
                                              key(32)};
    std::unique_ptr<App> refused = runScript(joined(waiting, {key(32), key(9), "frames 1"}));
    EXPECT_TRUE(refused->options.waitingForKey);
    EXPECT_EQ(refused->settings.rotateKey, static_cast<uint32_t>(os::kKeyAction));
    std::unique_ptr<App> givenUp = runScript(joined(waiting, {key(27), "frames 1"}));
    EXPECT_FALSE(givenUp->options.waitingForKey);
    EXPECT_EQ(givenUp->screenState, kScreenOptions);
    EXPECT_EQ(givenUp->settings.rotateKey, static_cast<uint32_t>(os::kKeyAction));
}

TEST(KeyHighlight, PanelsTakeTheKeysWhileOpen) {
    // Options' assists (A opens them): Down shows the highlight, Space ticks the first, Down and Space
    // the second.
    std::unique_ptr<App> options = runScript({"frames 258", key(kDown), key(kDown), key(32), "frames 1", key('A'),
                                              key(kDown), key(32), key(kDown), key(32), "frames 1"});
    EXPECT_EQ(options->screenState, kScreenOptions);
    EXPECT_TRUE(options->extras.assists.has(kAssistKeepInSight));
    EXPECT_TRUE(options->extras.assists.has(kAssistOutlines));
    EXPECT_TRUE(options->extras.assistsPanel.isOpen);

    // The deals, opened by a long press on the title: the highlight on its first item, where Space plays
    // today's puzzle.
    const std::vector<std::string> longPress = {"frames 258", "down 160 15", "frames 80", "up 160 15", key(kDown)};
    std::unique_ptr<App> deals = runScript(longPress);
    EXPECT_TRUE(deals->extras.dealPanel.isOpen);
    EXPECT_TRUE(deals->keyboard.panel.visible);
    EXPECT_FALSE(deals->keyboard.mainMenu.visible);
    std::unique_ptr<App> today = runScript(joined(longPress, {key(32), "frames 2"}));
    EXPECT_EQ(today->screenState, kScreenGame);
    EXPECT_FALSE(today->extras.dealPanel.isOpen);

    // The game's extras, opened by a long press on the tab: Progress (the fifth item) tells the count;
    // Escape still closes the panel.
    std::unique_ptr<App> game = runScript(joined(kKeyGame, {"down 314 5", "frames 80", "up 314 5", key(kDown),
                                                            key(kDown), key(kDown), key(kDown), key(kDown), key(32),
                                                            "frames 1"}));
    EXPECT_FALSE(game->extras.extrasPanel.isOpen);
    EXPECT_EQ(game->extras.notice.text, "9 groups left of 9 pieces");
    std::unique_ptr<App> closed =
        runScript(joined(kKeyGame, {"down 314 5", "frames 80", "up 314 5", key(kDown), key(27), "frames 1"}));
    EXPECT_FALSE(closed->extras.extrasPanel.isOpen);
    EXPECT_FALSE(closed->gameMenu.isOpen);
}

}  // namespace
