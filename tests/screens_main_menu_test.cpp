// The main menu inside the running game: its start state, the taps on every target in their order, the
// difficulty and its count text, the slide of the thumbnail strip, starting a game, and adding and
// removing personal pictures. The game runs on the headless backend until the menu shows; the tests
// then tap the menu and draw its frames directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/puzzle_board.h"
#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/picture_acceptance.h"
#include "screens/picture_catalogue.h"
#include "temp_folder.h"

namespace {

struct Point {
    int32_t X;
    int32_t Y;
};

// The game's files go to a folder of the test's own, never to the build folder that other tests read.
struct OwnDataFolder {
    fixtures::TempFolder folder{"menu-data"};
    OwnDataFolder() { setDataFolder(folder.path); }
    ~OwnDataFolder() { setDataFolder(""); }
};

class MenuFixture : public ::testing::Test {
protected:
    OwnDataFolder data;
    std::unique_ptr<App> app = std::make_unique<App>();
    MainMenu& menu = app->mainMenu;

    void SetUp() override { run({"frames 258"}); }

    // Every run starts from the menu's first state: choices an earlier run kept are forgotten.
    void run(const std::vector<std::string>& script) {
        headless::reset({});
        std::string error;
        ASSERT_TRUE(headless::loadScript(script, error)) << error;
        setAssetFolder(TAVORINEX_BUILD_DIR);
        std::remove(dataPath("menu_choices.dat").c_str());
        app->run();
        ASSERT_EQ(app->screenState, kScreenMainMenu);
        headless::reset({});  // a fresh log; the display stays open
    }
    // A tap at landscape (tapX, tapY), handed over as the frame point the main loop would pass.
    // The app carries out what the tap asks for, as its main loop does.
    int32_t tap(Point p) {
        const int32_t r = menu.onTap(p.Y, 320 - p.X);
        app->apply(menu.request);
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) menu.draw(app->display);
    }
    size_t count(const std::string& line) const {
        const auto& log = headless::log();
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }
    size_t sounds() const {
        const auto& log = headless::log();
        return static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("sound ", 0) == 0; }));
    }
    std::string selectedPath() const { return menu.slots[menu.selectedSlot].entry->path; }
    // The landscape centre of a placed image.
    static Point centre(const Image& image) {
        return {320 - image.y - image.height + image.height / 2, image.x + image.width / 2};
    }
    Point slotCentre(uint32_t slot) const { return {menu.slots[slot].slotX + 50, menu.slots[slot].slotY + 37}; }
};

TEST_F(MenuFixture, StartState) {
    EXPECT_EQ(menu.selectedSlot, 1);
    EXPECT_EQ(selectedPath(), "house1.bmp");
    EXPECT_EQ(menu.style, kShapeCurly);
    EXPECT_FALSE(menu.rotation);
    EXPECT_STREQ(menu.countText, "9");
    EXPECT_EQ(menu.countTextX, 276);
    const int16_t expectedX[kSlotCount] = {3, 109, 215, 321};
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(menu.slots[i].slotX, expectedX[i]);
        EXPECT_EQ(menu.slots[i].slotY, 34);
        EXPECT_EQ(menu.slots[i].entry->path, kPresetPictures[i]);
        EXPECT_NE(menu.slots[i].entry->picture.thumbnail, nullptr);
    }
}

TEST_F(MenuFixture, SelectedThumbnailOpaqueOthersDarkened) {
    frames(1);
    for (uint32_t i = 0; i < 3; ++i) {  // the fourth slot lies beyond the right edge
        SCOPED_TRACE(i);
        const Image& p = menu.slots[i].entry->picture;
        // Landscape top-left at the slot's position + (2, 2).
        EXPECT_EQ(p.x, menu.slots[i].slotY + 2);
        EXPECT_EQ(p.y, 320 - p.thumbHeight - (menu.slots[i].slotX + 2));
        const size_t centre = static_cast<size_t>(p.thumbHeight / 2) * p.thumbWidth + p.thumbWidth / 2;
        const uint16_t source = p.thumbnail[centre];
        const uint16_t shown = app->display.backBuffer[(p.y + p.thumbHeight / 2) * 240 + p.x + p.thumbWidth / 2];
        if (i == menu.selectedSlot) {
            EXPECT_EQ(shown, source);
        } else {
            EXPECT_EQ(shown >> 11, ((source >> 11) * 64) >> 8);
            EXPECT_EQ(shown & 0x1F, ((source & 0x1F) * 64) >> 8);
        }
    }
}

