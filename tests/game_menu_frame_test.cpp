// The frame the game screen draws: pieces in draw order, the tab, and the strip over a dimmed board, equal
// to the blend rule pixel by pixel on real puzzles, and the default background on a 4:4:4 display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "game/game_menu.h"
#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "platform/random.h"
#include "game_menu_fixtures.h"
#include "game_test_fixtures.h"

namespace {

using namespace fixtures;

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
        ASSERT_TRUE(offerSavedPuzzle(board));
        expectRuleFrame("saved and loaded");
    }
}

TEST_F(GameMenuTest, DefaultBackgroundOnAFourFourFourDisplay) {
    headless::Config config;
    config.formatFlags = os::kFormat444;
    start(config);
    menu.draw(display);
    EXPECT_EQ(pixel(200, 300), 0x0128);
}

}  // namespace
