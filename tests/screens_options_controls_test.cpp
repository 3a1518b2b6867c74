// The options screen's controls: the slider's arithmetic on panels of several lengths, held arrows,
// dragging and tapping the track, a missing panel, the blinking text, the check box that flips the
// screen, and the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "gfx/image.h"
#include "options_fixtures.h"
#include "platform/headless/headless.h"
#include "platform/sound_effect.h"
#include "screens/options_screen.h"

namespace {

using namespace fixtures;

// A slider on fixture pictures: a panel of landscape size length x 2r and a ball of landscape width wb.
struct FixtureSlider {
    Image panel, ball;
    VolumeSlider slider;
    FixtureSlider(uint16_t length, uint16_t twoR, uint16_t wb) {
        panel.setSize(twoR, length);
        ball.setSize(wb, wb);
        slider.setUp(panel, ball);
    }
};

TEST(VolumeSliderArithmetic, PercentOfTheBall) {
    // The ball's left edge travels from 128 + 2r (0 %) to 128 + L - 2r - Wb (100 %).
    struct Case {
        uint16_t length, twoR, wb;
        uint32_t stored;
        uint16_t ballX;
        uint32_t percent;
    };
    const Case cases[] = {
        {156, 20, 16, 50, 198, 50},  // the shipped pictures: a pixel a percent
        {156, 20, 16, 0, 148, 0},
        {156, 20, 16, 100, 248, 100},
        {160, 20, 16, 50, 200, 50},  // longer travels round to the nearest pixel and back
        {160, 20, 16, 33, 182, 33},
        {161, 21, 15, 60, 212, 60},  // odd height and ball: integer halves
        {100, 20, 16, 50, 170, 50},  // a short travel of 44 pixels
        {100, 20, 16, 1, 148, 0},    // ... cannot show every percent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.stored);
        FixtureSlider f(c.length, c.twoR, c.wb);
        EXPECT_EQ(f.slider.length, c.length);
        EXPECT_EQ(f.slider.radius, c.twoR / 2);
        EXPECT_EQ(f.slider.ballY, 38 + c.twoR / 2 - c.wb / 2);
        f.slider.placeBall(c.stored);
        EXPECT_EQ(f.slider.ballX, c.ballX);
        EXPECT_EQ(f.slider.percent(), c.percent);
    }
    EXPECT_EQ(volumeFromPercent(50), 0x7FFF7FFFu);
    EXPECT_EQ(volumeFromPercent(0), 0u);  // silent
    EXPECT_EQ(volumeFromPercent(100), 0xFFFFFFFFu);
}

// With a travel of at least 100 pixels every percent gives itself back; on every panel the two ends are
// 0 % and 100 %.
TEST(VolumeSliderArithmetic, EveryPercentRoundTripsAndTheEndsAreSilentAndFull) {
    const uint16_t lengths[] = {156, 157, 160, 199, 300};
    for (const uint16_t length : lengths) {
        SCOPED_TRACE(length);
        FixtureSlider f(length, 20, 16);
        for (uint32_t p = 0; p <= 100; ++p) {
            f.slider.placeBall(p);
            ASSERT_EQ(f.slider.percent(), p);
        }
        f.slider.moveBall(-1000);
        EXPECT_EQ(f.slider.percent(), 0u);
        f.slider.moveBall(1000);
        EXPECT_EQ(f.slider.percent(), 100u);
    }
    // A panel too short for the ball to travel counts as none.
    for (const uint16_t length : {0, 56}) EXPECT_FALSE(FixtureSlider(length, 20, 16).slider.hasLength()) << length;
    EXPECT_TRUE(FixtureSlider(57, 20, 16).slider.hasLength());
}

TEST(VolumeSliderArithmetic, MovesStayBetweenTheArrows) {
    // Panel 156, radius 10, ball 16: the ball travels from 148 to 248.
    struct Case {
        uint16_t from;
        int32_t d;
        uint16_t to;
    };
    const Case cases[] = {
        {200, 30, 230}, {200, -52, 148}, {200, -53, 148}, {200, 48, 248}, {200, 49, 248},
        {148, 0, 148},  {248, 0, 248},
        {148, -200, 148},  // far past the left end: still the left end
        {248, -300, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.d);
        FixtureSlider f(156, 20, 16);
        f.slider.ballX = c.from;
        f.slider.moveBall(c.d);
        EXPECT_EQ(f.slider.ballX, c.to);
        EXPECT_EQ(f.ball.x, f.slider.ballY);  // the picture follows for drawing and hit tests
        EXPECT_EQ(f.ball.y, 320 - c.to - 16);
    }
}

TEST_F(OptionsFixture, ShippedSliderGeometry) {
    OptionsScreen& o = build();
    EXPECT_EQ(o.slider.length, 156);
    EXPECT_EQ(o.slider.radius, 10);
    EXPECT_EQ(o.slider.ballWidth(), 16);
    EXPECT_EQ(o.slider.travel(), 100);
    EXPECT_EQ(o.slider.ballX, 198);
    EXPECT_EQ(o.slider.ballY, 40);
    EXPECT_EQ(soundVolume, 0x7FFF7FFFu);
}

TEST_F(OptionsFixture, HeldArrowMovesTwoPixelsAndClicksEveryFrame) {
    struct Case {
        const char* what;
        int32_t X;  // the arrow's centre
        int32_t step;
        uint16_t end;
    };
    const Case cases[] = {{"right", 274, 2, 248}, {"left", 138, -2, 148}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsScreen& o = build();
        headless::reset({});
        EXPECT_EQ(stylus(os::kMsgStylusDown, c.X, 48), -1);
        for (int frame = 1; frame <= 30; ++frame) {
            frames(1);
            const int32_t expected = std::clamp(198 + c.step * frame, 148, 248);
            ASSERT_EQ(o.slider.ballX, expected) << frame;
            EXPECT_EQ(logCount("sound click"), static_cast<size_t>(frame));
            EXPECT_EQ(soundVolume, volumeFromPercent(o.slider.percent()));
        }
        EXPECT_EQ(o.slider.ballX, c.end);
        // Lifting the stylus anywhere stops it.
        stylus(os::kMsgStylusUp, 10, 10);
        frames(3);
        EXPECT_EQ(logCount("sound click"), 30u);
    }
    // With both held the right arrow wins.
    OptionsScreen& o = build();
    o.slider.leftHeld = o.slider.rightHeld = true;
    frames(1);
    EXPECT_EQ(o.slider.ballX, 200);
}

// A touchpad's tap lets go of an arrow before a frame comes: the ball still moves one step, with the
// click, and a press that lasted frames moves no further when let go.
TEST_F(OptionsFixture, AnArrowTappedBetweenFramesMovesTheBallAStep) {
    const struct {
        int32_t X;
        int framesHeld;
        int32_t ballX;
    } cases[] = {{274, 0, 200}, {138, 0, 196}, {274, 1, 200}, {138, 2, 194}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + " held " + std::to_string(c.framesHeld));
        OptionsScreen& o = build();
        headless::reset({});
        stylus(os::kMsgStylusDown, c.X, 48);
        frames(c.framesHeld);
        stylus(os::kMsgStylusUp, c.X, 48);
        frames(2);
        EXPECT_EQ(o.slider.ballX, c.ballX);
        EXPECT_EQ(logCount("sound click"), static_cast<size_t>(std::max(c.framesHeld, 1)));
    }
}

