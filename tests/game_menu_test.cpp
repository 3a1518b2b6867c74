// The game screen: the menu's areas and their order, the tab, the colour chooser, the hint, the abort,
// hide and quit items, input while the menu is open or closed, and the frame it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/progress_bar.h"
#include "gfx/screen_request.h"
#include "game/game_menu.h"
#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "platform/random.h"
#include "game_test_fixtures.h"

namespace {

constexpr uint16_t kTabColour = 0xF800;
constexpr uint16_t kStripColour = 0x07C0;

size_t countLog(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

bool quitPosted() {
    os::Message m;
    while (os::peekMessage(m))
        if (m.code == os::kMsgQuit) return true;
    return false;
}

class GameMenuTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { clearRandomScript(); }

    void start(const headless::Config& config) {
        headless::reset(config);
        folder = temp.path;
        fixtures::writeGameSounds(folder);
        // The tab covers 13 x 41 pixels with both edges, the strip reaches past the quit item.
        fixtures::writeAssetPicture(folder + "/popup_menu_closed.bmp", 12, 40, kTabColour);
        fixtures::writeAssetPicture(folder + "/popup_menu.bmp", 98, 40, kStripColour);
        setAssetFolder(folder);
        ASSERT_TRUE(openDisplay(display));
        selectBlitTable(display, true);
        loadAllSounds(sounds);
        menu.init(display, progressBar, sounds);
        headless::reset(config);  // a clean log from here on
    }

    // A 3 x 3 puzzle of a 90 x 120 picture, spread without swaps: columns 75 and rows 100 pixels apart
    // beyond their home places.
    void startPuzzle(bool rotation = false) {
        const std::string path = folder + "/picture.bmp";
        fixtures::writeBmp24(path, 90, 120, [](uint32_t x, uint32_t y) { return 0x808080u + x + (y << 8); });
        const std::vector<uint32_t> zeros(18 + (rotation ? 9 : 0), 0);
        scriptRandomValues(zeros.data(), zeros.size());
        menu.rotationEnabled = rotation;
        ASSERT_TRUE(menu.board.newGame(path, kStyleRectangular, rotation, true, 3, 3));
    }

    // A point inside the piece, 5 pixels from its top-left corner.
    static int32_t insideX(const Piece& p) { return static_cast<int32_t>(p.x) + 5; }
    static int32_t insideY(const Piece& p) { return static_cast<int32_t>(p.y) + 5; }

    uint16_t pixel(int32_t x, int32_t y) const {
        return display.backBase[x * display.xStep + y * display.yStep];
    }

    void tap(int32_t x, int32_t y) {
        menu.onInput(os::kMsgStylusDown, x, y);
        menu.onInput(os::kMsgStylusUp, x, y);
    }

    fixtures::TempFolder temp;
    std::string folder;
    Display display;
    ProgressBar progressBar;
    SoundEffect sounds[kSoundCount];
    GameMenu menu;
};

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

TEST_F(GameMenuTest, ClosedMenuOnlyAnswersOnTheTab) {
    for (const int32_t x : {31, 32, 50, 70, 90}) {
        EXPECT_EQ(menu.onMenuTap(os::kMsgStylusUp, x, 20), kMenuNothing);
        EXPECT_FALSE(menu.isOpen);
    }
    EXPECT_EQ(menu.onMenuTap(os::kMsgStylusUp, 0, 0), kMenuActed);
}

TEST_F(GameMenuTest, ChosenColourBecomesTheBackgroundAtTheEndOfTheTap) {
    struct Case {
        const char* answer;
        uint16_t colour;
    };
    const Case cases[] = {{"colour 255 255 255", 0xFFDF}, {"colour cancel", 0xFFDF}, {"colour 8 16 255", 0x089F},
                          {"colour 0 0 0", 0x0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        headless::reset({});
        std::string error;
        ASSERT_TRUE(headless::loadScript({c.answer}, error)) << error;
        if (!menu.isOpen) menu.toggle();
        tap(20, 20);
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

TEST_F(GameMenuTest, FrameDrawsLeadersInOrderThenDimsBehindTheOpenStrip) {
    startPuzzle();
    Piece& p4 = menu.board.pieces[4];
    Piece& p5 = menu.board.pieces[5];
    // Piece 5 overlaps the right part of piece 4 and lies above it in the draw order.
    p5.moveBy(static_cast<int32_t>(p4.x) + 10 - static_cast<int32_t>(p5.x), static_cast<int32_t>(p4.y - p5.y));
    const int32_t overlapX = static_cast<int32_t>(p5.x), overlapY = static_cast<int32_t>(p5.y);
    // What each piece alone shows where they overlap.
    const auto alone = [&](Piece& p) {
        fillBackBuffer(display, kDefaultBackground);
        p.draw(display);
        return pixel(overlapX, overlapY);
    };
    const uint16_t p4Alone = alone(p4), p5Alone = alone(p5);
    ASSERT_NE(p4Alone, p5Alone);
    menu.draw(display);
    EXPECT_EQ(pixel(overlapX, overlapY), p5Alone);
    EXPECT_EQ(pixel(0, 0), kTabColour);
    EXPECT_EQ(pixel(11, 39), kTabColour);
    EXPECT_EQ(pixel(12, 39), kDefaultBackground);
    EXPECT_EQ(pixel(200, 300), kDefaultBackground);

    menu.toggle();
    menu.draw(display);
    EXPECT_EQ(pixel(200, 300), 0x0888);  // half brightness
    EXPECT_EQ(pixel(overlapX, overlapY), (p5Alone >> 1) & 0x7BEF);
    EXPECT_EQ(pixel(0, 0), kStripColour);  // the strip itself is not dimmed
    EXPECT_EQ(pixel(97, 39), kStripColour);
}

// Whole game frames of real puzzles (every style, turned at random, scattered over every edge) equal the
// frame built pixel by pixel from the blend rule: background, then every piece of every group in draw
// order, then the dimmed strip when the menu is open. The frame is checked as the game starts, after
// groups were turned and joined, and after the puzzle was saved and loaded again, since pieces keep
// what they prepared for drawing until their pixels or mask change.
TEST_F(GameMenuTest, GameFramesEqualThePixelRule) {
    FigureMasks figures;
    setAssetFolder(TAVORINEX_SOURCE_DIR "/assets");
    figures.load();
    struct Case {
        uint8_t style;
        uint32_t columns, rows;
        bool format444, open, rotated;
    };
    const Case cases[] = {{kStyleCurly, 16, 16, false, false, false}, {kStyleClassic, 5, 6, false, true, false},
                          {kStyleCurly, 3, 3, true, false, false},    {kStyleRectangular, 7, 7, false, false, false},
                          {kStyleFancy, 3, 3, false, false, false},   {kStyleCurly, 4, 4, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " " << c.columns << "x" << c.rows
                                        << (c.format444 ? " 4:4:4" : "") << (c.open ? " open" : "")
                                        << (c.rotated ? " rotated" : ""));
        headless::Config config;
        if (c.format444) config.formatFlags = os::kFormat444;
        if (c.rotated) {
            config.xPitch = -640;
            config.yPitch = 2;
        }
        closeDisplay(display);
        start(config);
        if (c.rotated) selectBlitTable(display, false);
        menu.board.figures = &figures;
        const std::string path = folder + "/picture.bmp";
        fixtures::writeBmp24(path, 240, 320, [](uint32_t x, uint32_t y) { return (x * 0x10307u) ^ (y * 0x5030Bu); });
        seedRandom(c.columns * 31 + c.rows + c.style);
        ASSERT_TRUE(menu.board.newGame(path, c.style, true, true, c.columns, c.rows));
        if (c.open) menu.toggle();
        PuzzleBoard& board = menu.board;
        // Move a few groups across the edges, partly off the frame.
        for (uint32_t i = 0; i < board.pieceCount; i += 5)
            board.pieces[i].moveByFloat(static_cast<float>(int(i * 37 % 300) - 150), static_cast<float>(int(i * 53 % 400) - 200));

        const auto expectRuleFrame = [&](const char* when) {
            SCOPED_TRACE(when);
            std::vector<uint16_t> expected(240 * 320, colourForFormat(menu.appliedColour, display.format));
            const uint32_t(&masks)[3] = display.channelMasks;
            for (uint32_t k = 0; k < board.pieceCount; ++k) {
                const Piece* leader = board.drawOrder[k];
                if (!leader->isLeader) continue;
                for (const Piece* p = leader; p != nullptr; p = p->next) {
                    const int32_t px = static_cast<int32_t>(p->x), py = static_cast<int32_t>(p->y);
                    for (int32_t row = 0; row < p->height; ++row) {
                        for (int32_t col = 0; col < p->width; ++col) {
                            const int32_t x = px + col, y = py + row;
                            const uint8_t a = p->mask[row * p->width + col];
                            if (x < 0 || y < 0 || x >= 240 || y >= 320 || a == 0) continue;
                            uint16_t& d = expected[y * 240 + x];
                            const uint16_t src = p->pixels[row * p->width + col];
                            int32_t out = 0;
                            for (uint32_t um : masks) {
                                const int32_t m = static_cast<int32_t>(um), dc = d & m, sc = src & m;
                                const int32_t t = (sc - dc) * a - dc;
                                out |= m & (dc + (t >= 0 ? t / 256 : -((-t + 255) / 256)));
                            }
                            d = static_cast<uint16_t>(out);
                        }
                    }
                }
            }
            if (c.open) {
                uint32_t keep = 0;
                for (uint32_t m : masks) keep |= m & (m >> 1);
                for (uint16_t& v : expected) v = static_cast<uint16_t>((v >> 1) & keep);
            }
            menu.draw(display);
            // The menu picture is drawn last, keyed; compare everything outside its rectangle.
            const Image& tab = *menu.currentImage;
            for (int32_t y = 0; y < 320; ++y) {
                for (int32_t x = 0; x < 240; ++x) {
                    if (x >= tab.x && x < tab.x + tab.width && y >= tab.y && y < tab.y + tab.height) continue;
                    ASSERT_EQ(expected[y * 240 + x], pixel(x, y)) << "at " << x << "," << y;
                }
            }
        };
        expectRuleFrame("new game");

        // Turn every third group once or twice, and join a few groups to a neighbour.
        for (uint32_t i = 0; i < board.pieceCount; i += 3) {
            if (!board.pieces[i].isLeader) continue;
            board.pieces[i].turnQuarter();
            if (i % 2 == 0) board.pieces[i].turnQuarter();
        }
        for (uint32_t i = 1; i < board.pieceCount; i += 4) {
            Piece& a = board.pieces[i];
            if (!a.isLeader || a.neighbourCount == 0) continue;
            Piece& b = board.pieces[a.neighbours[0]];
            if (b.isLeader && &b != &a) a.join(b, board.pieces.get(), board.pieceCount, nullptr);
        }
        expectRuleFrame("turned and joined");

        std::string error;
        ASSERT_TRUE(headless::loadScript({"answer yes"}, error)) << error;
        ASSERT_TRUE(board.save());
        ASSERT_TRUE(board.loadSaved());
        expectRuleFrame("saved and loaded");
    }
}

TEST_F(GameMenuTest, TapsOnPiecesAreIgnoredWhileTheMenuIsOpen) {
    startPuzzle(true);
    menu.toggle();
    Piece& p4 = menu.board.pieces[4];
    const float x = p4.x;
    menu.onInput(os::kMsgStylusDown, insideX(p4), insideY(p4));
    EXPECT_FALSE(p4.isGrabbed);
    menu.onInput(os::kMsgStylusMove, 100, 100);
    menu.onInput(os::kMsgKeyDown, 0, 0);
    menu.onInput(os::kMsgStylusUp, 100, 100);
    EXPECT_EQ(p4.x, x);
    EXPECT_EQ(p4.rotation, 0);
    EXPECT_TRUE(menu.isOpen);
    EXPECT_EQ(countLog("sound click"), 0u);
}

TEST_F(GameMenuTest, RotateKeyTurnsOnlyWhenRotationIsOn) {
    for (const bool rotation : {false, true}) {
        SCOPED_TRACE(rotation);
        startPuzzle(false);
        menu.rotationEnabled = rotation;
        Piece& p4 = menu.board.pieces[4];
        menu.onInput(os::kMsgStylusDown, insideX(p4), insideY(p4));
        ASSERT_TRUE(p4.isGrabbed);
        menu.onInput(os::kMsgKeyDown, 0, 0);
        EXPECT_EQ(p4.rotation, rotation ? 1 : 0);
        menu.onInput(os::kMsgStylusUp, insideX(p4), insideY(p4));
        EXPECT_FALSE(p4.isGrabbed);
    }
}

// Lifting the stylus over the tab while dragging opens the menu and drops the group in one event.
TEST_F(GameMenuTest, DroppingOnTheTabOpensTheMenu) {
    startPuzzle();
    Piece& p4 = menu.board.pieces[4];
    const float x = p4.x;
    menu.onInput(os::kMsgStylusDown, insideX(p4), insideY(p4));
    menu.onInput(os::kMsgStylusMove, 10, 10);
    menu.onInput(os::kMsgStylusUp, 10, 10);
    EXPECT_TRUE(menu.isOpen);
    EXPECT_FALSE(p4.isGrabbed);
    EXPECT_EQ(p4.x, x + static_cast<float>(10 - static_cast<int32_t>(x) - 5));
    // With the menu closed, a stylus up beside the tab and without a held group does nothing.
    menu.toggle();
    headless::reset({});
    menu.onInput(os::kMsgStylusUp, 200, 300);
    EXPECT_FALSE(menu.isOpen);
    EXPECT_TRUE(headless::log().empty());
}

// The quit item asks the app to end the program; the app's way out releases the board and posts the quit.
TEST_F(GameMenuTest, QuitItemAsksToQuitAndQuitGameReleasesTheBoard) {
    startPuzzle();
    while (quitPosted()) {
    }
    menu.toggle();
    tap(90, 20);
    EXPECT_EQ(menu.request.kind, ScreenRequest::Kind::Quit);
    EXPECT_EQ(countLog("sound click"), 1u);
    EXPECT_FALSE(quitPosted());
    menu.quitGame();
    EXPECT_EQ(menu.board.pieces.get(), nullptr);
    EXPECT_TRUE(quitPosted());
}

TEST_F(GameMenuTest, DefaultBackgroundOnAFourFourFourDisplay) {
    headless::Config config;
    config.formatFlags = os::kFormat444;
    start(config);
    menu.draw(display);
    EXPECT_EQ(pixel(200, 300), 0x0128);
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
