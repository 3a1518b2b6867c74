// The main menu's choices kept from one run to the next: the file's reader against damaged bytes, and
// whole runs of the game in one data folder (restart, damaged file, vanished picture, the file dialog's
// folder, when the file is written).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "player_process.h"
#include "screens/menu_choices.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string kGfx = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/";

MenuChoices sampleChoices() {
    MenuChoices c;
    c.style = 3;
    c.difficulty = 25;
    c.rotation = true;
    c.lastFolder = "/home/p/Pictures";
    for (uint8_t i = 0; i < kPresetCount; ++i) {
        RememberedPicture preset;
        preset.preset = i;
        c.pictures.push_back(preset);
        if (i == 2 || i == 7) {
            RememberedPicture mine;
            mine.isPersonal = true;
            mine.path = "/home/p/Pictures/holiday " + std::to_string(i) + ".jpg";
            c.pictures.push_back(mine);
        }
    }
    c.selected = 3;  // the first personal picture
    return c;
}

TEST(MenuChoicesFile, RoundTrip) {
    const MenuChoices c = sampleChoices();
    const Bytes bytes = formatMenuChoices(c);
    MenuChoices read;
    ASSERT_TRUE(parseMenuChoices(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(read == c);
    EXPECT_EQ(formatMenuChoices(read), bytes);

    MenuChoices tooLong = c;
    tooLong.pictures[3].path = "/" + std::string(kMenuChoicesLongestPath, 'a');
    EXPECT_TRUE(formatMenuChoices(tooLong).empty());
}

TEST(MenuChoicesFile, DamagedBytesAreNoChoices) {
    const Bytes good = formatMenuChoices(sampleChoices());
    // Offsets of the header: magic 0, version 4, style 6, difficulty 7, rotation 8, count 9, selected 11,
    // folder length 13, folder 15; the first picture follows the 16-byte folder at 31.
    const size_t firstPicture = 31;
    const size_t personal = firstPicture + 3 * 2;  // after presets 0, 1 and 2
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;  // written over the good file at `offset`
    };
    const Case cases[] = {
        {"magic", 0, {'T', 'V', 'M', 'D'}},
        {"newer version", 4, {2, 0}},
        {"style", 6, {4}},
        {"difficulty", 7, {26}},
        {"rotation", 8, {2}},
        {"fewer pictures than presets", 9, {7, 0}},
        {"more pictures than the file holds", 9, {0xFF, 0xFF}},
        {"selected beyond the list", 11, {10, 0}},
        {"folder longer than the file", 13, {0xFF, 0x0F}},
        {"a zero in the folder", 16, {0}},
        {"first picture personal", firstPicture, {1, 1, 0}},
        {"first preset not the first", firstPicture, {0, 1}},
        {"presets out of order", firstPicture + 2, {0, 2}},
        {"unknown kind", firstPicture + 2, {2}},
        {"empty path", personal, {1, 0, 0}},
        {"path longer than the file", personal, {1, 0xFF, 0x0F}},
        {"a zero in the path", personal + 5, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.offset));
        MenuChoices read;
        read.style = 9;
        EXPECT_FALSE(parseMenuChoices(bad.data(), bad.size(), read));
        EXPECT_EQ(read.style, 9);  // untouched
    }
    for (size_t length = 0; length < good.size(); ++length) {
        MenuChoices read;
        EXPECT_FALSE(parseMenuChoices(good.data(), length, read)) << "cut to " << length;
    }
    Bytes longer = good;
    longer.push_back(0);
    MenuChoices read;
    EXPECT_FALSE(parseMenuChoices(longer.data(), longer.size(), read)) << "a byte after the last picture";

    // A ninth preset in place of the last personal picture.
    MenuChoices extra = sampleChoices();
    extra.pictures[9] = RememberedPicture();
    extra.pictures[9].preset = 8;
    const Bytes nine = formatMenuChoices(extra);
    EXPECT_FALSE(parseMenuChoices(nine.data(), nine.size(), read));
}

// Whole runs of the game with the assets of the build and a data folder of the test's own.
struct KeptChoicesTest : ::testing::Test {
    fixtures::TempFolder data{"choices"};
    fixtures::TempFolder pictures{"pictures"};
    std::unique_ptr<App> app;

    void SetUp() override {
        setAssetFolder(TAVORINEX_BUILD_DIR);
        setDataFolder(data.path);
    }
    void TearDown() override { setDataFolder(""); }

