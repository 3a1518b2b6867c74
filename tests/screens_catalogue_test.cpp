// The picture catalogue: the size check of personal BMP files, the choice of decoder by the ".bmp" in
// the name, pictures too small to cut, and the ring under adds and removes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "png_fixtures.h"
#include "temp_folder.h"
#include "screens/picture_acceptance.h"
#include "screens/picture_catalogue.h"

namespace {

// A folder of this process for written fixtures, removed when the tests end.
std::string tempFolder() {
    static const fixtures::TempFolder folder("catalogue");
    return folder.path;
}

std::string writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// A 24-bit BMP of the given size (signed header values), grey pixels; header only when `pixels` is false.
std::string writeBmp(const std::string& name, int32_t width, int32_t height, bool pixels = true) {
    const uint32_t w = static_cast<uint32_t>(std::abs(width)), h = static_cast<uint32_t>(std::abs(height));
    const uint32_t rowBytes = 3 * w + w % 4;
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    storeLE32(&bytes[10], 54);
    storeLE32(&bytes[14], 40);
    storeLE32(&bytes[18], static_cast<uint32_t>(width));
    storeLE32(&bytes[22], static_cast<uint32_t>(height));
    storeLE16(&bytes[26], 1);
    storeLE16(&bytes[28], 24);
    if (pixels) bytes.resize(54 + static_cast<size_t>(rowBytes) * h, 0x80);
    storeLE32(&bytes[2], static_cast<uint32_t>(bytes.size()));
    const std::string path = tempFolder() + "/" + name;
    writeFile(path, bytes);
    return path;
}

size_t messageCount(const std::string& text) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), "message \"" + text + "\" \"Error\" -> ok"));
}

