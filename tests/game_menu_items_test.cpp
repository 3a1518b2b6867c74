// The game menu's tab and items: the areas and their order, opening and closing, the colour chooser, the
// hint, the abort, hide and quit items, and the areas kept when the menu's pictures are missing.
#include <gtest/gtest.h>

#include <string>

#include "game/game_menu.h"
#include "ui/screen_request.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "game_menu_fixtures.h"
#include "temp_folder.h"

namespace {

using namespace fixtures;

bool quitPosted() {
    os::Message m;
    while (os::peekMessage(m))
        if (m.code == os::kMsgQuit) return true;
    return false;
}

TEST_F(GameMenuTest, InitSetsTheAreasFromThePictures) {
    EXPECT_FALSE(menu.isOpen);
    EXPECT_EQ(menu.currentImage, &menu.closedImage);
    EXPECT_EQ(menu.closedImage.x, 0);
    EXPECT_EQ(menu.closedImage.y, 0);
    struct Case {
        const Button& area;
        uint16_t x, width, height, id;
    };
    const Case cases[] = {
        {menu.abortArea, 48, 16, 40, 11}, {menu.colourArea, 13, 18, 40, 11}, {menu.minimiseArea, 64, 16, 40, 11},
        {menu.quitArea, 80, 18, 40, 11},  {menu.hintArea, 31, 17, 40, 20},   {menu.toggleArea, 0, 12, 40, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.area.x, c.x);
        EXPECT_EQ(c.area.y, 0);
        EXPECT_EQ(c.area.width, c.width);
        EXPECT_EQ(c.area.height, c.height);
        EXPECT_EQ(c.area.id, c.id);
    }
}

TEST_F(GameMenuTest, TabOpensAndClosesTheMenuWithAClick) {
    tap(5, 5);
    EXPECT_TRUE(menu.isOpen);
    EXPECT_EQ(menu.currentImage, &menu.openImage);
    EXPECT_EQ(countLog("sound click"), 1u);
    tap(5, 5);
    EXPECT_FALSE(menu.isOpen);
    EXPECT_EQ(countLog("sound click"), 2u);
    tap(12, 40);  // the tab's far corner, both edges counted
    EXPECT_TRUE(menu.isOpen);
    menu.toggle();
    tap(13, 40);  // beside it, without a piece: nothing
    EXPECT_FALSE(menu.isOpen);
    EXPECT_EQ(countLog("sound click"), 3u);
}

// Each item of the open strip, tested in the order abort, colour, minimise, quit, hint, tab.
TEST_F(GameMenuTest, OpenMenuItemsByColumn) {
    struct Case {
        int32_t x, y;
        int32_t result;
        bool openAfter;
        int32_t screen;
        const char* logged;  // besides the click
    };
    const Case cases[] = {
        {13, 20, kMenuActed, true, kScreenGame, "colour chooser -> cancel"},
        {31, 20, kMenuActed, true, kScreenGame, "colour chooser -> cancel"},
        {32, 20, kMenuHintToggled, false, kScreenGame, nullptr},
        {47, 40, kMenuHintToggled, false, kScreenGame, nullptr},
        {48, 20, kMenuActed, false, kScreenMainMenu, nullptr},
        {50, 0, kMenuActed, false, kScreenMainMenu, nullptr},
        {64, 20, kMenuActed, false, kScreenMainMenu, nullptr},
        {65, 20, kMenuActed, true, kScreenGame, "window hidden"},
        {80, 20, kMenuActed, true, kScreenGame, "window hidden"},
        {81, 20, kMenuQuit, true, kScreenGame, nullptr},
        {98, 40, kMenuQuit, true, kScreenGame, nullptr},
        {5, 20, kMenuActed, false, kScreenGame, nullptr},  // the tab closes the open menu
        {99, 20, kMenuNothing, true, kScreenGame, nullptr},
        {50, 41, kMenuNothing, true, kScreenGame, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        headless::reset({});
        menu.request = ScreenRequest();
        if (!menu.isOpen) menu.toggle();
        EXPECT_EQ(menu.onMenuTap(os::kMsgStylusDown, c.x, c.y), kMenuNothing);
        EXPECT_EQ(menu.onMenuTap(os::kMsgStylusMove, c.x, c.y), kMenuNothing);
        EXPECT_EQ(menu.onMenuTap(os::kMsgStylusUp, c.x, c.y), c.result);
        EXPECT_EQ(menu.isOpen, c.openAfter);
        // Only the abort item asks the app for another screen.
        EXPECT_EQ(menu.request.kind == ScreenRequest::Kind::Show ? menu.request.screen : kScreenGame, c.screen);
        EXPECT_EQ(countLog("sound click"), c.result == kMenuNothing ? 0u : 1u);
        if (c.logged != nullptr) {
            EXPECT_EQ(countLog(c.logged), 1u);
        }
    }
}

// Where the window cannot be hidden the hide item is left out: its 16 columns go from the strip and the
// quit item takes their place; nothing hides the window any more.
TEST_F(GameMenuTest, WithoutTheHideItemQuitTakesItsColumns) {
    const uint16_t width = menu.openImage.width;
    menu.leaveOutMinimise();
    menu.leaveOutMinimise();  // a second time changes nothing
    EXPECT_EQ(menu.openImage.width, width - 16);
    EXPECT_FALSE(menu.minimiseOffered);
    struct Case {
        int32_t x;
        int32_t result;
        int32_t screen;
    };
    const Case cases[] = {
        {48, kMenuActed, kScreenMainMenu}, {64, kMenuActed, kScreenMainMenu}, {65, kMenuQuit, kScreenGame},
        {82, kMenuQuit, kScreenGame},      {83, kMenuNothing, kScreenGame},   {90, kMenuNothing, kScreenGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        headless::reset({});
        menu.request = ScreenRequest();
        if (!menu.isOpen) menu.toggle();
        EXPECT_EQ(menu.onMenuTap(os::kMsgStylusUp, c.x, 20), c.result);
        EXPECT_EQ(menu.request.kind == ScreenRequest::Kind::Show ? menu.request.screen : kScreenGame, c.screen);
        EXPECT_EQ(countLog("window hidden"), 0u);
    }
}

TEST_F(GameMenuTest, ClosedMenuOnlyAnswersOnTheTab) {
    for (const int32_t x : {31, 32, 50, 70, 90}) {
        EXPECT_EQ(menu.onMenuTap(os::kMsgStylusUp, x, 20), kMenuNothing);
        EXPECT_FALSE(menu.isOpen);
    }
    EXPECT_EQ(menu.onMenuTap(os::kMsgStylusUp, 0, 0), kMenuActed);
}

// The chooser opens on the current background (0x00BBGGRR, each channel widened to 8 bits); what it
// gives back becomes the background at the end of the tap, and a cancel keeps the old one.
TEST_F(GameMenuTest, ChosenColourBecomesTheBackgroundAtTheEndOfTheTap) {
    struct Case {
        const char* answer;
        uint32_t start;
        uint16_t colour;
    };
    const Case cases[] = {{"colour 255 255 255", 0x8C2110, 0xFFDF}, {"colour cancel", 0xFFFFFF, 0xFFDF},
                          {"colour 8 16 255", 0xFFFFFF, 0x089F},    {"colour 0 0 0", 0xFF1008, 0x0000},
                          {"colour cancel", 0x000000, 0x0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        headless::reset({});
        std::string error;
        ASSERT_TRUE(headless::loadScript({c.answer}, error)) << error;
        if (!menu.isOpen) menu.toggle();
        tap(20, 20);
        EXPECT_EQ(headless::colourChooserStart(), c.start);
        EXPECT_TRUE(menu.isOpen);
        EXPECT_EQ(menu.chosenColour, c.colour);
        EXPECT_EQ(menu.appliedColour, c.colour);
        menu.draw(display);
        menu.toggle();
        menu.draw(display);
        EXPECT_EQ(pixel(200, 300), c.colour);
    }
}

TEST_F(GameMenuTest, HintTogglesAndIsCentredClearOfTheTabColumn) {
    startPuzzle();
    menu.toggle();
    tap(40, 10);
    EXPECT_TRUE(menu.board.showHint);
    EXPECT_FALSE(menu.isOpen);
    // 90 x 120: centred at (75, 100). Every piece is moved off to see the hint alone.
    for (uint32_t i = 0; i < 9; ++i) menu.board.pieces[i].moveBy(300, 0);
    menu.draw(display);
    EXPECT_EQ(pixel(75, 100), menu.board.hintPicture[0]);
    EXPECT_EQ(pixel(164, 219), menu.board.hintPicture[90 * 120 - 1]);
    EXPECT_EQ(pixel(74, 100), kDefaultBackground);
    EXPECT_EQ(pixel(165, 219), kDefaultBackground);

    // A picture as wide as the screen would start at x 0: it is kept right of the 13-pixel tab column.
    menu.board.pictureWidth = 230;
    menu.board.pictureHeight = 40;  // the hint buffer holds 90 x 120 = 10800 >= 230 x 40 pixels
    menu.draw(display);
    EXPECT_EQ(pixel(13, 140), menu.board.hintPicture[0]);
    EXPECT_EQ(pixel(12, 140), kDefaultBackground);

    menu.toggle();
    tap(32, 10);
    EXPECT_FALSE(menu.board.showHint);
}

// The quit item asks the app to end the program; the way out saves and releases the board, and the quit
// is posted only by the app.
TEST_F(GameMenuTest, QuitItemAsksToQuitAndEndGameReleasesTheBoard) {
    startPuzzle();
    while (quitPosted()) {
    }
    menu.toggle();
    tap(90, 20);
    EXPECT_EQ(menu.request.kind, ScreenRequest::Kind::Quit);
    EXPECT_EQ(countLog("sound click"), 1u);
    EXPECT_FALSE(quitPosted());
    menu.endGame();
    EXPECT_EQ(menu.board.pieces.get(), nullptr);
    EXPECT_FALSE(quitPosted());
}

// Without its pictures the menu keeps the areas of the shipped ones: it can still be opened, and the
// game abandoned or quit from it.
TEST_F(GameMenuTest, MissingPicturesKeepTheAreasOfTheShippedOnes) {
    fixtures::TempFolder empty;
    setAssetFolder(empty.path);
    GameMenu bare;
    bare.init(display, progressBar, sounds);
    // The shipped tab is 13 x 41 pixels, the strip 99 x 41.
    const Button GameMenu::*items[] = {&GameMenu::abortArea, &GameMenu::colourArea, &GameMenu::minimiseArea,
                                       &GameMenu::quitArea, &GameMenu::hintArea};
    for (const Button GameMenu::*item : items) {
        EXPECT_EQ((bare.*item).x, (menu.*item).x);
        EXPECT_EQ((bare.*item).width, (menu.*item).width);
        EXPECT_EQ((bare.*item).height, 41);
    }
    EXPECT_EQ(bare.toggleArea.width, 13);
    EXPECT_EQ(bare.toggleArea.height, 41);
    EXPECT_EQ(bare.onMenuTap(os::kMsgStylusUp, 5, 20), kMenuActed);
    EXPECT_TRUE(bare.isOpen);
    bare.draw(display);
    EXPECT_EQ(bare.onMenuTap(os::kMsgStylusUp, 56, 30), kMenuActed);  // abandon
    EXPECT_EQ(bare.request.kind, ScreenRequest::Kind::Show);
    EXPECT_EQ(bare.request.screen, kScreenMainMenu);
}

}  // namespace
