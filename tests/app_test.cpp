// The main loop: start-up failures, screen routing, activation, the flipped stylus and frame pacing, run
// on the headless backend with scripted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"

namespace {

struct GameRun {
    std::unique_ptr<App> app = std::make_unique<App>();
    int exitCode = -1;
};

GameRun runScript(const std::vector<std::string>& script, headless::Config config = {}) {
    headless::reset(config);
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    setAssetFolder(TAVORINEX_BUILD_DIR);
    GameRun run;
    run.exitCode = run.app->run();
    return run;
}

size_t countLog(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

TEST(MainLoop, DisplayFailureShowsOneMessageAndEnds) {
    headless::Config config;
    config.failDisplay = true;
    GameRun run = runScript({"frames 5"}, config);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(countLog("message \"Failed to init GAPI\" \"Error\" -> ok"), 1u);
    EXPECT_EQ(countLog("window destroyed"), 1u);
    EXPECT_EQ(headless::framesPresented(), 0u);
}

TEST(MainLoop, SecondCopyEndsAtOnce) {
    headless::Config config;
    config.otherInstance = true;
    GameRun run = runScript({"frames 5"}, config);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(countLog("raise running instance"), 1u);
    EXPECT_EQ(headless::framesPresented(), 0u);
}

TEST(MainLoop, IntroRunsItsFramesThenTheMainMenu) {
    GameRun run = runScript({"frames 258"});
    EXPECT_EQ(run.app->screenState, kScreenMainMenu);
    EXPECT_EQ(run.app->intro.frameCounter, 256);
    GameRun shorter = runScript({"frames 256"});
    EXPECT_EQ(shorter.app->screenState, kScreenIntro);
}

TEST(MainLoop, TapOrKeyEndsTheIntroAtTheNextFrame) {
    for (const char* input : {"tap 10 10", "key 65", "key 40 repeat"}) {
        SCOPED_TRACE(input);
        GameRun run = runScript({"frames 100", input, "frames 1"});
        EXPECT_EQ(run.app->screenState, kScreenMainMenu);
        EXPECT_EQ(headless::framesPresented(), 101u);
    }
}

TEST(MainLoop, NoFrameIsDrawnWhileInactive) {
    GameRun run = runScript({"frames 3", "focus lost", "frames 10", "focus gained", "frames 2"});
    EXPECT_EQ(headless::framesPresented(), 5u);
    EXPECT_EQ(run.app->intro.frameCounter, 5);
    EXPECT_EQ(countLog("display suspended"), 1u);
    EXPECT_EQ(countLog("display resumed"), 1u);
}

TEST(MainLoop, CloseButtonAndSystemCloseBothQuitWithZero) {
    GameRun closed = runScript({"frames 2", "close", "frames 50"});
    EXPECT_EQ(closed.exitCode, 0);
    // The player's close keeps the settings; later runs in this folder start from none.
    EXPECT_EQ(std::remove(dataPath("settings.dat").c_str()), 0);
    EXPECT_EQ(headless::framesPresented(), 2u);
    GameRun ended = runScript({"frames 2"});  // the script's end is the system closing the window
    EXPECT_EQ(ended.exitCode, 0);
}

TEST(MainLoop, PacingSleepsTheRestOfThePeriodAfterTheStamp) {
    headless::Config config;
    config.drawCost = 5;
    runScript({"frames 6"}, config);
    // The first frame measures from the start-up stamp; after that a 5 ms frame alternates a 15 ms
    // sleep with none, because the stamp is taken before the sleep.
    const std::vector<uint32_t> expected = {15, 15, 15};
    EXPECT_EQ(headless::sleeps(), expected);

    config.drawCost = 25;
    runScript({"frames 4"}, config);
    EXPECT_TRUE(headless::sleeps().empty());
}

TEST(MainLoop, PacingComparesUnsignedAcrossTheTickWrap) {
    headless::Config config;
    config.startTick = 0xFFFFFFF0u;
    config.drawCost = 5;
    runScript({"frames 6"}, config);
    const std::vector<uint32_t> expected = {15, 15, 15};
    EXPECT_EQ(headless::sleeps(), expected);
}

TEST(MainLoop, FlippedScreenMirrorsTheStylus) {
    // The stylus reaches the screens at (240 - x, 320 - y) when the screen is flipped.
    struct Case {
        bool flipped;
        uint32_t x, y, expectedX, expectedY;
    };
    const Case cases[] = {{false, 10, 20, 10, 20}, {true, 10, 20, 230, 300}, {true, 0, 0, 240, 320}};
    for (const Case& c : cases) {
        App app;
        app.display.flipped = c.flipped;
        uint32_t gotX = 0, gotY = 0;
        app.mapStylus(c.x | (c.y << 16), gotX, gotY);
        EXPECT_EQ(gotX, c.expectedX);
        EXPECT_EQ(gotY, c.expectedY);
    }
}

}  // namespace

namespace {

// Every layout and pixel format shows the player the same picture (4:4:4 within two of its coarser
// steps: blends round in each format's own channel width).
TEST(MainLoop, LayoutsAndFormatsLookTheSame) {
    const std::vector<std::string> script = {"frames 30", "key 32", "frames 30"};
    std::vector<std::vector<uint8_t>> pictures;
    for (const uint32_t flags : {os::kFormat565, os::kFormat444}) {
        for (auto pitches : {std::pair<int32_t, int32_t>{2, 480}, {-640, 2}}) {
            headless::Config config;
            config.formatFlags = flags;
            config.xPitch = pitches.first;
            config.yPitch = pitches.second;
            runScript(script, config);
            pictures.push_back(headless::landscapeRgb());
        }
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[2], pictures[3]);
    ASSERT_EQ(pictures[0].size(), pictures[2].size());
    for (size_t n = 0; n < pictures[0].size(); ++n)
        ASSERT_LE(std::abs(int(pictures[0][n]) - int(pictures[2][n])), 34) << n;
}

}  // namespace
