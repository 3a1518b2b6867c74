// A 3 x 3 game of every style, rotation on, played from the intro to the finished picture with the keys
// alone. A planner watches the game as it runs (at each `board` line of the script) and adds the next
// keys: Tab to each turned piece, Space to take it, the rotate key until it is upright, Space to let it
// go; then the arrows carry upright groups, taken and dropped by Space, to the growing group until the
// picture is whole. The keys it wrote, a replay script of `key` and `frames` lines only, are then played
// again from a fresh start and must finish the puzzle with the completion sound. With
// TAVORINEX_KEY_SCRIPTS set to a folder, the scripts are written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/play.h"
#include "keyboard_fixtures.h"
#include "platform/headless/script_player.h"

namespace {

using namespace keyboard_fixtures;

constexpr uint32_t kSpace = os::kKeySpace, kTab = os::kKeyTab;

// The main menu's keys for a 3 x 3 game of the style (0 rectangles .. 3 fancy) with rotation: the
// highlight shown on Play, Right to the first style and on to the one wanted, Tab to the rotation box,
// Tab round to Play.
std::vector<std::string> startKeys(int style) {
    std::vector<std::string> keys = {"frames 258", key(os::kKeyDown), key(os::kKeyRight)};
    for (int s = 0; s < style; ++s) keys.push_back(key(os::kKeyRight));
    keys.push_back(key(kSpace));
    for (int i = 8 + style; i < 14; ++i) keys.push_back(key(kTab));
    keys.push_back(key(kSpace));
    for (int i = 0; i < 6; ++i) keys.push_back(key(kTab));
    keys.insert(keys.end(), {key(kSpace), "frames 2"});
    return keys;
}

// A point where the cursor may let go: on the screen and off the menu's tab (both its edges included),
// where a release opens the menu.
bool freePoint(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < kFrameWidth && y < kFrameHeight && (x > kMenuTabWidth || y > kMenuTabHeight);
}

uint32_t groupSize(const Piece& leader) {
    uint32_t n = 0;
    for (const Piece* p = &leader; p != nullptr; p = p->next) ++n;
    return n;
}

struct Planner {
    std::vector<std::string> written;  // the keys and frames added, in order
    int steps = 0;

    void add(const std::string& line) {
        written.push_back(line);
        headless::ScriptCommand command;
        std::string error;
        ASSERT_TRUE(headless::parseScriptLine(line, command, error)) << error;
        headless::scriptPlayer().commands.push_back(command);
    }

    // The arrows that take the cursor to the frame point: a tap, then the held key's growing steps while
    // they fit, then taps; a frame after each, so that no step is cut short.
    void moveCursor(KeyCursor& cursor, int32_t x, int32_t y) {
        auto drive = [&](int32_t& coord, int32_t goal, uint32_t plus, uint32_t minus) {
            while (coord != goal) {
                const uint32_t arrow = coord < goal ? plus : minus;
                const int32_t next = std::min<int32_t>(static_cast<int32_t>(cursor.repeats) + 2, kMaxCursorStep);
                const bool repeat = cursor.lastKey == arrow && std::abs(goal - coord) >= next;
                add(key(arrow, repeat ? " repeat" : ""));
                add("frames 1");
                cursor.newFrame();
                cursor.move(arrow, cursor.stepFor(arrow, repeat));
            }
        };
        drive(cursor.x, x, os::kKeyDown, os::kKeyUp);
        drive(cursor.y, y, os::kKeyLeft, os::kKeyRight);
    }

    // A point of the group, on top there, from which a move by (dx, dy) ends at a free point: the one
    // nearest the cursor.
    static bool pointFor(const PuzzleBoard& board, const Piece& group, int32_t dx, int32_t dy,
                         const KeyCursor& cursor, int32_t& qx, int32_t& qy) {
        int64_t best = INT64_MAX;
        for (int32_t y = 0; y < kFrameHeight; ++y) {
            for (int32_t x = 0; x < kFrameWidth; ++x) {
                if (!freePoint(x, y) || !freePoint(x + dx, y + dy) || topGroupAt(board, x, y) != &group) continue;
                const int64_t d = std::abs(x - cursor.x) + std::abs(y - cursor.y);
                if (d < best) {
                    best = d;
                    qx = x;
                    qy = y;
                }
            }
        }
        return best != INT64_MAX;
    }

    // Carries the group from where the cursor holds it by (dx, dy), taking it again first at a better
    // point when the move would leave the screen. False when no point of it allows the move.
    bool carry(const PuzzleBoard& board, const Piece& group, KeyCursor cursor, bool held, int32_t dx, int32_t dy) {
        if (!held || !freePoint(cursor.x + dx, cursor.y + dy)) {
            int32_t qx = 0, qy = 0;
            if (!pointFor(board, group, dx, dy, cursor, qx, qy)) return false;
            if (held) add(key(kSpace));
            moveCursor(cursor, qx, qy);
            add(key(kSpace));
        }
        moveCursor(cursor, cursor.x + dx, cursor.y + dy);
        add(key(kSpace));
        return true;
    }

    void endStep() {
        add("frames 1");
        add("board");
    }

    void takeAndTurn(const App& app, const Piece& group) {
        add(key(kSpace));
        for (uint8_t r = group.rotation; r % 4 != 0; ++r) add(key(app.settings.rotateKey));
        endStep();
    }