TEST_F(MenuFixture, StylePictures) {
    // The selected style is skipped, so tapping it does nothing and plays nothing.
    EXPECT_EQ(tap(centre(menu.styles[kShapeCurly])), -1);
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(menu.style, kShapeCurly);
    for (uint8_t s : {kShapeRectangular, kShapeClassic, kShapeFancy, kShapeCurly}) {
        SCOPED_TRACE(int(s));
        headless::reset({});
        EXPECT_EQ(tap(centre(menu.styles[s])), -1);
        EXPECT_EQ(menu.style, s);
        EXPECT_EQ(count("sound click"), 1u);
    }
}

TEST_F(MenuFixture, DifficultyAndCountText) {
    const Point plus{306, 193};
    const Point minus{249, 196};
    EXPECT_EQ(tap(minus), -1);  // at 0: silent
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(menu.difficulty, 0);

    struct Case {
        uint8_t difficulty;
        const char* text;
        int32_t x;
    };
    const Case cases[] = {{1, "12", 271}, {2, "16", 271}, {13, "90", 271}, {14, "100", 268}, {25, "256", 268}};
    const Case* next = cases;
    for (int step = 1; step <= 25; ++step) {
        ASSERT_EQ(tap(plus), -1);
        if (menu.difficulty == next->difficulty) {
            SCOPED_TRACE(next->text);
            EXPECT_STREQ(menu.countText, next->text);
            EXPECT_EQ(menu.countTextX, next->x);
            ++next;
        }
    }
    EXPECT_EQ(next, std::end(cases));
    EXPECT_EQ(count("sound click"), 25u);
    headless::reset({});
    EXPECT_EQ(tap(plus), -1);  // at 25: silent
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(menu.difficulty, 25);

    // The fancy style shows both signs disabled, yet they still act.
    tap(centre(menu.styles[kShapeFancy]));
    tap(minus);
    EXPECT_EQ(menu.difficulty, 24);
    tap(minus);
    EXPECT_EQ(menu.difficulty, 23);
    tap(centre(menu.styles[kShapeCurly]));
    while (menu.difficulty > 0) tap(minus);
    EXPECT_STREQ(menu.countText, "9");
    EXPECT_EQ(menu.countTextX, 276);
}

