// What the game menu tests share: the colours of the fixture's tab and strip pictures, the log's count
// of a line, and a game menu on a headless display whose pictures and sounds are written per test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_menu.h"
#include "gfx/display.h"
#include "gfx/progress_bar.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "platform/random.h"
#include "game_test_fixtures.h"

namespace fixtures {

inline constexpr uint16_t kTabColour = 0xF800;
inline constexpr uint16_t kStripColour = 0x07C0;

inline size_t countLog(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

class GameMenuTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { clearRandomScript(); }

    void start(const headless::Config& config) {
        headless::reset(config);
        folder = temp.path;
        writeGameSounds(folder);
        // The tab covers 13 x 41 pixels with both edges, the strip reaches past the quit item.
        writeAssetPicture(folder + "/popup_menu_closed.bmp", 12, 40, kTabColour);
        writeAssetPicture(folder + "/popup_menu.bmp", 98, 40, kStripColour);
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
        writeBmp24(path, 90, 120, [](uint32_t x, uint32_t y) { return 0x808080u + x + (y << 8); });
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

    TempFolder temp;
    std::string folder;
    Display display;
    ProgressBar progressBar;
    SoundEffect sounds[kSoundCount];
    GameMenu menu;
};

}  // namespace fixtures