    // A turned group is taken and turned upright: by Tab where it reaches a loose one uncovered, else
    // where one shows, else the group over one moves off it. False when none is turned.
    bool turnOne(const App& app, KeyCursor& cursor) {
        const PuzzleBoard& board = app.gameMenu.board;
        uint32_t loose = 0, turned = 0;
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& g = board.pieces[i];
            loose += isLoosePiece(g);
            turned += g.isLeader && g.rotation != 0;
        }
        if (turned == 0) return false;
        for (uint32_t n = 0; n < loose && cursor.jumpToLoosePiece(board, false); ++n) {
            add(key(kTab));
            const Piece& p = board.pieces[cursor.tabPiece];
            if (p.rotation == 0 || topGroupAt(board, cursor.x, cursor.y) != &p) continue;
            takeAndTurn(app, p);
            return true;
        }
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& g = board.pieces[i];
            int32_t qx = 0, qy = 0;
            if (!g.isLeader || g.rotation == 0 || !pointFor(board, g, 0, 0, cursor, qx, qy)) continue;
            moveCursor(cursor, qx, qy);
            takeAndTurn(app, g);
            return true;
        }
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& g = board.pieces[i];
            if (!g.isLeader || g.rotation == 0) continue;
            const int32_t mx = static_cast<int32_t>(g.x) + g.width / 2, my = static_cast<int32_t>(g.y) + g.height / 2;
            const Piece* over = topGroupAt(board, mx, my);
            if (over == nullptr || over == &g) continue;
            for (const int32_t distance : {40, 80, 120, 160}) {
                for (const int32_t way : {0, 1, 2, 3}) {
                    const int32_t ex = way == 0 ? distance : way == 1 ? -distance : 0;
                    const int32_t ey = way == 2 ? distance : way == 3 ? -distance : 0;
                    if (hitTest(*over, mx - ex, my - ey) || !carry(board, *over, cursor, false, ex, ey)) continue;
                    endStep();
                    return true;
                }
            }
        }
        ADD_FAILURE() << "a turned group can be neither taken nor uncovered";
        return false;
    }

    // The largest group grows: an upright group beside it is brought to it, or it to that group.
    bool joinOne(const PuzzleBoard& board, const KeyCursor& cursor) {
        const Piece* largest = nullptr;
        for (uint32_t i = 0; i < board.pieceCount; ++i)
            if (board.pieces[i].isLeader && (largest == nullptr || groupSize(board.pieces[i]) > groupSize(*largest)))
                largest = &board.pieces[i];
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& g = board.pieces[i];
            if (!g.isLeader || &g == largest || g.rotation != 0) continue;
            for (uint32_t k = 0; k < g.neighbourCount; ++k) {
                if (board.pieces[g.neighbours[k]].groupId != largest->index) continue;
                const int32_t dx = largest->shiftX - g.shiftX, dy = largest->shiftY - g.shiftY;
                // A way that no one carry can make (the largest group may lie mostly off the screen) is
                // made half at a time.
                if (!carry(board, g, cursor, false, dx, dy) && !carry(board, *largest, cursor, false, -dx, -dy) &&
                    !carry(board, *largest, cursor, false, -dx / 2, -dy / 2) && !carry(board, g, cursor, false, dx / 2, dy / 2))
                    continue;
                endStep();
                return true;
            }
        }
        return false;
    }

    // At each `board` line: the group just taken and turned is let go where it is; then every turned
    // group is turned upright; then the largest group grows to the whole picture.
    void operator()(App& app) {
        const PuzzleBoard& board = app.gameMenu.board;
        if (board.completed || ++steps > 400) {
            add("frames 2");
            return;
        }
        if (app.keyboard.cursor.holding) {
            add(key(kSpace));
            endStep();
            return;
        }
        KeyCursor cursor = app.keyboard.cursor;
        if (turnOne(app, cursor) || joinOne(board, cursor)) return;
        ADD_FAILURE() << "nothing left to do on an unfinished board";
    }
};

TEST(KeyboardSolve, EveryStyleIsFinishedWithTheKeysAlone) {
    const char* names[4] = {"rectangles", "classic", "curly", "fancy"};
    const char* folder = std::getenv("TAVORINEX_KEY_SCRIPTS");
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(names[style]);
        Planner planner;
        std::vector<std::string> script = startKeys(style);
        script.push_back("board");
        std::unique_ptr<App> planned = runScript(script, std::ref(planner));
        ASSERT_TRUE(planned->gameMenu.board.completed)
            << "the planner did not finish the puzzle in " << planner.steps << " steps";
        EXPECT_EQ(planned->gameMenu.board.flags & kRotationOn, kRotationOn);
        EXPECT_EQ(planned->gameMenu.board.flags & 0x0F, 1 << style);

        // The keys alone, from a fresh start.
        std::vector<std::string> keys = startKeys(style);
        keys.insert(keys.end(), planner.written.begin(), planner.written.end());
        keys.erase(std::remove(keys.begin(), keys.end(), std::string("board")), keys.end());
        for (const std::string& line : keys)
            ASSERT_TRUE(line.rfind("key ", 0) == 0 || line.rfind("frames ", 0) == 0) << line;
        std::unique_ptr<App> replayed = runScript(keys);
        EXPECT_TRUE(replayed->gameMenu.board.completed);
        const auto& log = headless::log();
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("sound complete")), 1);
        if (folder != nullptr) {
            std::ofstream out(std::string(folder) + "/keyboard_" + names[style] + ".txt");
            for (const std::string& line : keys) out << line << '\n';
        }
    }
}

}  // namespace