TEST_F(MenuFixture, SlidesBringTheNextPictures) {
    struct Case {
        const char* name;
        bool byArrow;
        bool right;
        int slides;
        const char* selected;
    };
    const Case cases[] = {
        {"right arrow once", true, true, 1, "classic_car.bmp"},
        {"left arrow once", true, false, 1, "cats.bmp"},
        {"right neighbour once", false, true, 1, "classic_car.bmp"},
        {"left neighbour once", false, false, 1, "cats.bmp"},
        {"right arrow eight times", true, true, 8, "house1.bmp"},
        {"left arrow eight times", true, false, 8, "house1.bmp"},
        {"right arrow three times", true, true, 3, "christmas_toys.bmp"},
        {"left arrow three times", true, false, 3, "tower.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app = std::make_unique<App>();
        MainMenu& m = app->mainMenu;
        run({"frames 258"});
        for (int n = 0; n < c.slides; ++n) {
            const ThumbnailSlot& neighbour = m.slots[(m.selectedSlot + (c.right ? 1 : 3)) % kSlotCount];
            const Point target = c.byArrow ? centre(c.right ? m.rightArrow : m.leftArrow)
                                           : Point{neighbour.slotX + 50, neighbour.slotY + 37};
            ASSERT_EQ(m.onTap(target.Y, 320 - target.X), -1);
            ASSERT_TRUE(m.sliding);
            for (int f = 0; f < 13; ++f) m.draw(app->display);
            ASSERT_FALSE(m.sliding);
            // The three visible slots rest at 3, 109 and 215, the fourth just off the screen.
            std::vector<int16_t> xs;
            for (const ThumbnailSlot& s : m.slots) xs.push_back(s.slotX);
            std::sort(xs.begin(), xs.end());
            EXPECT_TRUE((xs == std::vector<int16_t>{3, 109, 215, 321}) || (xs == std::vector<int16_t>{-103, 3, 109, 215}));
            EXPECT_EQ(m.slots[m.selectedSlot].slotX, 109);
        }
        EXPECT_EQ(m.slots[m.selectedSlot].entry->path, c.selected);
        EXPECT_EQ(count("sound slide"), static_cast<size_t>(c.slides));
        EXPECT_EQ(count("sound click"), 0u);
    }
}

TEST_F(MenuFixture, TapsAreIgnoredWhileSliding) {
    ASSERT_EQ(tap(centre(menu.rightArrow)), -1);
    for (int f = 0; f < 12; ++f) {
        menu.draw(app->display);
        EXPECT_EQ(tap(centre(menu.leftArrow)), -1);
        EXPECT_EQ(tap(centre(menu.helpSign)), -1);
        EXPECT_EQ(tap({40, 165}), -1);  // play
    }
    EXPECT_TRUE(menu.sliding);
    EXPECT_EQ(count("sound slide"), 1u);
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(app->screenState, kScreenMainMenu);
    menu.draw(app->display);
    EXPECT_FALSE(menu.sliding);
    EXPECT_EQ(selectedPath(), "classic_car.bmp");
}

TEST_F(MenuFixture, ScreenSwitchesAndTheirResults) {
    struct Case {
        const char* name;
        Point point;
        int32_t result;
        int32_t state;
        size_t clicks;
    };
    const Case cases[] = {
        {"options", {60, 194}, 1, kScreenOptions, 1},
        {"help", centre(menu.helpSign), -1, kScreenHelp, 1},
        {"exit", {58, 224}, 2, kScreenMainMenu, 1},  // the menu clicks, the app quits
        {"nothing", {200, 121}, -1, kScreenMainMenu, 0},
        {"nothing", {5, 5}, -1, kScreenMainMenu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset({});
        app->screenState = kScreenMainMenu;
        EXPECT_EQ(tap(c.point), c.result);
        EXPECT_EQ(app->screenState, c.state);
        EXPECT_EQ(count("sound click"), c.clicks);
        EXPECT_EQ(sounds(), c.clicks);
    }
}

// With no asset at all the game still reaches the main menu, and every control keeps the tap area its
// shipped picture gives it.
TEST_F(MenuFixture, ControlsKeepTheirTapAreasWithoutTheirPictures) {
    fixtures::TempFolder empty;
    auto bare = std::make_unique<App>();
    headless::reset({});
    std::string error;
    ASSERT_TRUE(headless::loadScript({"frames 258"}, error)) << error;
    setAssetFolder(empty.path);
    bare->run();
    ASSERT_EQ(bare->screenState, kScreenMainMenu);
    const MainMenu& without = bare->mainMenu;
    struct Case {
        const char* name;
        const Image& shipped;
        const Image& missing;
    };
    const Case cases[] = {
        {"left arrow", menu.leftArrow, without.leftArrow}, {"right arrow", menu.rightArrow, without.rightArrow},
        {"help", menu.helpSign, without.helpSign},         {"plus", menu.plus, without.plus},
        {"check box", *menu.checkOff, *without.checkOff},
        {"rectangular", menu.styles[0], without.styles[0]}, {"fancy", menu.styles[3], without.styles[3]},
        {"filled fancy", menu.filledStyles[3], without.filledStyles[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.missing.pixels, nullptr);
        EXPECT_EQ(c.missing.width, c.shipped.width);
        EXPECT_EQ(c.missing.height, c.shipped.height);
        EXPECT_EQ(c.missing.x, c.shipped.x);
        EXPECT_EQ(c.missing.y, c.shipped.y);
    }
    const uint8_t difficulty = bare->mainMenu.difficulty;
    bare->mainMenu.onTap(188 + 6, 320 - (300 + 6));
    EXPECT_EQ(bare->mainMenu.difficulty, difficulty + 1);
    const Point help = centre(menu.helpSign);
    bare->mainMenu.onTap(help.Y, 320 - help.X);
    bare->apply(bare->mainMenu.request);
    EXPECT_EQ(bare->screenState, kScreenHelp);
}

// The box and the word "Rotation" (at 130, 218, 64 wide in the font) both tick it; the space between
// them and around the word does not.
TEST_F(MenuFixture, RotationCheckBoxAndItsWord) {
    struct Case {
        const char* what;
        Point at;
        bool ticks;
    };
    const Case cases[] = {
        {"box", {271 + 4, 214 + 4}, true},  {"word's first letter", {130, 218}, true},
        {"word's middle", {160, 226}, true}, {"word's end", {194, 236}, true},
        {"left of the word", {129, 226}, false}, {"right of the word", {195, 226}, false},
        {"above the word", {160, 217}, false},   {"below the word", {160, 237}, false},
        {"between word and box", {230, 226}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset({});
        menu.rotation = false;
        EXPECT_EQ(tap(c.at), -1);
        EXPECT_EQ(menu.rotation, c.ticks);
        EXPECT_EQ(count("sound click"), c.ticks ? 1u : 0u);
        tap(c.at);
        EXPECT_FALSE(menu.rotation);
        EXPECT_EQ(app->screenState, kScreenMainMenu);
    }
}

TEST_F(MenuFixture, PlayAndTheSelectedThumbnailStartTheGame) {
    tap({271 + 4, 214 + 4});  // rotation on
    tap({306, 193});          // 12 pieces
    tap(centre(menu.styles[kShapeRectangular]));
    headless::reset({});
    EXPECT_EQ(tap({40, 165}), 0);
    EXPECT_EQ(app->screenState, kScreenGame);
    EXPECT_EQ(count("sound click"), 1u);
    EXPECT_TRUE(app->gameMenu.rotationEnabled);
    const PuzzleBoard& board = app->gameMenu.board;
    EXPECT_TRUE(board.active);
    EXPECT_EQ(board.pieceCount, 12u);
    EXPECT_EQ(board.flags, kStyleRectangular | kRotationOn);

    app->screenState = kScreenMainMenu;
    tap({271 + 4, 214 + 4});  // rotation off
    tap(centre(menu.styles[kShapeClassic]));
    EXPECT_EQ(tap(slotCentre(menu.selectedSlot)), -1);
    EXPECT_EQ(app->screenState, kScreenGame);
    EXPECT_FALSE(app->gameMenu.rotationEnabled);
    EXPECT_EQ(board.flags, kStyleClassic);
}

// A folder of this process for written fixtures, removed when the tests end.
std::string tempFolder() {
    static const fixtures::TempFolder folder("menu");
    return folder.path;
}

TEST_F(MenuFixture, AddRemoveAndAnUnreadablePicture) {
    const std::string source = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/landscape_320x240.jpg";
    // A copy of a good photo that goes away after it was added, and a file that was never a picture.
    const std::string photo = tempFolder() + "/photo.jpg";
    std::filesystem::copy_file(source, photo, std::filesystem::copy_options::overwrite_existing);
    const std::string broken = tempFolder() + "/broken.jpg";
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);
    std::string error;
    ASSERT_TRUE(headless::loadScript({"file cancel", "file " + photo, "file " + broken}, error));
    const Point add = {128 + 5, 128 + 5};
    const Point remove = {150 + 5, 129 + 7};

    // The remove button does nothing while a preset is selected.
    EXPECT_EQ(tap(remove), -1);
    EXPECT_EQ(sounds(), 0u);

    EXPECT_EQ(tap(add), -1);  // cancelled
    EXPECT_EQ(selectedPath(), "house1.bmp");
    EXPECT_EQ(tap(add), -1);
    EXPECT_EQ(selectedPath(), photo);
    EXPECT_EQ(menu.slots[(menu.selectedSlot + 1) % kSlotCount].entry->path, "house1.bmp");
    // A file that is no picture is refused at once, by name, and the strip stays as it was.
    EXPECT_EQ(tap(add), -1);
    EXPECT_EQ(selectedPath(), photo);
    EXPECT_EQ(count("message \"" + unreadablePictureMessage(broken) + "\" \"Error\" -> ok"), 1u);
    EXPECT_EQ(count("sound click"), 3u);

    // A picture whose file has gone since it was added reports it when played and stays in the menu.
    std::filesystem::remove(photo);
    EXPECT_EQ(tap({40, 165}), 0);
    EXPECT_EQ(app->screenState, kScreenMainMenu);
    EXPECT_EQ(count("message \"The picture \"" + photo + "\" could not be opened.\" \"Error\" -> ok"), 1u);

    // − asks first: No keeps the picture, Yes takes it out.
    headless::reset({});
    ASSERT_TRUE(headless::loadScript({"answer no", "answer yes"}, error));
    EXPECT_EQ(tap(remove), -1);
    EXPECT_EQ(selectedPath(), photo);
    EXPECT_EQ(tap(remove), -1);
    EXPECT_EQ(count("message \"Remove \"" + os::playerFileName(photo) +
                    "\" from your pictures? The file itself is not deleted.\" \"Remove picture\" -> no"), 1u);
    EXPECT_EQ(count("sound click"), 2u);
    EXPECT_EQ(selectedPath(), "house1.bmp");
    EXPECT_EQ(tap(remove), -1);
    EXPECT_EQ(selectedPath(), "house1.bmp");
    EXPECT_EQ(count("sound click"), 2u);
}

TEST(MenuDrop, ADroppedPictureIsAddedOnlyInTheMainMenu) {
    const OwnDataFolder data;
    const std::string photo = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/landscape_320x240.jpg";
    const std::string tiny = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/red_16x16.png";
    headless::reset({});
    std::string error;
    ASSERT_TRUE(headless::loadScript({"frames 10", "drop " + photo, "frames 250", "drop " + tiny, "drop " + photo,
                                      "frames 1"},
                                     error))
        << error;
    setAssetFolder(TAVORINEX_BUILD_DIR);
    auto app = std::make_unique<App>();
    app->run();
    const MainMenu& menu = app->mainMenu;
    EXPECT_EQ(menu.slots[menu.selectedSlot].entry->path, photo);
    EXPECT_EQ(menu.slots[(menu.selectedSlot + 1) % kSlotCount].entry->path, "house1.bmp");
    const auto& log = headless::log();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "message \"" + tooSmallPictureMessage(tiny, 16, 16, false) + "\" \"Error\" -> ok"),
              1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("sound ", 0) == 0; }),
              12);  // the intro's clicks only
}

