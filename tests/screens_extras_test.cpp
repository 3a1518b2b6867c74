// The panels of the additions: the deal code's entry by keypad and keys, the item panel's taps, and the
// rectangles they are drawn with, on both display layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/rect_fill.h"
#include "platform/headless/headless.h"
#include "screen_fixtures.h"
#include "screens/code_entry.h"
#include "screens/item_panel.h"

namespace {

// The centre of keypad cell `cell` (8 to a row) and of the two buttons below it.
int32_t cellX(int32_t cell) { return 32 + cell % 8 * 32 + 16; }
int32_t cellY(int32_t cell) { return 82 + cell / 8 * 22 + 11; }
constexpr int32_t kButtonsY = 82 + 4 * 22 + 6 + 11;

TEST(CodeEntryTest, TypedByKeypadAndKeys) {
    CodeEntry entry;
    EXPECT_EQ(entry.onKey('A'), CodeEntryResult::Nothing);  // closed
    entry.open();
    struct Step {
        bool tap;
        int32_t a, b;  // a tap's point, or a key code in a
        CodeEntryResult result;
        const char* text;
    };
    const Step steps[] = {
        {true, cellX(0), cellY(0), CodeEntryResult::Typed, "2"},
        {true, cellX(8), cellY(8), CodeEntryResult::Typed, "2A"},
        {true, cellX(30), cellY(30), CodeEntryResult::Typed, "2AZ"},
        {true, cellX(31), cellY(31), CodeEntryResult::Typed, "2A"},  // Del
        {false, 'Q', 0, CodeEntryResult::Typed, "2AQ"},
        {false, '0', 0, CodeEntryResult::Typed, "2AQ0"},  // the decoder, not the line, refuses look-alikes
        {false, 8, 0, CodeEntryResult::Typed, "2AQ"},
        {false, 112, 0, CodeEntryResult::Nothing, "2AQ"},  // F1
        {true, 10, 10, CodeEntryResult::Nothing, "2AQ"},   // outside the keypad
        {false, 134, 0, CodeEntryResult::Confirmed, "2AQ"},
        {true, cellX(4), kButtonsY, CodeEntryResult::Confirmed, "2AQ"},
        {true, cellX(0), kButtonsY, CodeEntryResult::Cancelled, "2AQ"},
        {false, 27, 0, CodeEntryResult::Cancelled, "2AQ"},
    };
    for (const Step& s : steps) {
        const CodeEntryResult r = s.tap ? entry.onTap(s.a, s.b) : entry.onKey(static_cast<uint32_t>(s.a));
        EXPECT_EQ(r, s.result) << s.text;
        EXPECT_EQ(entry.text, s.text);
    }
    // Twelve characters at most.
    for (int i = 0; i < 20; ++i) entry.onKey('K');
    EXPECT_EQ(entry.text.size(), 12u);
    entry.open();
    EXPECT_EQ(entry.text, "");
}

TEST(ItemPanelTest, ATapPicksTheItemOfItsRow) {
    ItemPanel panel;
    EXPECT_EQ(panel.hit(100, 100), kPanelOutside);
    panel.open("Extras", {{"Undo", 1}, {"Redo", 2}, {"37 of 64 joined", kPanelNothing}, {"Close", 3}}, 200, 20, 100);
    EXPECT_EQ(panel.height(), 5 * kPanelRowHeight + 8);
    const std::pair<std::pair<int32_t, int32_t>, int32_t> cases[] = {
        {{250, 30}, kPanelNothing},                      // the title
        {{250, 24 + kPanelRowHeight + 1}, 1},            // first row
        {{299, 24 + 2 * kPanelRowHeight + 17}, 2},       // last pixel of the second
        {{250, 24 + 3 * kPanelRowHeight + 5}, kPanelNothing},
        {{250, 24 + 4 * kPanelRowHeight + 5}, 3},
        {{300, 50}, kPanelOutside},
        {{199, 50}, kPanelOutside},
        {{250, 20 + panel.height()}, kPanelOutside},
    };
    for (const auto& c : cases) EXPECT_EQ(panel.hit(c.first.first, c.first.second), c.second) << c.first.first << "," << c.first.second;
    panel.close();
    EXPECT_EQ(panel.hit(250, 50), kPanelOutside);
}

TEST(RectFillTest, LandscapeRectanglesLandWhereTheyAreSeenOnBothLayouts) {
    for (const bool rotated : {false, true}) {
        headless::Config config;
        if (rotated) {
            config.xPitch = -640;
            config.yPitch = 2;
        }
        headless::reset(config);
        Display display;
        ASSERT_TRUE(openDisplay(display));
        fillBackBuffer(display, 0);
        fillLandscapeRect(display, 310, 230, 20, 20, 0xF800);  // clipped at the corner
        outlineLandscapeRect(display, 10, 20, 5, 4, 0x07E0);
        for (int32_t X = 0; X < 320; ++X) {
            for (int32_t Y = 0; Y < 240; ++Y) {
                const bool red = X >= 310 && Y >= 230;
                const bool inBox = X >= 10 && X < 15 && Y >= 20 && Y < 24;
                const bool border = inBox && (X == 10 || X == 14 || Y == 20 || Y == 23);
                const uint16_t expected = red ? 0xF800 : border ? 0x07E0 : 0;
                ASSERT_EQ(fixtures::landscapePixel(display, X, Y), expected) << X << "," << Y << " rotated " << rotated;
            }
        }
    }
}

}  // namespace
