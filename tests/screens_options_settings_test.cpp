// The options screen's settings: the settings file (defaults, damaged files, the round trip, a failed
// write), the key names, the redefine line, and which ways out of the program keep the settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "options_fixtures.h"
#include "player_process.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/bitmap_font.h"
#include "screens/key_names.h"
#include "screens/options_screen.h"

namespace {

using namespace fixtures;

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
        EXPECT_EQ(settings.rotateKey, c.key);
        EXPECT_EQ(o.keyName, c.name);
        EXPECT_EQ(settings.volumePercent, c.percent);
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

TEST(OptionsKeyNames, HandheldAndDesktopTables) {
    struct Case {
        uint32_t code;
        const char* handheld;
        const char* desktop;
    };
    const Case cases[] = {
        {37, "D-Pad Left", "Left Arrow"},     {38, "D-Pad Top", "Up Arrow"},
        {39, "D-Pad Right", "Right Arrow"},   {40, "D-Pad Bottom", "Down Arrow"},
        {134, "Central Key", "Return"},       {82, "Key Code 82", "R"},
        {65, "Key Code 65", "A"},             {90, "Key Code 90", "Z"},
        {48, "Key Code 48", "0"},             {57, "Key Code 57", "9"},
        {96, "Key Code 96", "Keypad 0"},      {105, "Key Code 105", "Keypad 9"},
        {112, "Key Code 112", "F1"},          {123, "Key Code 123", "F12"},
        {32, "Key Code 32", "Space"},         {27, "Key Code 27", "Escape"},
        {8, "Key Code 8", "Backspace"},       {9, "Key Code 9", "Tab"},
        {33, "Key Code 33", "Page Up"},       {34, "Key Code 34", "Page Down"},
        // Codes no desktop key sends keep the number.
        {124, "Key Code 124", "Key Code 124"},
        {200, "Key Code 200", "Key Code 200"}, {0, "Key Code 0", "Key Code 0"},
        {0xFFFFFFFFu, "Key Code 4294967295", "Key Code 4294967295"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handheldKeyName(c.code), c.handheld) << c.code;
        EXPECT_EQ(desktopKeyName(c.code), c.desktop) << c.code;
        // Every name can be drawn in the menu font.
        for (const char ch : desktopKeyName(c.code)) EXPECT_GE(glyphIndex(ch), 0) << c.code;
    }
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
        key(c.code);
        EXPECT_FALSE(o.waitingForKey);
        EXPECT_EQ(settings.rotateKey, c.code);
        EXPECT_EQ(o.keyName, c.name);
        // A key while not waiting changes nothing.
        key(99);
        EXPECT_EQ(settings.rotateKey, c.code);
    }
}

TEST_F(OptionsFixture, SettingsRoundTripAndFailedWrites) {
    build();
    tap(100, 175);
    key(39);
    stylus(os::kMsgStylusDown, 206, 48);  // the ball dragged by 10: 60 %
    stylus(os::kMsgStylusMove, 216, 48);
    stylus(os::kMsgStylusUp, 216, 48);
    tap(208, 83);  // flipped, which the file does not keep
    ASSERT_TRUE(saveSettings(settings));
    EXPECT_EQ(readSettings(), le32(39, 60));
    OptionsScreen& again = build();
    EXPECT_EQ(settings.rotateKey, 39u);
    EXPECT_EQ(again.keyName, "D-Pad Right");
    EXPECT_EQ(again.currentPercent(), 60u);
    EXPECT_FALSE(settings.flipped);

    // A write that fails at any step keeps the old file whole and says nothing.
    settings.rotateKey = 40;
    for (const ReplaceStep step : kEveryReplaceStep) {
        SCOPED_TRACE(static_cast<int>(step));
        headless::reset({});
        injectReplaceFailure(step);
        EXPECT_FALSE(saveSettings(settings));
        injectReplaceFailure(ReplaceStep::None);
        EXPECT_EQ(readSettings(), le32(39, 60));
        EXPECT_TRUE(headless::log().empty());
    }
}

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
        EXPECT_EQ(app->settings.rotateKey, 39u);
        EXPECT_EQ(app->options.keyName, "Right Arrow");  // the game names the desktop's keys
        // Five frames of the right arrow take the ball from 198 to 208: 60 %.
        if (c.saved) EXPECT_EQ(readSettings(), le32(39, 60));
        else EXPECT_EQ(readSettings(), std::nullopt);
    }
}

// A settings file the player may not read is not "no settings": the game plays with the defaults, names
// the file, and no way out writes over it; a player who changed a setting is told it was not kept.
TEST_F(GameFixture, AnUnreadableSettingsFileIsNeverWrittenOver) {
    // The player (not root) must be able to replace files in the folder for the fault to show.
    ASSERT_EQ(chmod(home.path().c_str(), 0777), 0);
    setAssetFolder(home.path());
    writeSettings(le32(39, 60));
    ASSERT_EQ(chmod(dataPath("settings.dat").c_str(), 0), 0);
    const int code = inPlayerProcess([&] {
        testing::internal::CaptureStderr();
        // Options, the redefine line, key 37, back, Exit.
        run({"frames 258", "tap 60 194", "tap 100 175", "key 37", "tap 160 225", "frames 1", "tap 58 224"});
        const std::string said = testing::internal::GetCapturedStderr();
        if (app->settings.rotateKey != 37 || said.find(dataPath("settings.dat")) == std::string::npos) return 1;
        return logCount("message \"Your settings could not be kept: the settings file could not be read, and is "
                        "left as it is.\" \"Error\" -> ok") == 1
                   ? 0
                   : 2;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(chmod(dataPath("settings.dat").c_str(), 0644), 0);
    EXPECT_EQ(readSettings(), le32(39, 60));
}

// A gamepad's turn and activate buttons stand for the keys of the settings: turning is the chosen key,
// whatever it is, and activating is never the key that turns. Every other code is its own key.
TEST(SettingsKeys, ActionsStandForTheSettingsKeys) {
    struct Case {
        uint32_t rotateKey;
        uint32_t code;
        uint32_t key;
    };
    const Case cases[] = {
        {os::kKeyAction, os::kKeyTurn, os::kKeyAction},
        {os::kKeyAction, os::kKeyActivate, os::kKeySpace},
        {'R', os::kKeyTurn, 'R'},
        {'R', os::kKeyActivate, os::kKeyAction},
        {os::kKeySpace, os::kKeyActivate, os::kKeyAction},
        {os::kKeyLeft, os::kKeyTurn, os::kKeyLeft},
        {os::kKeyAction, os::kKeyAction, os::kKeyAction},
        {os::kKeyAction, os::kKeyTab, os::kKeyTab},
        {'R', os::kKeySpace, os::kKeySpace},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.rotateKey = c.rotateKey;
        EXPECT_EQ(settings.keyOf(c.code), c.key) << c.rotateKey << " " << c.code;
    }
}

}  // namespace