TEST_F(OptionsFixture, DraggingTheBall) {
    OptionsScreen& o = build();
    headless::reset({});
    stylus(os::kMsgStylusDown, 206, 48);  // on the ball
    EXPECT_TRUE(o.slider.dragging);
    EXPECT_EQ(o.slider.ballX, 198);       // taking the ball does not move it
    stylus(os::kMsgStylusMove, 216, 60);  // +10: 60 %
    EXPECT_EQ(o.slider.ballX, 208);
    EXPECT_EQ(o.currentPercent(), 60u);
    EXPECT_EQ(soundVolume, volumeFromPercent(60));
    stylus(os::kMsgStylusMove, 319, 60);  // far right: held at the end, full volume
    EXPECT_EQ(o.currentPercent(), 100u);
    EXPECT_EQ(soundVolume, 0xFFFFFFFFu);
    stylus(os::kMsgStylusMove, 0, 60);    // to the window's left edge in one move: silent
    EXPECT_EQ(o.slider.ballX, 148);
    EXPECT_EQ(o.currentPercent(), 0u);
    EXPECT_EQ(soundVolume, 0u);
    EXPECT_EQ(logCount("sound click"), 3u);
    stylus(os::kMsgStylusUp, 0, 60);
    stylus(os::kMsgStylusMove, 250, 60);  // no longer dragging
    EXPECT_EQ(o.slider.ballX, 148);
    EXPECT_EQ(logCount("sound click"), 3u);
}

