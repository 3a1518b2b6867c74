// The bitmap font: glyphs cut from a strip fixture and turned for the back buffer, pen advance with the
// narrowing after "f" and "i", skipped characters, the unsigned blit position, and damaged strip files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"
#include "screens/bitmap_font.h"

namespace {

constexpr uint16_t kInk = 0xFFFF;

// A folder of this process for written fixtures, removed when the tests end.
std::string tempFolder() {
    static const fixtures::TempFolder folder("font");
    return folder.path;
}

// A strip file of the given width and height whose coverage byte at (column, row counted from the top)
// comes from `ink`.
template <class Ink>
void writeStrip(const std::string& name, uint32_t width, uint32_t height, Ink ink, uint32_t cutBytes = 0) {
    std::vector<uint8_t> bytes(4);
    storeLE16(bytes.data(), static_cast<uint16_t>(width));
    storeLE16(bytes.data() + 2, static_cast<uint16_t>(height));
    for (uint32_t stored = 0; stored < height; ++stored) {
        const uint32_t row = height - 1 - stored;  // the bottom row comes first
        for (uint32_t column = 0; column < width; ++column) bytes.push_back(ink(column, row));
    }
    bytes.resize(bytes.size() - cutBytes);
    std::FILE* f = std::fopen((tempFolder() + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A headless display with the standard layout: the back buffer holds rows of 240 pixels.
struct FontFixture : ::testing::Test {
    Display display;
    BitmapFont font;

    void SetUp() override {
        headless::reset({});
        ASSERT_TRUE(openDisplay(display));
        selectBlitTable(display, true);
        clearBackBuffer(display);
        setAssetFolder(tempFolder());
    }
    // Landscape pixel (X, Y) of the back buffer.
    uint16_t at(int32_t X, int32_t Y) const { return display.backBuffer[(319 - X) * 240 + Y]; }
    // Landscape columns with ink in row Y, as the first and the last one; -1 when none.
    void inkedColumns(int32_t Y, int32_t& first, int32_t& last) const {
        first = last = -1;
        for (int32_t X = 0; X < 320; ++X) {
            if (at(X, Y) == 0) continue;
            if (first < 0) first = X;
            last = X;
        }
    }
};

TEST_F(FontFixture, DrawnAndMeasuredWidths) {
    writeStrip("solid.bmp", kFontStripMinWidth, 4, [](uint32_t, uint32_t) { return uint8_t{255}; });
    ASSERT_TRUE(font.load("solid.bmp"));
    struct Case {
        const char* text;
        int32_t drawn;
        int32_t measured;
    };
    const Case cases[] = {
        {"Hi", 23, 23},      // 16 + 7
        {"fi", 17, 19},      // 12 + 7 - 2 after "f"
        {"ff", 20, 24},      // 12 + 12 - 2 after "f" - 2 for "f"
        {"if", 15, 19},      // 7 + 12 - 2 after "i" - 2 for "f"
        {"H%i", 23, 23},     // characters outside the alphabet take no room
        {"H\xc3\xa9i", 23, 23},
        {" ", 7, 7},         // the space is a glyph like any other
        {"9 9", 23, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearBackBuffer(display);
        font.drawText(display, c.text, 100, 20, kInk);
        int32_t first, last;
        inkedColumns(21, first, last);
        EXPECT_EQ(first, 100);
        EXPECT_EQ(last - first + 1, c.drawn);
        EXPECT_EQ(font.measure(c.text), c.measured);
    }
    clearBackBuffer(display);
    font.drawText(display, "", 100, 20, kInk);
    font.drawText(display, "%%", 100, 20, kInk);
    int32_t first, last;
    inkedColumns(21, first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(font.measure("%%"), 0);
}

TEST_F(FontFixture, GlyphsAreTurnedIntoTheBackBuffer) {
    // One inked pixel per glyph cell: column 2, row 1 of "A" (strip columns 0..12), and column 0, row 3
    // of "B" (strip columns 13..24), with distinct strengths.
    writeStrip("dots.bmp", kFontStripMinWidth, 5, [](uint32_t column, uint32_t row) {
        if (column == 2 && row == 1) return uint8_t{255};
        if (column == 13 && row == 3) return uint8_t{128};
        return uint8_t{0};
    });
    ASSERT_TRUE(font.load("dots.bmp"));
    EXPECT_EQ(font.height, 5);
    font.drawText(display, "AB", 40, 60, kInk);
    const uint16_t full = at(42, 61);
    const uint16_t half = at(40 + 13, 63);
    EXPECT_NE(full, 0);
    EXPECT_NE(half, 0);
    EXPECT_LT(half >> 11, full >> 11);  // blended at half strength
    int inked = 0;
    for (int32_t X = 0; X < 320; ++X)
        for (int32_t Y = 0; Y < 240; ++Y) inked += at(X, Y) != 0;
    EXPECT_EQ(inked, 2);
}

TEST_F(FontFixture, GlyphsPastTheRightEdgeAreDroppedWhole) {
    writeStrip("solid.bmp", kFontStripMinWidth, 4, [](uint32_t, uint32_t) { return uint8_t{255}; });
    ASSERT_TRUE(font.load("solid.bmp"));
    // The first H covers 300..315; the second would run to 331 and is not drawn at all, not even its
    // columns up to 319. The bottom edge cuts a glyph that crosses it.
    font.drawText(display, "HH", 300, 238, kInk);
    int32_t first, last;
    inkedColumns(238, first, last);
    EXPECT_EQ(first, 300);
    EXPECT_EQ(last, 315);
    inkedColumns(239, first, last);
    EXPECT_EQ(last, 315);
}

TEST_F(FontFixture, DamagedStripFiles) {
    struct Case {
        const char* name;
        uint32_t width;
        uint32_t cutBytes;
        int32_t inkedGlyphs;  // of the whole alphabet drawn
    };
    const Case cases[] = {
        {"missing.bmp", 0, 0, 0},
        {"short.bmp", kFontStripMinWidth, 1, 0},  // one coverage byte less than announced
        {"narrow.bmp", 25, 0, 2},                 // only "A" and "B" fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width > 0)
            writeStrip(c.name, c.width, 3, [](uint32_t, uint32_t) { return uint8_t{255}; }, c.cutBytes);
        BitmapFont damaged;
        EXPECT_TRUE(damaged.load(c.name));
        EXPECT_EQ(damaged.measure("Hi"), 23);
        int32_t inked = 0;
        for (const char* p = kFontAlphabet; *p != '\0'; ++p) {
            clearBackBuffer(display);
            const char text[2] = {*p, '\0'};
            damaged.drawText(display, text, 100, 20, kInk);
            int32_t first, last;
            inkedColumns(21, first, last);
            inked += first >= 0;
        }
        EXPECT_EQ(inked, c.inkedGlyphs);
    }
}

TEST(FontTable, AlphabetAndWidths) {
    BitmapFont font;
    int32_t sum = 0;
    for (uint32_t i = 0; i < kGlyphCount; ++i) sum += font.glyphs[i].width;
    EXPECT_EQ(sum, static_cast<int32_t>(kFontStripMinWidth));
    EXPECT_EQ(glyphIndex('A'), 0);
    EXPECT_EQ(glyphIndex(' '), 57);
    EXPECT_EQ(glyphIndex('9'), 70);
    EXPECT_EQ(glyphIndex('%'), -1);
    EXPECT_EQ(glyphIndex('\0'), -1);
}

}  // namespace