    void run(std::vector<std::string> script) {
        headless::reset({});
        std::string error;
        ASSERT_TRUE(headless::loadScript(script, error)) << error;
        app = std::make_unique<App>();
        app->run();
    }
    // The menu after the intro, with these lines, then the exit button.
    void runMenu(const std::vector<std::string>& lines, bool exit = true) {
        std::vector<std::string> script = {"frames 258"};
        script.insert(script.end(), lines.begin(), lines.end());
        script.push_back("frames 2");
        if (exit) script.push_back("tap 58 224");
        run(script);
    }
    std::string copyPicture(const std::string& name, const std::string& as) {
        const std::string path = pictures.path + "/" + as;
        fs::copy_file(kGfx + name, path);
        return path;
    }
    std::optional<Bytes> fileBytes() const {
        std::ifstream in(data.path + "/" + kMenuChoicesFile, std::ios::binary);
        if (!in) return std::nullopt;
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void writeFileBytes(const Bytes& bytes) const {
        std::ofstream(data.path + "/" + kMenuChoicesFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> ring() const {
        std::vector<std::string> paths;
        const PictureEntry* first = app->mainMenu.catalogue.entries.front().get();
        const PictureEntry* e = first;
        do {
            paths.push_back(e->path);
            e = e->next;
        } while (e != first && paths.size() < 100);
        return paths;
    }
    std::string selected() const { return app->mainMenu.slots[app->mainMenu.selectedSlot].entry->path; }
    bool logged(const std::string& line) const {
        return std::find(headless::log().begin(), headless::log().end(), line) != headless::log().end();
    }
    bool anyMessage() const {
        return std::any_of(headless::log().begin(), headless::log().end(),
                           [](const std::string& l) { return l.rfind("message ", 0) == 0; });
    }
};

TEST_F(KeptChoicesTest, RestartKeepsPicturesAndChoices) {
    const std::string a = copyPicture("landscape_320x240.jpg", "a.jpg");
    const std::string b = copyPicture("portrait_240x320_progressive.jpg", "b.jpg");
    // Rectangular pieces, 12 of them, rotation on; two pictures of one's own, the second one selected.
    runMenu({"tap 231 166", "tap 306 194", "tap 279 222", "tap 133 133", "file " + a, "tap 133 133",
             "file " + b});
    EXPECT_TRUE(logged("file chooser opens in " + pictures.path));
    const std::vector<uint8_t> before = headless::landscapeRgb();
    ASSERT_TRUE(fileBytes());

    runMenu({"tap 133 133", "file cancel"});
    EXPECT_EQ(app->mainMenu.style, kShapeRectangular);
    EXPECT_EQ(app->mainMenu.difficulty, 1);
    EXPECT_STREQ(app->mainMenu.countText, "12");
    EXPECT_TRUE(app->mainMenu.rotation);
    EXPECT_EQ(selected(), b);
    const std::vector<std::string> expected = {"cats.bmp", b, a, "house1.bmp", "classic_car.bmp", "field.bmp",
                                               "christmas_toys.bmp", "squirrel.bmp", "tower.bmp", "waterfall1.bmp"};
    EXPECT_EQ(ring(), expected);
    // The chooser opens where the last picture came from, and the menu looks as it was left.
    EXPECT_TRUE(logged("file chooser opens in " + pictures.path));
    EXPECT_FALSE(anyMessage());
    EXPECT_TRUE(headless::landscapeRgb() == before) << "the restored menu differs from the one left";
}

TEST_F(KeptChoicesTest, TheFileIsWrittenOnlyWhenTheChoicesChangeAndThePlayerLeaves) {
    const std::string a = copyPicture("landscape_320x240.jpg", "a.jpg");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool exit;
        bool written;
    };
    const Case cases[] = {
        {"nothing chosen", {}, true, false},
        {"a game with the first choices", {"tap 40 165", "frames 2", "tap 314 5", "frames 2", "tap 314 55"}, false,
         false},
        {"a style, then the system closes the window", {"tap 231 166"}, false, false},
        {"a style, then the exit button", {"tap 231 166"}, true, true},
        {"a game with another style", {"tap 231 166", "tap 40 165", "frames 2"}, false, true},
        {"a slide, then the exit button", {"tap 271 137", "frames 13"}, true, true},
        {"a picture added, then the system closes the window", {"tap 133 133", "file " + a}, false, true},
        {"a picture dropped", {"drop " + a}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(data.path + "/" + kMenuChoicesFile);
        runMenu(c.lines, c.exit);
        EXPECT_EQ(fileBytes().has_value(), c.written);
    }
    // Added and removed again within the run: the file follows, back to presets only.
    runMenu({"tap 133 133", "file " + a, "answer yes", "tap 155 136"}, false);
    MenuChoices kept;
    ASSERT_TRUE(loadMenuChoices(kept));
    EXPECT_EQ(kept.pictures.size(), kPresetCount);
    EXPECT_EQ(kept.lastFolder, pictures.path);
}

TEST_F(KeptChoicesTest, DamagedFileIsReadAsNoneAndLeftUntouched) {
    Bytes damaged = formatMenuChoices(sampleChoices());
    damaged.resize(damaged.size() - 3);
    const Bytes garbage = {'n', 'o', 't', ' ', 'c', 'h', 'o', 'i', 'c', 'e', 's'};
    for (const Bytes& bytes : {damaged, garbage, Bytes()}) {
        writeFileBytes(bytes);
        runMenu({"tap 133 133", "file cancel"});
        EXPECT_EQ(app->mainMenu.style, kShapeCurly);
        EXPECT_EQ(selected(), "house1.bmp");
        EXPECT_EQ(ring().size(), kPresetCount);
        EXPECT_FALSE(logged("file chooser opens in /home/p/Pictures"));
        EXPECT_FALSE(anyMessage());
        EXPECT_EQ(fileBytes(), bytes);
    }
    // A choice made replaces it with a whole file.
    runMenu({"tap 231 166"});
    MenuChoices kept;
    ASSERT_TRUE(loadMenuChoices(kept));
    EXPECT_EQ(kept.style, kShapeRectangular);
}

// A file the player may not read still holds their pictures: it is named, the menu starts from its own
// choices, and a change is told as not kept instead of being written over the file.
TEST_F(KeptChoicesTest, AnUnreadableFileIsNeverWrittenOver) {
    // The player (not root) must be able to replace files in the folder for the fault to show.
    ASSERT_EQ(chmod(data.path.c_str(), 0777), 0);
    const Bytes kept = formatMenuChoices(sampleChoices());
    writeFileBytes(kept);
    const std::string file = data.path + "/" + kMenuChoicesFile;
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const int code = fixtures::inPlayerProcess([&] {
        testing::internal::CaptureStderr();
        runMenu({"tap 231 166"});
        const std::string said = testing::internal::GetCapturedStderr();
        if (app->mainMenu.style != kShapeRectangular || said.find(file) == std::string::npos) return 1;
        return logged("message \"Your main menu choices could not be kept: their file could not be read, and is "
                      "left as it is.\" \"Error\" -> ok")
                   ? 0
                   : 2;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(fileBytes(), kept);
}

TEST_F(KeptChoicesTest, VanishedPicturesAreDroppedQuietly) {
    const std::string a = copyPicture("landscape_320x240.jpg", "a.jpg");
    const std::string b = copyPicture("portrait_240x320_progressive.jpg", "b.jpg");
    const std::string c = copyPicture("square_300x300.jpg", "c.jpg");
    // Ring: cats, c, b, a, house1, ... with c selected; then b is replaced by text and c is deleted.
    runMenu({"tap 133 133", "file " + a, "tap 133 133", "file " + b, "tap 133 133", "file " + c});
    fs::remove(c);
    std::ofstream(b) << "no longer a picture";

    runMenu({});
    EXPECT_FALSE(anyMessage());
    const std::vector<std::string> expected = {"cats.bmp", a, "house1.bmp", "classic_car.bmp", "field.bmp",
                                               "christmas_toys.bmp", "squirrel.bmp", "tower.bmp", "waterfall1.bmp"};
    EXPECT_EQ(ring(), expected);
    EXPECT_EQ(selected(), a);  // the selection passes to the first picture that followed it and is left
    EXPECT_EQ(app->mainMenu.slots[0].entry->path, "cats.bmp");
    EXPECT_EQ(app->mainMenu.slots[2].entry->path, "house1.bmp");
    // Leaving writes the list as it now is.
    MenuChoices kept;
    ASSERT_TRUE(loadMenuChoices(kept));
    EXPECT_EQ(kept.pictures.size(), kPresetCount + 1);
    EXPECT_EQ(kept.pictures[kept.selected].path, a);
}

TEST_F(KeptChoicesTest, SelectionOfTheLastPictureLeftOutGoesRoundTheRing) {
    // A picture remembered after the last preset, selected, and gone: the first preset is selected.
    MenuChoices c = sampleChoices();
    c.pictures[9].path = pictures.path + "/gone.jpg";
    c.selected = 9;
    writeFileBytes(formatMenuChoices(c));
    runMenu({}, false);
    EXPECT_EQ(selected(), "cats.bmp");
    EXPECT_EQ(app->mainMenu.slots[0].entry->path, "waterfall1.bmp");
}

}  // namespace