// A tap on the track between the arrows brings the ball's centre there with a click, and the stylus
// drags it on from there; the panel's rim around the track and the space beside it do nothing.
TEST_F(OptionsFixture, TapOnTheTrackMovesTheBallThere) {
    struct Case {
        int32_t X, Y;
        uint16_t ballX;
        bool moved;
    };
    const Case cases[] = {
        {178, 48, 170, true},  {250, 40, 242, true},   // on the track
        {149, 57, 148, true},  {263, 38, 248, true},   // at its ends: 0 % and 100 %
        {178, 37, 198, false}, {178, 58, 198, false},  // above and below the panel
        {100, 48, 198, false}, {290, 48, 198, false},  // beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        OptionsScreen& o = build();
        headless::reset({});
        stylus(os::kMsgStylusDown, c.X, c.Y);
        EXPECT_EQ(o.slider.ballX, c.ballX);
        EXPECT_EQ(o.slider.dragging, c.moved);
        EXPECT_EQ(logCount("sound click"), c.moved ? 1u : 0u);
        EXPECT_EQ(soundVolume, volumeFromPercent(o.currentPercent()));
        stylus(os::kMsgStylusMove, c.X - 20, c.Y);
        EXPECT_EQ(o.slider.ballX, c.moved ? std::max(148, c.ballX - 20) : 198);
        stylus(os::kMsgStylusUp, c.X - 20, c.Y);
    }
}

TEST_F(OptionsFixture, MissingPanelShowsNothingAndKeepsTheStoredVolume) {
    useHome("slider_panel.bmp");
    writeSettings(le32(134, 30));
    OptionsScreen& o = build();
    EXPECT_FALSE(o.slider.hasLength());
    EXPECT_EQ(soundVolume, volumeFromPercent(30));
    headless::reset({});
    for (const int32_t X : {138, 208, 278}) {  // where the arrows and the ball would be
        stylus(os::kMsgStylusDown, X, 48);
        stylus(os::kMsgStylusMove, X + 20, 48);
        frames(2);
        stylus(os::kMsgStylusUp, X, 48);
    }
    EXPECT_EQ(logCount("sound click"), 0u);
    EXPECT_EQ(soundVolume, volumeFromPercent(30));
    EXPECT_EQ(at(208, 48), 0x1111);  // no ball drawn
    ASSERT_TRUE(saveSettings(settings));
    EXPECT_EQ(readSettings(), le32(134, 30));
}

TEST_F(OptionsFixture, BlinkingTextsSwapWithTheRedefineLine) {
    OptionsScreen& o = build();
    // Text colour as the solid font blends it, read from the title's first pixel.
    const auto textAt = [&](int32_t X, int32_t Y) { return at(X, Y) == at(132, 10); };
    frames(1);
    ASSERT_NE(at(132, 10), 0x1111);
    EXPECT_TRUE(textAt(135, 150));    // the key name
    EXPECT_FALSE(textAt(35, 170));    // the redefine line blinks: 0x9505 first
    EXPECT_NE(at(35, 170), 0x1111);
    tap(100, 175);
    frames(1);
    EXPECT_FALSE(textAt(135, 150));   // "Press a new key" blinks
    EXPECT_TRUE(textAt(35, 170));
    EXPECT_EQ(o.blinkIndex, 0);
    frames(18);  // frame 20: the counter reaches 20
    EXPECT_EQ(o.blinkIndex, 1);
    EXPECT_TRUE(textAt(135, 150));
}

