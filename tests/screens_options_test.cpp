// The options screen: the settings file (defaults, damaged files, the round trip, a failed write), the
// key names, the slider's arithmetic on panels of several lengths, held arrows and dragging, a missing
// panel, the redefine line and the blinking text, the flipped screen, and which ways out of the program
// keep the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "gfx/draw.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screen_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes le32(uint32_t key, uint32_t volume) {
    Bytes b(8);
    storeLE32(b.data(), key);
    storeLE32(b.data() + 4, volume);
    return b;
}

void writeSettings(const Bytes& bytes) {
    std::ofstream out(dataPath("settings.dat"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<Bytes> readSettings() {
    std::ifstream in(dataPath("settings.dat"), std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t logCount(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

// An options screen as the game builds it, on a headless display, in a home of its own. The font's
// glyphs are solid blocks.
struct OptionsFixture : ::testing::Test {
    std::unique_ptr<fixtures::AssetHome> home;
    Display display;
    BitmapFont font;
    SoundEffect sounds[kSoundCount];
    Image checkOff, checkOn;
    int32_t state = kScreenOptions;
    std::unique_ptr<OptionsScreen> options;

    void SetUp() override {
        headless::reset({});
        ASSERT_TRUE(openDisplay(display));
        selectBlitTable(display, true);
        useHome();
    }
    void useHome(const char* leaveOut = nullptr) {
        home = std::make_unique<fixtures::AssetHome>("options", leaveOut);
        setAssetFolder(home->path());
        loadAllSounds(sounds);
        fixtures::makeSolidFont(font, 12);
        loadImage(checkOff, "curl.bmp", PixelFormat::Rgb565);
        loadImage(checkOn, "filled_curl.bmp", PixelFormat::Rgb565);
    }
    // Builds the screen, which reads the settings, and loads it.
    OptionsScreen& build() {
        options = std::make_unique<OptionsScreen>();
        options->load(display, checkOff, checkOn, font, sounds);
        return *options;
    }
    // A stylus event at landscape (X, Y), handed over as the frame point the main loop passes.
    // The screen the app shows after the screen's request, as the app would carry it out.
    int32_t stylus(uint32_t code, int32_t X, int32_t Y) {
        const int32_t r = options->onInput(code, static_cast<uint32_t>(Y), static_cast<uint32_t>(320 - X));
        if (options->request.kind == ScreenRequest::Kind::Show) state = options->request.screen;
        options->request = ScreenRequest();
        return r;
    }
    int32_t tap(int32_t X, int32_t Y) {
        const int32_t r = stylus(os::kMsgStylusDown, X, Y);
        stylus(os::kMsgStylusUp, X, Y);
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) options->draw(display);
    }
    uint16_t at(int32_t X, int32_t Y) const { return fixtures::landscapePixel(display, X, Y); }
};

TEST_F(OptionsFixture, LoadSettings) {
    struct Case {
        const char* what;
        std::optional<Bytes> file;
        uint32_t key;
        const char* name;
        uint32_t percent;
    };
    Bytes twelve = le32(38, 75);
    twelve.insert(twelve.end(), {9, 9, 9, 9});
    const Case cases[] = {
        {"no file", std::nullopt, 134, "Central Key", 50},
        {"empty", Bytes{}, 134, "Central Key", 50},
        {"key only", Bytes{37, 0, 0, 0}, 37, "D-Pad Left", 50},
        {"key and half a volume", Bytes{200, 0, 0, 0, 30, 0}, 200, "Key Code 200", 50},
        {"both", le32(39, 0), 39, "D-Pad Right", 0},
        {"full volume", le32(134, 100), 134, "Central Key", 100},
        {"volume 101", le32(40, 101), 40, "D-Pad Bottom", 100},
        {"volume 4000000000", le32(38, 4000000000u), 38, "D-Pad Top", 100},
        {"any key code", le32(0xFFFFFFFFu, 20), 0xFFFFFFFFu, "Key Code 4294967295", 20},
        {"longer file", twelve, 38, "D-Pad Top", 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(dataPath("settings.dat").c_str());
        if (c.file) writeSettings(*c.file);
        OptionsScreen& o = build();
        EXPECT_EQ(o.rotateKey, c.key);
        EXPECT_EQ(o.keyName, c.name);
        EXPECT_EQ(o.volumePercent, c.percent);
        // The ball stands for the stored volume and lies on the panel (128 to 288), the sound volume
        // follows it, and nothing is heard.
        EXPECT_EQ(o.currentPercent(), c.percent);
        EXPECT_EQ(soundVolume, volumeFromPercent(c.percent));
        const int32_t ballCentre = o.slider.ballX + o.slider.ballWidth() / 2;
        EXPECT_GE(ballCentre, 128);
        EXPECT_LE(ballCentre, 288);
        EXPECT_EQ(logCount("sound click"), 0u);
    }
}

TEST(OptionsKeyNames, Table) {
    const std::pair<uint32_t, const char*> cases[] = {
        {37, "D-Pad Left"},  {38, "D-Pad Top"},      {39, "D-Pad Right"},        {40, "D-Pad Bottom"},
        {134, "Central Key"}, {200, "Key Code 200"}, {0, "Key Code 0"}, {0xFFFFFFFFu, "Key Code 4294967295"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(keyNameFor(code), name) << code;
}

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
    struct Case {
        uint16_t length, twoR, wb;
        uint32_t stored;
        uint16_t ballX;
        uint32_t percent;
    };
    const Case cases[] = {
        {160, 20, 16, 50, 200, 50},  // even length: exactly back
        {161, 20, 16, 50, 200, 49},  // odd lengths above 50 lose a percent
        {101, 20, 16, 50, 170, 49},
        {160, 20, 16, 0, 120, 0},
        {160, 20, 16, 100, 280, 100},
        {160, 21, 15, 60, 217, 60},  // odd height and ball: integer halves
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
}

TEST(VolumeSliderArithmetic, MovesStayBetweenTheArrows) {
    // Panel 160, radius 10, ball 16: the ball travels from 148 to 252.
    struct Case {
        uint16_t from;
        int32_t d;
        uint16_t to;
    };
    const Case cases[] = {
        {200, 30, 230}, {200, -52, 148}, {200, -53, 148}, {200, 52, 252}, {200, 53, 252},
        {148, 0, 148},  {252, 0, 252},
        {148, -200, 252},  // below 0 the position wraps and lands at the right end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.d);
        FixtureSlider f(160, 20, 16);
        f.slider.ballX = c.from;
        f.slider.moveBall(c.d);
        EXPECT_EQ(f.slider.ballX, c.to);
        EXPECT_EQ(f.ball.x, f.slider.ballY);  // the picture follows for drawing and hit tests
        EXPECT_EQ(f.ball.y, 320 - c.to - 16);
    }
}

TEST_F(OptionsFixture, ShippedSliderGeometry) {
    OptionsScreen& o = build();
    EXPECT_EQ(o.slider.length, 160);
    EXPECT_EQ(o.slider.radius, 10);
    EXPECT_EQ(o.slider.ballWidth(), 16);
    EXPECT_EQ(o.slider.ballX, 200);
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
    const Case cases[] = {{"right", 278, 2, 252}, {"left", 138, -2, 148}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsScreen& o = build();
        headless::reset({});
        EXPECT_EQ(stylus(os::kMsgStylusDown, c.X, 48), -1);
        for (int frame = 1; frame <= 30; ++frame) {
            frames(1);
            const int32_t expected = std::clamp(200 + c.step * frame, 148, 252);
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
    EXPECT_EQ(o.slider.ballX, 202);
}

TEST_F(OptionsFixture, DraggingTheBall) {
    OptionsScreen& o = build();
    headless::reset({});
    stylus(os::kMsgStylusDown, 208, 48);  // on the ball
    EXPECT_TRUE(o.slider.dragging);
    stylus(os::kMsgStylusMove, 224, 60);  // +16: 60 %
    EXPECT_EQ(o.slider.ballX, 216);
    EXPECT_EQ(o.currentPercent(), 60u);
    EXPECT_EQ(soundVolume, volumeFromPercent(60));
    stylus(os::kMsgStylusMove, 300, 60);  // far right: held at the end
    EXPECT_EQ(o.slider.ballX, 252);
    EXPECT_EQ(logCount("sound click"), 2u);
    stylus(os::kMsgStylusUp, 300, 60);
    stylus(os::kMsgStylusMove, 150, 60);  // no longer dragging
    EXPECT_EQ(o.slider.ballX, 252);
    // A tap beside the ball and the arrows does not start a drag.
    stylus(os::kMsgStylusDown, 170, 48);
    stylus(os::kMsgStylusMove, 150, 48);
    EXPECT_EQ(o.slider.ballX, 252);
    EXPECT_EQ(logCount("sound click"), 2u);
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
    ASSERT_TRUE(o.saveSettings());
    EXPECT_EQ(readSettings(), le32(134, 30));
}

TEST_F(OptionsFixture, RedefineTheRotateKey) {
    struct Case {
        uint32_t code;
        const char* name;
    };
    const Case cases[] = {{37, "D-Pad Left"}, {200, "Key Code 200"}, {134, "Central Key"}};
    OptionsScreen& o = build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        headless::reset({});
        EXPECT_EQ(tap(100, 175), 11);
        EXPECT_TRUE(o.waitingForKey);
        EXPECT_EQ(logCount("sound click"), 0u);
        // Leaving the screen and coming back keeps it waiting.
        EXPECT_EQ(tap(160, 225), 6);
        EXPECT_TRUE(o.waitingForKey);
        o.onInput(os::kMsgKeyDown, c.code, 1);
        EXPECT_FALSE(o.waitingForKey);
        EXPECT_EQ(o.rotateKey, c.code);
        EXPECT_EQ(o.keyName, c.name);
        // A key while not waiting changes nothing.
        o.onInput(os::kMsgKeyDown, 99, 1);
        EXPECT_EQ(o.rotateKey, c.code);
    }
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

TEST_F(OptionsFixture, CheckBoxFlipsTheScreenAtTheNextFrame) {
    OptionsScreen& o = build();
    frames(1);
    const uint16_t offPixel = at(208, 83);
    headless::reset({});
    EXPECT_EQ(tap(208, 83), -1);
    EXPECT_TRUE(o.flipScreen);
    EXPECT_EQ(logCount("sound click"), 1u);
    EXPECT_FALSE(display.flipped);
    frames(1);
    EXPECT_TRUE(display.flipped);
    EXPECT_NE(at(208, 83), offPixel);  // the ticked box
    tap(208, 83);
    frames(1);
    EXPECT_FALSE(display.flipped);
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

TEST_F(OptionsFixture, SettingsRoundTripAndFailedWrites) {
    OptionsScreen& o = build();
    o.rotateKey = 39;
    o.slider.moveBall(16);  // 60 %
    ASSERT_TRUE(o.saveSettings());
    EXPECT_EQ(readSettings(), le32(39, 60));
    OptionsScreen& again = build();
    EXPECT_EQ(again.rotateKey, 39u);
    EXPECT_EQ(again.keyName, "D-Pad Right");
    EXPECT_EQ(again.currentPercent(), 60u);
    EXPECT_FALSE(again.flipScreen);

    // A write that fails at any step keeps the old file whole and says nothing.
    again.rotateKey = 40;
    for (int32_t step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        headless::reset({});
        injectReplaceFailure(step);
        EXPECT_FALSE(again.saveSettings());
        injectReplaceFailure(-1);
        EXPECT_EQ(readSettings(), le32(39, 60));
        EXPECT_TRUE(headless::log().empty());
    }
}

// The whole game in a home of its own.
struct GameFixture : ::testing::Test {
    fixtures::AssetHome home{"options-game"};
    std::unique_ptr<App> app;

    int run(const std::vector<std::string>& script) {
        headless::reset({});
        std::string error;
        EXPECT_TRUE(headless::loadScript(script, error)) << error;
        setAssetFolder(home.path());
        app = std::make_unique<App>();
        return app->run();
    }
    // A stylus message at a landscape point, as the backends send it.
    void stylus(uint32_t code, int32_t X, int32_t Y) {
        const uint32_t x = static_cast<uint32_t>(Y), y = static_cast<uint32_t>(319 - X);
        app->windowProcedure({code, 0, x | (y << 16)});
    }
    void tap(int32_t X, int32_t Y) {
        stylus(os::kMsgStylusDown, X, Y);
        stylus(os::kMsgStylusUp, X, Y);
    }
};

TEST_F(GameFixture, SettingsAreKeptByThePlayersWaysOut) {
    struct Case {
        const char* what;
        std::vector<std::string> quit;
        bool saved;
    };
    const Case cases[] = {
        {"exit button", {"tap 58 224"}, true},
        {"close button", {"close"}, true},
        {"game quit item", {"tap 40 165", "frames 3", "tap 314 5", "frames 2", "tap 309 89"}, true},
        {"system close", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(dataPath("settings.dat").c_str());
        // Options, the right arrow held for 5 frames, the redefine line, key 39, back.
        std::vector<std::string> script = {"frames 258", "tap 60 194", "down 278 48", "frames 5", "up 278 48",
                                           "tap 100 175",  "key 39",     "tap 160 225", "frames 1"};
        script.insert(script.end(), c.quit.begin(), c.quit.end());
        EXPECT_EQ(run(script), 0);
        EXPECT_EQ(app->options.rotateKey, 39u);
        // Five frames of the right arrow take the ball from 200 to 210: (8 + 210 - 128) * 100 / 160 = 56.
        if (c.saved) EXPECT_EQ(readSettings(), le32(39, 56));
        else EXPECT_EQ(readSettings(), std::nullopt);
    }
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
