// Whole puzzles solved through the real input path: the headless backend queues stylus and key
// messages, the App routes them to the game screen, and nothing else touches the pieces. After every
// drag the script reaches a `board` line; the planner below reads the board, decides the next drag
// and hands the backend the next few script lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/file_stream.h"
#include "screens/picture_catalogue.h"
#include "platform/headless/headless.h"
#include "drag_fixtures.h"
#include "game_test_fixtures.h"

namespace {

size_t countLog(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

struct Planner {
    App* app = nullptr;
    std::string picture;
    bool isFullPath = true;
    uint8_t style = 0;
    bool rotation = false;
    uint32_t columns = 0, rows = 0;
    bool started = false;
    bool stuck = false;
    uint32_t drags = 0;
    mutable uint32_t turnKeys = 0;

    PuzzleBoard& board() const { return app->gameMenu.board; }

    // Turns a group back to rotation 0 with the rotate key while it is held.
    bool straighten(std::vector<std::string>& lines) const {
        for (uint32_t i = 0; i < board().pieceCount; ++i) {
            const Piece& g = board().pieces[i];
            if (!g.isLeader || g.rotation == 0) continue;
            int32_t x = 0, y = 0;
            if (!fixtures::grabPoint(*app, g, 0, 0, x, y)) continue;
            lines.push_back(fixtures::at("down", x, y));
            for (uint32_t n = g.rotation; n < 4; ++n, ++turnKeys)
                lines.push_back("key " + std::to_string(app->settings.rotateKey));
            lines.push_back("key " + std::to_string(app->settings.rotateKey) + " repeat");  // ignored
            lines.push_back(fixtures::at("up", x, y));
            return true;
        }
        return false;
    }

    // Brings a group, top-most first, to where it fits one of its neighbours. When no such drag stays on
    // the screen, a group goes home instead (shift 0), where the whole picture lies on the screen.
    bool join(std::vector<std::string>& lines) const {
        for (uint32_t i = board().pieceCount; i-- > 0;) {
            const Piece& g = *board().drawOrder[i];
            if (!g.isLeader) continue;
            for (uint32_t k = 0; k < g.neighbourCount; ++k) {
                const Piece& p = board().pieces[g.neighbours[k]];
                // A joined group's list may name the group itself; groups turned apart never snap, and
                // a hidden turned group is straightened once it shows.
                if (&p == &g || p.rotation != g.rotation) continue;
                if (fixtures::drag(*app, g, p.shiftX - g.shiftX, p.shiftY - g.shiftY, lines)) return true;
            }
        }
        for (uint32_t i = board().pieceCount; i-- > 0;) {
            const Piece& g = *board().drawOrder[i];
            if (g.isLeader && (std::abs(g.shiftX) > 2 || std::abs(g.shiftY) > 2) &&
                fixtures::drag(*app, g, -g.shiftX, -g.shiftY, lines))
                return true;
        }
        return false;
    }

    void onBoard() {
        std::vector<std::string> lines;
        bool more = true;
        if (!started) {
            started = true;
            app->screenState = kScreenGame;
            app->gameMenu.rotationEnabled = rotation;
            ASSERT_TRUE(board().newGame(picture, style, rotation, isFullPath, columns, rows));
        } else if (board().completed) {
            more = false;
        } else if (drags >= 8 * board().pieceCount || (!straighten(lines) && !join(lines))) {
            stuck = true;
            more = false;
        }
        ++drags;
        lines.push_back("frames 1");
        if (more) lines.push_back("board");
        std::string error;
        ASSERT_TRUE(headless::loadScript(lines, error)) << error;
    }
};

// The sounds and the game menu's pictures, which the game screen needs.
struct GameFolder : fixtures::TempFolder {
    GameFolder() {
        fixtures::writeGameSounds(path);
        fixtures::writeAssetPicture(path + "/popup_menu_closed.bmp", 12, 40, 0xF800);
        fixtures::writeAssetPicture(path + "/popup_menu.bmp", 98, 40, 0x07C0);
    }
};

// Plays one puzzle to the end through the App's input path and checks the sounds of every join.
void solve(const std::string& folder, const std::string& picture, bool isFullPath, uint8_t style, bool rotation,
           int difficulty) {
    headless::reset({});
    setAssetFolder(folder);
    auto app = std::make_unique<App>();
    Planner planner;
    planner.app = app.get();
    planner.picture = picture;
    planner.isFullPath = isFullPath;
    planner.style = style;
    planner.rotation = rotation;
    planner.columns = kDifficultyTable[difficulty][0];
    planner.rows = kDifficultyTable[difficulty][1];
    headless::setCommandHook([&planner](const std::string& line) {
        if (line != "board") return false;
        planner.onBoard();
        return true;
    });
    std::string error;
    ASSERT_TRUE(headless::loadScript({"frames 1", "board"}, error)) << error;
    EXPECT_EQ(app->run(), 0);
    headless::setCommandHook(nullptr);

    const PuzzleBoard& board = app->gameMenu.board;
    EXPECT_EQ(board.flags, style | (rotation ? kRotationOn : 0));
    EXPECT_FALSE(planner.stuck);
    EXPECT_EQ(planner.turnKeys > 0, rotation);
    EXPECT_TRUE(board.completed);
    EXPECT_EQ(countLog("sound complete"), 1u);
    EXPECT_EQ(countLog("sound glue"), board.pieceCount - 1);
    EXPECT_EQ(countLog("sound click"), 0u);
    const auto& log = headless::log();
    const auto complete = std::find(log.begin(), log.end(), "sound complete");
    ASSERT_NE(complete, log.begin());
    EXPECT_EQ(*(complete - 1), "sound glue");
    uint32_t leaders = 0;
    for (uint32_t i = 0; i < board.pieceCount; ++i) leaders += board.pieces[i].isLeader ? 1 : 0;
    EXPECT_EQ(leaders, 1u);
}

TEST(SolvePuzzle, EveryStyleAndDifficultyThroughStylusAndRotateKey) {
    GameFolder temp;
    const std::string& folder = temp.path;
    struct Picture {
        int difficulty;
        uint32_t w, h;
        bool turnedToo;
    };
    // Landscape pictures are turned upright; 320 x 240 fills the screen and spreads with steps of 0.
    // A 280 x 280 picture is wider than the screen: the planner, which brings groups home when it finds
    // no other drag, is only sure to finish it unturned.
    const Picture pictures[] = {{0, 320, 240, true}, {6, 200, 280, true}, {25, 180, 300, true}, {25, 280, 280, false}};
    for (const Picture& pic : pictures) {
        const std::string path = folder + "/p" + std::to_string(pic.w) + ".bmp";
        fixtures::writeBmp24(path, pic.w, pic.h, [](uint32_t x, uint32_t y) { return (x * 0x010203u) ^ (y * 0x030102u); });
        for (const uint8_t style : {kStyleRectangular, kStyleClassic, kStyleCurly}) {
            for (const bool rotation : {false, true}) {
                if (rotation && !pic.turnedToo) continue;
                SCOPED_TRACE("difficulty " + std::to_string(pic.difficulty) + " style " + std::to_string(style) +
                             (rotation ? " turned" : ""));
                solve(folder, path, true, style, rotation, pic.difficulty);
            }
        }
    }
}

// Fancy puzzles of every preset, cut with the real figure catalogue.
TEST(SolvePuzzle, FancyFiguresOfEveryPreset) {
    GameFolder temp;
    const std::string& folder = temp.path;
    for (const auto& entry : std::filesystem::directory_iterator(TAVORINEX_SOURCE_DIR "/assets")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".bmpa") == 0)
            std::filesystem::copy_file(entry.path(), folder + "/" + name);
    }
    for (uint32_t preset = 0; preset < kPresetCount; ++preset) {
        std::filesystem::copy_file(std::string(TAVORINEX_SOURCE_DIR "/assets/") + kPresetPictures[preset],
                                   folder + "/" + kPresetPictures[preset]);
        for (const bool rotation : {false, true}) {
            SCOPED_TRACE(std::string(kPresetPictures[preset]) + (rotation ? " turned" : ""));
            solve(folder, kPresetPictures[preset], false, kStyleFancy, rotation, 0);
        }
    }
}

}  // namespace