// Where no key can be typed the rotate key is not offered: its lines are not drawn and a tap on the
// redefine line waits for no key.
TEST_F(OptionsFixture, WithoutAKeyboardTheRotateKeyIsNotOffered) {
    OptionsScreen& o = build();
    o.keyChoice = false;
    EXPECT_EQ(tap(100, 175), kOptionsNothing);
    EXPECT_FALSE(o.waitingForKey);
    frames(1);
    for (const auto& [X, Y] : {std::pair{35, 150}, std::pair{135, 150}, std::pair{35, 170}})
        EXPECT_EQ(at(X, Y), 0x1111) << X << "," << Y;
    EXPECT_NE(at(36, 75), 0x1111);  // the options above it are still there
}

TEST_F(OptionsFixture, BlinkPeriodAndItsWrap) {
    OptionsScreen& o = build();
    std::vector<int> changes;
    for (int frame = 1; frame <= 300; ++frame) {
        const uint16_t before = o.blinkIndex;
        frames(1);
        if (o.blinkIndex != before) changes.push_back(frame);
    }
    // Every 20 frames up to 240; the counter then wraps to 0 after 16 more.
    std::vector<int> expected;
    for (int f = 20; f <= 240; f += 20) expected.push_back(f);
    for (int f : {256, 276, 296}) expected.push_back(f);
    EXPECT_EQ(changes, expected);
}

TEST_F(OptionsFixture, CheckBoxAsksToFlipTheScreen) {
    build();
    frames(1);
    const uint16_t offPixel = at(208, 83);
    headless::reset({});
    EXPECT_EQ(tap(208, 83), -1);
    EXPECT_TRUE(settings.flipped);
    EXPECT_EQ(logCount("sound click"), 1u);
    frames(1);
    EXPECT_NE(at(208, 83), offPixel);  // the ticked box
    tap(208, 83);
    EXPECT_FALSE(settings.flipped);
    frames(1);
    EXPECT_EQ(at(208, 83), offPixel);
}

TEST_F(OptionsFixture, BackButton) {
    build();
    headless::reset({});
    EXPECT_EQ(tap(141, 218), 6);
    EXPECT_EQ(state, kScreenMainMenu);
    EXPECT_EQ(logCount("sound click"), 1u);
    state = kScreenOptions;
    EXPECT_EQ(tap(139, 225), -1);
    EXPECT_EQ(state, kScreenOptions);
}

TEST_F(GameFixture, FlippedScreenTurnsFramesAndTaps) {
    run({"frames 258"});
    ASSERT_EQ(app->screenState, kScreenMainMenu);
    app->drawFrame();
    const std::vector<uint8_t> plain = headless::landscapeRgb();

    tap(60, 194);  // options
    ASSERT_EQ(app->screenState, kScreenOptions);
    app->drawFrame();
    tap(208, 83);  // the check box
    app->drawFrame();
    ASSERT_TRUE(app->display.flipped);
    // The back button as the player sees it now: its landscape point turned by 180 degrees.
    tap(319 - 160, 239 - 225);
    ASSERT_EQ(app->screenState, kScreenMainMenu);
    app->drawFrame();
    const std::vector<uint8_t> flipped = headless::landscapeRgb();
    ASSERT_EQ(flipped.size(), plain.size());
    size_t mismatches = 0;
    for (int32_t Y = 0; Y < 240; ++Y)
        for (int32_t X = 0; X < 320; ++X)
            for (int32_t c = 0; c < 3; ++c)
                mismatches += flipped[(Y * 320 + X) * 3 + c] != plain[((239 - Y) * 320 + 319 - X) * 3 + c];
    EXPECT_EQ(mismatches, 0u);
    // The options button where it is seen.
    tap(319 - 60, 239 - 194);
    EXPECT_EQ(app->screenState, kScreenOptions);
}

}  // namespace