// A picture added while the menu runs is stored in the display's format, like the presets loaded at
// start-up: its thumbnail equals the one decoded for that format directly.
TEST(MenuDrop, AnAddedPictureTakesTheDisplaysFormat) {
    const std::string photo = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/landscape_320x240.jpg";
    for (const PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Rgb444}) {
        const OwnDataFolder data;  // the picture is new to each run
        SCOPED_TRACE(format == PixelFormat::Rgb444 ? "4:4:4" : "5:6:5");
        headless::Config config;
        config.formatFlags = format == PixelFormat::Rgb444 ? 0x200 : 0x80;
        headless::reset(config);
        std::string error;
        ASSERT_TRUE(headless::loadScript({"frames 258", "drop " + photo, "frames 1"}, error)) << error;
        setAssetFolder(TAVORINEX_BUILD_DIR);
        auto app = std::make_unique<App>();
        app->run();
        ASSERT_EQ(app->display.format, format);
        const MainMenu& menu = app->mainMenu;
        const Image& added = menu.slots[menu.selectedSlot].entry->picture;
        ASSERT_EQ(menu.slots[menu.selectedSlot].entry->path, photo);
        Image expected;
        ASSERT_TRUE(decodePicture(expected, photo, true, PictureUse::Catalogue, format));
        ASSERT_NE(added.thumbnail, nullptr);
        ASSERT_EQ(added.thumbWidth, expected.thumbWidth);
        ASSERT_EQ(added.thumbHeight, expected.thumbHeight);
        const size_t count = static_cast<size_t>(added.thumbWidth) * added.thumbHeight;
        EXPECT_TRUE(std::equal(added.thumbnail.get(), added.thumbnail.get() + count, expected.thumbnail.get()));
    }
}

}  // namespace
