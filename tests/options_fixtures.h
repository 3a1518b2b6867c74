// What the options screen tests share: the settings file written and read directly, the log's count of
// a line, an options screen on a headless display in a home of its own, and the whole game in one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screen_fixtures.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline Bytes le32(uint32_t key, uint32_t volume) {
    Bytes b(8);
    storeLE32(b.data(), key);
    storeLE32(b.data() + 4, volume);
    return b;
}

inline void writeSettings(const Bytes& bytes) {
    std::ofstream out(dataPath("settings.dat"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<Bytes> readSettings() {
    std::ifstream in(dataPath("settings.dat"), std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline size_t logCount(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

// An options screen as the game builds it, on a headless display, in a home of its own. The font's
// glyphs are solid blocks.
struct OptionsFixture : ::testing::Test {
    std::unique_ptr<AssetHome> home;
    Display display;
    BitmapFont font;
    SoundEffect sounds[kSoundCount];
    Image checkOff, checkOn;
    int32_t state = kScreenOptions;
    Settings settings;  // as the app holds them
    std::unique_ptr<OptionsScreen> options;

    void SetUp() override {
        headless::reset({});
        ASSERT_TRUE(openDisplay(display));
        selectBlitTable(display, true);
        useHome();
    }
    void useHome(const char* leaveOut = nullptr) {
        home = std::make_unique<AssetHome>("options", leaveOut);
        setAssetFolder(home->path());
        loadAllSounds(sounds);
        makeSolidFont(font, 12);
        loadImage(checkOff, "curl.bmp", PixelFormat::Rgb565);
        loadImage(checkOn, "filled_curl.bmp", PixelFormat::Rgb565);
    }
    // Reads the settings file as the app does at start-up, and builds and loads the screen.
    OptionsScreen& build() {
        settings = Settings();
        loadSettings(settings);
        options = std::make_unique<OptionsScreen>();
        options->load(display, settings, checkOff, checkOn, font, sounds);
        takeRequest();
        return *options;
    }
    // The screen the app shows and the settings it holds after the screen's request, as the app carries
    // it out.
    void takeRequest() {
        ScreenRequest& r = options->request;
        if (r.kind == ScreenRequest::Kind::Show) state = r.screen;
        if (r.settingsChanged) takeSettings(settings, r, sounds[kSoundClick]);
        r = ScreenRequest();
    }
    // A stylus event at landscape (X, Y), handed over as the frame point the main loop passes.
    int32_t stylus(uint32_t code, int32_t X, int32_t Y) {
        const int32_t r = options->onInput(code, static_cast<uint32_t>(Y), static_cast<uint32_t>(320 - X));
        takeRequest();
        return r;
    }
    void key(uint32_t code) {
        options->onInput(os::kMsgKeyDown, code, 1);
        takeRequest();
    }
    int32_t tap(int32_t X, int32_t Y) {
        const int32_t r = stylus(os::kMsgStylusDown, X, Y);
        stylus(os::kMsgStylusUp, X, Y);
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            options->draw(display);
            takeRequest();
        }
    }
    uint16_t at(int32_t X, int32_t Y) const { return landscapePixel(display, X, Y); }
};

// The whole game in a home of its own.
struct GameFixture : ::testing::Test {
    AssetHome home{"options-game"};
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

}  // namespace fixtures