TEST(PictureSize, LimitsInBothOrientations) {
    struct Case {
        int32_t width;
        int32_t height;
        bool accepted;
    };
    const Case cases[] = {
        {320, 240, true}, {240, 320, true}, {100, 74, true},   {74, 100, true},  {174, 74, true},
        {321, 239, false}, {75, 75, false}, {320, 320, false}, {74, 74, false},  {73, 200, false},
        {200, 73, false},  {-100, 100, false}, {100, -100, false}, {320, 241, false},
        // The whole stored size counts, not its low 16 bits (which the pixel reader keeps).
        {65536 + 100, 100, false}, {100, 65536 + 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        headless::reset({});
        const std::string path = writeBmp("size.bmp", c.width, c.height, false);
        EXPECT_EQ(checkPictureSize(path), c.accepted);
        // A refusal names the file and its size.
        EXPECT_EQ(messageCount(bmpSizeMessage(path, c.width, c.height)), c.accepted ? 0u : 1u);
        EXPECT_EQ(headless::log().size(), c.accepted ? 0u : 1u);
    }
}

TEST(PictureSize, UnreadableFilesAreRefusedWithTheMessage) {
    const std::string shortFile = tempFolder() + "/short.bmp";
    std::vector<uint8_t> header(53, 0);
    storeLE32(&header[18], 100);
    storeLE32(&header[22], 100);
    writeFile(shortFile, header);
    for (const std::string& path : {tempFolder() + "/absent.bmp", shortFile, tempFolder()}) {
        SCOPED_TRACE(path);
        headless::reset({});
        EXPECT_FALSE(checkPictureSize(path));
        EXPECT_EQ(messageCount(unreadablePictureMessage(path)), 1u);
    }
}

// A ring of the eight presets (their files need not exist) seen through four slots, middle selected.
struct RingFixture : ::testing::Test {
    Display display;
    ThumbnailSlot slots[kSlotCount];
    PictureCatalogue catalogue;
    PictureEntry* head = nullptr;

    void SetUp() override {
        headless::reset({});
        ASSERT_TRUE(openDisplay(display));
        setAssetFolder(tempFolder());
        head = buildCatalogue(catalogue, slots, PixelFormat::Rgb565);
        ASSERT_NE(head, nullptr);
    }

    std::vector<std::string> ring() const {
        std::vector<std::string> paths;
        const PictureEntry* e = head;
        do {
            paths.push_back(e->path);
            EXPECT_EQ(e->next->prev, e);
            e = e->next;
        } while (e != head && paths.size() < 100);
        return paths;
    }
    std::vector<std::string> presetsInRing() const {
        std::vector<std::string> paths;
        const PictureEntry* e = head;
        do {
            if (!e->isPersonal) paths.push_back(e->path);
            e = e->next;
        } while (e != head);
        return paths;
    }
    std::string slotPath(uint32_t i) const { return slots[i].entry->path; }
};

TEST_F(RingFixture, PresetsInOrderAndFirstFourInTheSlots) {
    const std::vector<std::string> expected(kPresetPictures, kPresetPictures + kPresetCount);
    EXPECT_EQ(ring(), expected);
    for (uint32_t i = 0; i < kSlotCount; ++i) EXPECT_EQ(slotPath(i), kPresetPictures[i]);
    EXPECT_TRUE(head->loaded);
    EXPECT_FALSE(head->isPersonal);
    EXPECT_EQ(head->picture.thumbnail, nullptr);  // a missing preset keeps its place without a thumbnail
}

TEST_F(RingFixture, AddSelectsTheNewPictureAndRemoveSelectsItsFollower) {
    const std::string picture = writeBmp("mine.bmp", 100, 80);
    ASSERT_TRUE(addPictureFile(catalogue, picture, slots, 1, PixelFormat::Rgb565));
    EXPECT_EQ(slotPath(0), "cats.bmp");
    EXPECT_EQ(slotPath(1), picture);
    EXPECT_EQ(slotPath(2), "house1.bmp");
    EXPECT_EQ(slotPath(3), "field.bmp");  // the other two slots keep their entries
    EXPECT_TRUE(slots[1].entry->isPersonal);
    EXPECT_NE(slots[1].entry->picture.thumbnail, nullptr);
    EXPECT_EQ(slots[1].entry->next->path, "house1.bmp");
    EXPECT_EQ(slots[1].entry->prev->path, "cats.bmp");

    removePersonalPicture(catalogue, slots, 1);
    EXPECT_EQ(slotPath(1), "house1.bmp");
    EXPECT_EQ(slotPath(2), "classic_car.bmp");
    EXPECT_EQ(ring().size(), kPresetCount);

    // A preset is never removed.
    removePersonalPicture(catalogue, slots, 1);
    EXPECT_EQ(slotPath(1), "house1.bmp");
    EXPECT_EQ(ring().size(), kPresetCount);
}

TEST_F(RingFixture, PresetsSurviveAnyAddsAndRemoves) {
    struct Step {
        bool add;
        uint8_t slot;
    };
    const Step steps[] = {{true, 0}, {true, 0}, {true, 3}, {false, 0}, {true, 2},
                          {false, 2}, {false, 0}, {true, 1}, {false, 3}, {false, 1}};
    size_t personal = 0;
    int added = 0;
    for (const Step& s : steps) {
        if (s.add) {
            // A file of its own each time: the same file is never added twice.
            ++added;
            const std::string path = writeBmp("p" + std::to_string(added) + ".bmp", 120, 90 + added);
            ASSERT_TRUE(addPictureFile(catalogue, path, slots, s.slot, PixelFormat::Rgb565));
            ++personal;
        } else if (slots[s.slot].entry->isPersonal) {
            removePersonalPicture(catalogue, slots, s.slot);
            --personal;
        }
        const std::vector<std::string> expected(kPresetPictures, kPresetPictures + kPresetCount);
        EXPECT_EQ(presetsInRing(), expected);
        EXPECT_EQ(ring().size(), kPresetCount + personal);
    }
    EXPECT_EQ(head->path, "cats.bmp");
}

TEST_F(RingFixture, OnlyNamesWithLowerCaseBmpAreCheckedAndReadAsBmp) {
    // Same file under two names: ".bmp" is size-checked and read by the BMP reader; ".BMP" goes
    // unchecked to the platform decoder, which cannot read it, so it is refused as no picture at all.
    const std::string lower = writeBmp("tiny.bmp", 20, 20);
    const std::string upper = tempFolder() + "/TINY.BMP";
    std::rename(writeBmp("tiny2.bmp", 100, 100).c_str(), upper.c_str());
    EXPECT_FALSE(addPictureFile(catalogue, lower, slots, 1, PixelFormat::Rgb565));
    EXPECT_EQ(messageCount(bmpSizeMessage(lower, 20, 20)), 1u);
    EXPECT_FALSE(addPictureFile(catalogue, upper, slots, 1, PixelFormat::Rgb565));
    EXPECT_EQ(messageCount(bmpSizeMessage(lower, 20, 20)), 1u);
    EXPECT_EQ(headless::log().back(),
              "message \"" + unreadablePictureMessage(upper) + "\" \"Error\" -> ok");
    EXPECT_EQ(slotPath(1), "house1.bmp");

    PictureEntry entry;
    entry.load(writeBmp("good.bmp", 100, 100), true, PixelFormat::Rgb565);
    EXPECT_NE(entry.picture.thumbnail, nullptr);
    entry.load(upper, true, PixelFormat::Rgb565);  // loaded once, never again
    EXPECT_NE(entry.picture.thumbnail, nullptr);
}

// A JPEG or PNG picture is refused, in words of its own that name it, when it holds too many pixels to
// decode or when the puzzle would cut it below 74 pixels on a side; the header alone decides.
TEST_F(RingFixture, JpegAndPngPicturesRefusedForTheirSizeSayWhy) {
    const std::string data = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/";
    const std::string needs = ", and a puzzle needs at least 74 pixels on each side.";
    struct Case {
        std::string file;
        std::string words;  // after the quoted name; empty when the picture is added
    };
    const Case cases[] = {
        {data + "red_16x16.png", " is too small to cut: it is 16 \u00d7 16 pixels" + needs},
        {data + "grey_24x16.jpg", " is too small to cut: it is 24 \u00d7 16 pixels" + needs},
        {writeFile(tempFolder() + "/tall.png", fixtures::greyPng(70, 300)),
         " is too small to cut: it is 70 \u00d7 300 pixels" + needs},
        {data + "landscape_320x240.jpg", ""},
        {data + "landscape_1600x1200.jpg", ""},
        // Wide enough at full size, but the puzzle reduces it to 280 x 11 (14 %).
        {writeFile(tempFolder() + "/strip.png", fixtures::greyPng(2000, 80)),
         " is too narrow to cut: it fits the screen at 280 \u00d7 11" + needs},
        // Reduced to 280 x 74: just enough.
        {writeFile(tempFolder() + "/band.png", fixtures::greyPng(2000, 526)), ""},
        // Reduced below 1 %: the size at the exact reduction.
        {writeFile(tempFolder() + "/panorama.png", fixtures::greyPng(40000, 5000, false)),
         " is too narrow to cut: it fits the screen at 318 \u00d7 39" + needs},
        {writeFile(tempFolder() + "/line.png", fixtures::greyPng(2000000, 50, false)),
         " is too narrow to cut: it fits the screen at 319 \u00d7 0" + needs},
        // Refused from the header alone, before a row is decoded.
        {writeFile(tempFolder() + "/huge.png", fixtures::greyPng(20000, 15000, false)),
         " is too large to play: 300 megapixels, the limit is 200 megapixels."},
        {writeFile(tempFolder() + "/just_over.png", fixtures::greyPng(20000, 10001, false)),
         " is too large to play: 201 megapixels, the limit is 200 megapixels."},
        {writeFile(tempFolder() + "/interlaced.png", fixtures::greyPng(8000, 7000, false, true)),
         " is too large to play: 56 megapixels, the limit is 50 megapixels for a progressive JPEG or an "
         "interlaced PNG."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        headless::reset({});
        const PictureEntry* before = slots[1].entry;
        EXPECT_EQ(addPictureFile(catalogue, c.file, slots, 1, PixelFormat::Rgb565), c.words.empty());
        if (c.words.empty()) {
            EXPECT_TRUE(headless::log().empty());
        } else {
            ASSERT_EQ(headless::log().size(), 1u);
            EXPECT_EQ(headless::log()[0], "message \"The file \"" + c.file + "\"" + c.words + "\" \"Error\" -> ok");
        }
        EXPECT_EQ(slots[1].entry == before, !c.words.empty());
    }
}

TEST_F(RingFixture, TheSameFileAddedAgainIsSelectedInsteadOfAdded) {
    const std::string picture = writeBmp("again.bmp", 100, 80);
    const std::string link = tempFolder() + "/again_link.bmp";
    std::error_code ignored;
    std::filesystem::create_symlink(picture, link, ignored);
    ASSERT_TRUE(addPictureFile(catalogue, picture, slots, 1, PixelFormat::Rgb565));
    const PictureEntry* added = slots[1].entry;
    // The strip at rest with its waiting slot off the screen on the right, or on the left after slides
    // the other way: the waiting slot holds what would come in from its side.
    struct Case {
        std::string name;
        uint8_t selected;
        int16_t waitingX;
        const char* waiting;
    };
    const Case cases[] = {
        {link, 0, 321, "classic_car.bmp"},
        {tempFolder() + "/./again.bmp", 3, -103, "waterfall1.bmp"},
        {picture, 2, 321, "classic_car.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset({});
        slots[(c.selected + 3) % kSlotCount].slotX = 3;
        slots[c.selected].slotX = 109;
        slots[(c.selected + 1) % kSlotCount].slotX = 215;
        slots[(c.selected + 2) % kSlotCount].slotX = c.waitingX;
        catalogue.lastFolder.clear();
        EXPECT_TRUE(addPictureFile(catalogue, c.name, slots, c.selected, PixelFormat::Rgb565));
        EXPECT_TRUE(headless::log().empty());
        EXPECT_EQ(ring().size(), kPresetCount + 1);
        EXPECT_EQ(slots[c.selected].entry, added);
        EXPECT_EQ(slotPath((c.selected + 3) % kSlotCount), "cats.bmp");
        EXPECT_EQ(slotPath((c.selected + 1) % kSlotCount), "house1.bmp");
        EXPECT_EQ(slotPath((c.selected + 2) % kSlotCount), c.waiting);
        EXPECT_EQ(catalogue.lastFolder, std::filesystem::canonical(tempFolder()).string());
    }
}

TEST_F(RingFixture, CancelledChooserAddsNothing) {
    std::string error;
    ASSERT_TRUE(headless::loadScript({"file cancel", "file " + writeBmp("c.bmp", 100, 100)}, error));
    EXPECT_FALSE(addPersonalPicture(catalogue, slots, 1, PixelFormat::Rgb565));
    EXPECT_EQ(ring().size(), kPresetCount);
    EXPECT_TRUE(addPersonalPicture(catalogue, slots, 1, PixelFormat::Rgb565));
    EXPECT_EQ(slotPath(1), tempFolder() + "/c.bmp");
}

TEST_F(RingFixture, PicturesThatCannotBeDecodedAreRefusedWhenAdded) {
    // A 24-bit BMP whose headers pass the size check but whose bit count no reader knows.
    const std::string oddBits = writeBmp("odd_bits.bmp", 100, 100);
    {
        std::FILE* f = std::fopen(oddBits.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 28, SEEK_SET);
        std::fputc(32, f);
        std::fclose(f);
    }
    const std::string text = tempFolder() + "/notes.jpg";
    const std::string empty = tempFolder() + "/empty.png";
    const std::string cutJpeg = tempFolder() + "/cut.jpg";
    writeFile(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    writeFile(empty, {});
    writeFile(cutJpeg, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'});
    for (const std::string& path : {oddBits, text, empty, cutJpeg, tempFolder() + "/gone.png"}) {
        SCOPED_TRACE(path);
        headless::reset({});
        EXPECT_FALSE(addPictureFile(catalogue, path, slots, 1, PixelFormat::Rgb565));
        ASSERT_EQ(headless::log().size(), 1u);
        EXPECT_EQ(headless::log()[0], "message \"" + unreadablePictureMessage(path) + "\" \"Error\" -> ok");
        EXPECT_EQ(ring().size(), kPresetCount);
        EXPECT_EQ(slotPath(1), "house1.bmp");
    }
    EXPECT_NE(unreadablePictureMessage(text).find(text), std::string::npos);
}

// A JPEG cut short after its header is a picture that is damaged or incomplete, not one of another
// kind.
TEST_F(RingFixture, APictureCutShortIsToldDamaged) {
    const std::string source = std::string(TAVORINEX_SOURCE_DIR) + "/tests/data/gfx/";
    const struct {
        std::string from;
        std::string to;
    } cases[] = {
        {source + "landscape_320x240.jpg", tempFolder() + "/half.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::ifstream in(c.from, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 200u);
        bytes.resize(bytes.size() / 2);
        writeFile(c.to, bytes);
        headless::reset({});
        EXPECT_FALSE(addPictureFile(catalogue, c.to, slots, 1, PixelFormat::Rgb565));
        EXPECT_EQ(messageCount(damagedPictureMessage(c.to)), 1u) << (headless::log().empty() ? "" : headless::log()[0]);
    }
}

TEST_F(RingFixture, WithoutAFileDialogThePlusButtonSaysWhatToDo) {
    std::string error;
    ASSERT_TRUE(headless::loadScript({"file unavailable"}, error));
    EXPECT_FALSE(addPersonalPicture(catalogue, slots, 1, PixelFormat::Rgb565));
    EXPECT_EQ(headless::log().back(),
              "message \"No file dialog is available. Install zenity or kdialog, or drop a picture onto the "
              "window.\" \"Open Image File\" -> ok");
    EXPECT_EQ(ring().size(), kPresetCount);
}

}  // namespace
