// The keyboard's cursor in a game: its speed, Tab's way over the loose pieces, a drop by key against a
// stylus release at the same points, the flipped screen, Escape and the mouse, and the rotate key kept
// whatever key it is.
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

TEST(KeyCursor, StepsGrowWithTheAutoRepeatUpToEightAFrame) {
    // Each press: the key and whether it is an auto-repeat; key 0 starts a new frame.
    struct Press {
        uint32_t key;
        bool repeat;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<int32_t> steps;
    };
    const Press frame{0, false};
    const Case cases[] = {
        {"taps move a pixel each", {{kRight, false}, frame, {kRight, false}, frame, {kRight, false}}, {1, 1, 1}},
        {"a held key speeds up to 8",
         {{kRight, false}, frame, {kRight, true}, frame, {kRight, true}, frame, {kRight, true}, frame,
          {kRight, true}, frame, {kRight, true}, frame, {kRight, true}, frame, {kRight, true}, frame,
          {kRight, true}, frame, {kRight, true}},
         {1, 2, 3, 4, 5, 6, 7, 8, 8, 8}},
        {"another key starts slow again", {{kRight, false}, {kRight, true}, frame, {kDown, true}}, {1, 2, 1}},
        {"no more than 8 in one frame",
         {{kRight, false}, {kRight, true}, {kRight, true}, {kRight, true}, {kRight, true}, frame, {kRight, true}},
         {1, 2, 3, 2, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyCursor cursor;
        std::vector<int32_t> steps;
        for (const Press& p : c.presses) {
            if (p.key == 0) cursor.newFrame();
            else steps.push_back(cursor.stepFor(p.key, p.repeat));
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(KeyCursor, ArrowsMoveAsTheLandscapeScreenShowsAndStayOnIt) {
    struct Case {
        int32_t x, y;
        uint32_t arrow;
        int32_t step, toX, toY;
        bool moved;
    };
    const Case cases[] = {
        {100, 100, kRight, 3, 100, 97, true},  {100, 100, kLeft, 3, 100, 103, true},
        {100, 100, kUp, 3, 97, 100, true},     {100, 100, kDown, 3, 103, 100, true},
        {1, 100, kUp, 8, 0, 100, true},        {0, 100, kUp, 8, 0, 100, false},
        {239, 319, kDown, 1, 239, 319, false}, {239, 319, kLeft, 1, 239, 319, false},
        {10, 0, kRight, 2, 10, 0, false},
    };
    for (const Case& c : cases) {
        KeyCursor cursor;
        cursor.x = c.x;
        cursor.y = c.y;
        EXPECT_EQ(cursor.move(c.arrow, c.step), c.moved);
        EXPECT_EQ(cursor.x, c.toX);
        EXPECT_EQ(cursor.y, c.toY);
    }
}

TEST(KeyCursor, TabVisitsTheLoosePiecesBorderFirst) {
    std::unique_ptr<App> app = runScript(kKeyGame);
    PuzzleBoard& board = app->gameMenu.board;
    ASSERT_EQ(board.pieceCount, 9u);
    // Piece 1 joins piece 0: it is no longer loose.
    Piece& p0 = board.pieces[0];
    Piece& p1 = board.pieces[1];
    p1.moveBy(p0.shiftX - p1.shiftX, p0.shiftY - p1.shiftY);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(pickPoint(board, p1, x, y));
    ASSERT_TRUE(board.grabAt(x, y));
    ASSERT_TRUE(board.drop().dropped);
    ASSERT_FALSE(isLoosePiece(board.pieces[0]));
    ASSERT_FALSE(isLoosePiece(board.pieces[1]));

    for (const bool backwards : {false, true}) {
        KeyCursor cursor;
        std::vector<int32_t> visited;
        for (int n = 0; n < 8; ++n) {
            ASSERT_TRUE(cursor.jumpToLoosePiece(board, backwards));
            visited.push_back(cursor.tabPiece);
            // The cursor lies where a stylus takes that very piece.
            EXPECT_EQ(topGroupAt(board, cursor.x, cursor.y), &board.pieces[cursor.tabPiece]);
        }
        const std::vector<int32_t> expected =
            backwards ? std::vector<int32_t>{4, 8, 7, 6, 5, 3, 2, 4} : std::vector<int32_t>{2, 3, 5, 6, 7, 8, 4, 2};
        EXPECT_EQ(visited, expected) << (backwards ? "Shift+Tab" : "Tab");
    }
}

// The landscape point of a frame point, as the replay script names it.
std::string at(const char* command, int32_t x, int32_t y) {
    return std::string(command) + " " + std::to_string(kFrameHeight - 1 - y) + " " + std::to_string(x);
}

struct BoardLook {
    std::vector<std::string> pieces;
    bool operator==(const BoardLook& o) const { return pieces == o.pieces; }
};

BoardLook lookOf(const PuzzleBoard& board) {
    BoardLook look;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = board.pieces[i];
        char line[160];
        std::snprintf(line, sizeof line, "%u leader %d group %u x %.3f y %.3f rot %u shift %d %d order %u", i,
                      p.isLeader, p.groupId, static_cast<double>(p.x), static_cast<double>(p.y), p.rotation, p.shiftX,
                      p.shiftY, board.drawOrder[i]->index);
        look.pieces.push_back(line);
    }
    look.pieces.push_back(board.completed ? "completed" : "not completed");
    return look;
}

TEST(KeyCursor, DropByKeyEqualsStylusReleaseAtTheSamePoints) {
    // Tab takes the cursor to piece 0; Space picks it up; the arrows bring it to its place beside piece 1
    // (a few taps, then a held key); Space drops it, where it joins.
    std::unique_ptr<App> first = runScript(joined(kKeyGame, {key(9)}));
    const PuzzleBoard& dealt = first->gameMenu.board;
    KeyCursor path = first->keyboard.cursor;
    ASSERT_EQ(path.tabPiece, 0);
    const int32_t dx = dealt.pieces[1].shiftX - dealt.pieces[0].shiftX;
    const int32_t dy = dealt.pieces[1].shiftY - dealt.pieces[0].shiftY;

    std::vector<std::string> keys = joined(kKeyGame, {key(9), key(32)});
    std::vector<std::string> stylus = joined(kKeyGame, {at("down", path.x, path.y)});
    auto press = [&](uint32_t arrow, bool repeat) {
        keys.push_back(key(arrow, repeat ? " repeat" : ""));
        keys.push_back("frames 1");
        path.newFrame();
        if (path.move(arrow, path.stepFor(arrow, repeat))) stylus.push_back(at("move", path.x, path.y));
        stylus.push_back("frames 1");
    };
    // Taps while far, the held key's growing steps while they fit, taps again for the last pixels.
    auto drive = [&](int32_t& coord, int32_t goal, uint32_t plus, uint32_t minus) {
        while (coord != goal) {
            const uint32_t arrow = coord < goal ? plus : minus;
            const int32_t next = std::min<int32_t>(static_cast<int32_t>(path.repeats) + 2, kMaxCursorStep);
            press(arrow, path.lastKey == arrow && std::abs(goal - coord) >= next);
        }
    };
    ASSERT_TRUE(path.x + dx >= 0 && path.x + dx < kFrameWidth && path.y + dy >= 0 && path.y + dy < kFrameHeight);
    drive(path.x, path.x + dx, kDown, kUp);
    drive(path.y, path.y + dy, kLeft, kRight);
    keys.insert(keys.end(), {key(32), "frames 1"});
    stylus.insert(stylus.end(), {at("up", path.x, path.y), "frames 1"});

    std::unique_ptr<App> byKeys = runScript(keys);
    const size_t keyGlue = countLog("sound glue");
    std::unique_ptr<App> byStylus = runScript(stylus);
    EXPECT_EQ(countLog("sound glue"), 1u);
    EXPECT_EQ(keyGlue, 1u);
    EXPECT_EQ(byKeys->gameMenu.board.pieces[1].groupId, byKeys->gameMenu.board.pieces[0].groupId);
    const BoardLook a = lookOf(byKeys->gameMenu.board), b = lookOf(byStylus->gameMenu.board);
    EXPECT_EQ(a.pieces, b.pieces);
    EXPECT_EQ(byKeys->extras.clock.moves, byStylus->extras.clock.moves);
}

TEST(KeyCursor, TheRotateKeyOnlyTurnsWhateverKeyItIs) {
    // Options by the mouse: the rotate key redefined, back, rotation ticked, Play. Space, Tab and
    // Escape, which the options do not take, come from the settings file (as one written before may
    // hold them): set before the first frame.
    for (const uint32_t rotate : {32u, 134u, kLeft, 9u, 27u}) {
        SCOPED_TRACE(rotate);
        const bool fromFile = rotate == 32 || rotate == 9 || rotate == 27;
        const std::function<void(App&)> setKey = [rotate](App& a) { a.settings.rotateKey = rotate; };
        const auto runScript = [&](const std::vector<std::string>& script) {
            return keyboard_fixtures::runScript(script, fromFile ? setKey : nullptr);
        };
        const std::vector<std::string> game =
            fromFile ? std::vector<std::string>{"board", "frames 258", "tap 279 222", "tap 59 166", "frames 2"}
                     : std::vector<std::string>{"frames 258", "tap 60 194", "frames 1", "tap 100 175", key(rotate),
                                                "tap 160 225", "frames 1", "tap 279 222", "tap 59 166", "frames 2"};
        // Pressed first, it shows no cursor and opens nothing.
        std::unique_ptr<App> app = runScript(joined(game, {key(rotate), "frames 1"}));
        ASSERT_EQ(app->settings.rotateKey, rotate);
        ASSERT_EQ(app->screenState, kScreenGame);
        EXPECT_FALSE(app->keyboard.cursor.visible);
        EXPECT_FALSE(app->gameMenu.isOpen);

        // A piece taken by the cursor: Tab, or the arrows when Tab is the rotate key, then Space or Return.
        const uint32_t pick = rotate == 32 ? 134 : 32;
        std::vector<std::string> take = game;
        if (rotate == 9) {
            take.insert(take.end(), {key(kDown), "frames 1"});
            std::unique_ptr<App> probe = runScript(take);
            const PuzzleBoard& board = probe->gameMenu.board;
            int32_t x = 0, y = 0;
            ASSERT_TRUE(pickPoint(board, *board.drawOrder[board.pieceCount - 1], x, y));
            for (int32_t cx = 120; cx != x; cx += cx < x ? 1 : -1)
                take.insert(take.end(), {key(cx < x ? kDown : kUp), "frames 1"});
            for (int32_t cy = 160; cy != y; cy += cy < y ? 1 : -1)
                take.insert(take.end(), {key(cy < y ? kLeft : kRight), "frames 1"});
        } else {
            take.push_back(key(9));
        }
        take.push_back(key(pick));
        std::unique_ptr<App> held = runScript(take);
        const KeyCursor before = held->keyboard.cursor;
        ASSERT_TRUE(before.holding);
        const PuzzleBoard& heldBoard = held->gameMenu.board;
        const uint8_t turn = heldBoard.drawOrder[heldBoard.pieceCount - 1]->rotation;

        std::unique_ptr<App> turned = runScript(joined(take, {key(rotate), key(rotate, " repeat"), "frames 1"}));
        const PuzzleBoard& board = turned->gameMenu.board;
        const Piece& top = *board.drawOrder[board.pieceCount - 1];
        EXPECT_TRUE(top.isGrabbed);
        EXPECT_EQ(top.rotation, (turn + 1) % 4) << "turned once: the auto-repeat does not turn";
        EXPECT_TRUE(turned->keyboard.cursor.holding);
        EXPECT_EQ(turned->keyboard.cursor.x, before.x);
        EXPECT_EQ(turned->keyboard.cursor.y, before.y);
        EXPECT_FALSE(turned->gameMenu.isOpen);
    }
}

TEST(KeyCursor, AFlippedScreenKeepsTheKeysWhereThePlayerSeesThem) {
    // The screen flipped by the mouse in the options, then Escape, Space, Space: a game on the flipped
    // screen. Tab and Space take the piece Tab went to; Right moves the hand right as the player sees it.
    const std::vector<std::string> flipped = {"frames 258", "tap 60 194", "frames 1", "tap 208 83", "frames 1",
                                              key(27), "frames 1", key(32), key(32), "frames 2", key(9)};
    std::unique_ptr<App> tabbed = runScript(flipped);
    ASSERT_TRUE(tabbed->display.flipped);
    const KeyCursor at = tabbed->keyboard.cursor;
    std::unique_ptr<App> taken = runScript(joined(flipped, {key(32), "frames 1"}));
    ASSERT_TRUE(taken->keyboard.cursor.holding);
    const PuzzleBoard& board = taken->gameMenu.board;
    EXPECT_TRUE(board.pieces[at.tabPiece].isGrabbed);
    std::unique_ptr<App> moved = runScript(joined(flipped, {key(kRight), "frames 1", key(kRight), "frames 1"}));
    EXPECT_EQ(moved->keyboard.cursor.y, at.y + 2) << "right on a flipped screen is down the frame";
    EXPECT_EQ(moved->keyboard.cursor.x, at.x);
}

TEST(KeyCursor, EscapeDropsWhatTheCursorHoldsAndOpensTheMenu) {
    std::unique_ptr<App> app = runScript(joined(kKeyGame, {key(9), key(32), key(27), "frames 1"}));
    EXPECT_TRUE(app->gameMenu.isOpen);
    EXPECT_FALSE(app->keyboard.cursor.holding);
    const PuzzleBoard& board = app->gameMenu.board;
    for (uint32_t i = 0; i < board.pieceCount; ++i) EXPECT_FALSE(board.pieces[i].isGrabbed);
    EXPECT_TRUE(app->keyboard.gameMenu.visible);

    // Down twice and Space: the main menu item; Escape again closes an open menu.
    std::unique_ptr<App> back = runScript(joined(kKeyGame, {key(27), key(kDown), key(kDown), key(32), "frames 1"}));
    EXPECT_EQ(back->screenState, kScreenMainMenu);
    std::unique_ptr<App> closed = runScript(joined(kKeyGame, {key(27), key(27), "frames 1"}));
    EXPECT_FALSE(closed->gameMenu.isOpen);
    EXPECT_EQ(closed->screenState, kScreenGame);
}

TEST(KeyCursor, TheMouseTakesOverFromTheCursor) {
    // A stylus put down while the cursor holds a group: the group is dropped first, so the stylus holds
    // only what it took itself, and the cursor hides.
    std::unique_ptr<App> app = runScript(joined(kKeyGame, {key(9), key(32), "down 314 5", "frames 1"}));
    EXPECT_FALSE(app->keyboard.cursor.visible);
    EXPECT_FALSE(app->keyboard.cursor.holding);
    const PuzzleBoard& board = app->gameMenu.board;
    for (uint32_t i = 0; i < board.pieceCount; ++i) EXPECT_FALSE(board.pieces[i].isGrabbed) << i;
    // While the mouse button is down, keys do not move the cursor.
    std::unique_ptr<App> held = runScript(joined(kKeyGame, {"down 314 5", key(kDown), key(9), "frames 1"}));
    EXPECT_FALSE(held->keyboard.cursor.visible);

    // With R as the rotate key, no key that picks up or drops (Return, Space, a pad's activate button)
    // acts on a group the mouse holds: it stays held and follows the mouse.
    const std::vector<std::string> game = {"frames 258", "tap 60 194", "frames 1", "tap 100 175", key('R'),
                                           "tap 160 225", "frames 1", "tap 59 166", "frames 2"};
    std::unique_ptr<App> probe = runScript(game);
    const PuzzleBoard& probed = probe->gameMenu.board;
    int32_t x = 0, y = 0;
    ASSERT_TRUE(pickPoint(probed, *probed.drawOrder[probed.pieceCount - 1], x, y));
    const std::string down = "down " + std::to_string(319 - y) + " " + std::to_string(x);
    const std::string moved = "move " + std::to_string(319 - y + 20) + " " + std::to_string(x + 10);
    for (const uint32_t pick : {uint32_t{134}, uint32_t{32}, uint32_t{os::kKeyActivate}}) {
        SCOPED_TRACE(pick);
        std::unique_ptr<App> app = runScript(joined(game, {down, "frames 1", key(pick), "frames 1", moved, "frames 1"}));
        ASSERT_EQ(app->settings.rotateKey, uint32_t{'R'});
        const PuzzleBoard& board = app->gameMenu.board;
        const Piece& top = *board.drawOrder[board.pieceCount - 1];
        EXPECT_TRUE(top.isGrabbed) << "the key dropped the group the mouse holds";
        EXPECT_FALSE(app->keyboard.cursor.holding);
        const Piece& before = *probed.drawOrder[probed.pieceCount - 1];
        EXPECT_EQ(top.x, before.x + 10) << "the group did not follow the mouse";
    }
}

}  // namespace
