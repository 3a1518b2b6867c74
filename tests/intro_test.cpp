// The intro: twelve curly pieces cut from the main menu fly home one after another, with a click as
// each lands; a tap ends it early; and it shows the same picture on every display layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"

namespace {

struct IntroRun {
    std::unique_ptr<App> app = std::make_unique<App>();
    std::vector<uint8_t> picture;  // the last presented frame
    size_t clicks = 0;
    size_t frames = 0;
};

IntroRun runScript(const std::vector<std::string>& script, headless::Config config = {}) {
    headless::reset(config);
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    setAssetFolder(TAVORINEX_BUILD_DIR);
    IntroRun run;
    run.app->run();
    run.picture = headless::landscapeRgb();
    const auto& log = headless::log();
    run.clicks = static_cast<size_t>(std::count(log.begin(), log.end(), "sound click"));
    run.frames = headless::framesPresented();
    return run;
}

TEST(Intro, StepTableAndFlights) {
    Intro intro;
    intro.setUp();
    int32_t sum = 0;
    for (uint8_t step : intro.steps) sum += step;
    EXPECT_EQ(sum, kIntroFlightDistance);
    EXPECT_EQ(intro.cut->width, 240u);
    EXPECT_EQ(intro.cut->height, 320u);
}

TEST(Intro, RunsItsFramesWithTwelveClicksThenTheMenu) {
    struct Case {
        int frames;
        int32_t state;
        size_t clicks;
    };
    const Case cases[] = {{19, kScreenIntro, 0}, {20, kScreenIntro, 1}, {240, kScreenIntro, 12},
                          {256, kScreenIntro, 12}, {257, kScreenMainMenu, 12}, {258, kScreenMainMenu, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        IntroRun run = runScript({"frames " + std::to_string(c.frames)});
        EXPECT_EQ(run.app->screenState, c.state);
        EXPECT_EQ(run.clicks, c.clicks);
    }

    // Frame 257 shows the finished intro picture once more; frame 258 is the menu's own drawing.
    const IntroRun finished = runScript({"frames 256"});
    const IntroRun handover = runScript({"frames 257"});
    const IntroRun menu = runScript({"frames 258"});
    const IntroRun later = runScript({"frames 300"});
    EXPECT_EQ(handover.picture, finished.picture);
    EXPECT_EQ(menu.picture, later.picture);
    // The assembled pieces show the menu: nearly all of the picture matches it already, within the
    // rounding of blending through a full mask; the rest are gaps that the curly masks leave.
    size_t same = 0;
    for (size_t n = 0; n < menu.picture.size(); ++n) same += std::abs(finished.picture[n] - menu.picture[n]) <= 8;
    EXPECT_GT(same, menu.picture.size() * 9 / 10);
    // Every piece is home and given back.
    for (const Piece& piece : menu.app->intro.pieces) {
        EXPECT_EQ(piece.pixels, nullptr);
        EXPECT_EQ(piece.mask, nullptr);
    }
    EXPECT_FALSE(menu.app->intro.cut.has_value());
}

TEST(Intro, ATapEndsItWherePiecesStand) {
    // Piece positions with every piece home, from an intro that ran to its end with the same cut (the
    // virtual clock seeds the generator alike).
    const IntroRun full = runScript({"frames 256"});
    // Frame 100 moves piece 5 by its first step of 2 pixels; the tap comes before frame 101.
    IntroRun tapped = runScript({"frames 101", "tap 160 120", "frames 1"});
    EXPECT_EQ(tapped.app->screenState, kScreenMainMenu);
    EXPECT_EQ(tapped.clicks, 5u);
    EXPECT_EQ(tapped.frames, 102u);
    const float offsets[kIntroPieceCount][2] = {
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {198, 0}, {-200, 0}, {200, 0}, {200, 0}, {0, 200}, {0, 200}, {0, 200},
    };
    for (uint32_t k = 0; k < kIntroPieceCount; ++k) {
        SCOPED_TRACE(k);
        const Piece& home = full.app->intro.pieces[k];
        const Piece& piece = tapped.app->intro.pieces[k];
        EXPECT_EQ(piece.x - home.x, offsets[k][0]);
        EXPECT_EQ(piece.y - home.y, offsets[k][1]);
        EXPECT_EQ(piece.pixels, nullptr);
    }

    // The frame after the tap presents the intro picture unchanged; the one after that the menu.
    const IntroRun atTap = runScript({"frames 101"});
    const IntroRun oneMore = runScript({"frames 101", "key 65", "frames 1"});
    EXPECT_EQ(oneMore.picture, atTap.picture);
    const IntroRun menu = runScript({"frames 101", "key 65", "frames 2"});
    EXPECT_EQ(menu.picture, runScript({"frames 300"}).picture);
}

TEST(Intro, OtherLayoutsShowTheSameParts) {
    // The menu is drawn for cutting with the standard table whatever the layout, so a rotated display
    // shows the same pieces with the same parts of the menu in every frame.
    for (int frames : {30, 120, 256}) {
        SCOPED_TRACE(frames);
        const std::vector<std::string> script = {"frames " + std::to_string(frames)};
        headless::Config rotated;
        rotated.xPitch = -640;
        rotated.yPitch = 2;
        EXPECT_EQ(runScript(script).picture, runScript(script, rotated).picture);
    }
}

}  // namespace
