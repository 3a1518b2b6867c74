// The help screen: where its lines stand, scrolling by a held arrow with a click a frame, dragging the
// scroller, what lifting the stylus stops, and the back button. The font's glyphs are solid blocks, so a
// line's first pixel is exactly its position.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gfx/screen_request.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/sound_effect.h"
#include "screen_fixtures.h"
#include "screens/help_screen.h"

namespace {

constexpr uint16_t kFontHeight = 12;
constexpr uint16_t kBackground = 0x1111;

size_t clicks() {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), std::string("sound click")));
}

struct HelpFixture : ::testing::Test {
    Display display;
    BitmapFont font;
    SoundEffect sounds[kSoundCount];
    int32_t state = kScreenHelp;
    HelpScreen help;

    void SetUp() override {
        headless::reset({});
        ASSERT_TRUE(openDisplay(display));
        selectBlitTable(display, true);
        setAssetFolder(TAVORINEX_BUILD_DIR);
        loadAllSounds(sounds);
        fixtures::makeSolidFont(font, kFontHeight);
        help.loadPictures(display, font, sounds);
        headless::reset({});
    }
    // The screen the app shows after the screen's request, as the app would carry it out.
    int32_t stylus(uint32_t code, int32_t X, int32_t Y) {
        const int32_t r = help.onInput(code, static_cast<uint32_t>(Y), static_cast<uint32_t>(320 - X));
        if (help.request.kind == ScreenRequest::Kind::Show) state = help.request.screen;
        help.request = ScreenRequest();
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) help.draw(display);
    }
    uint16_t at(int32_t X, int32_t Y) const { return fixtures::landscapePixel(display, X, Y); }
    static int32_t lineX(uint32_t k, const BitmapFont& f) { return (306 - f.measure(kHelpLines[k])) / 2; }
    // Line k drawn with its top-left corner at (lineX, Y): ink there, none just left of it or above it.
    void expectLineAt(uint32_t k, int32_t Y) const {
        SCOPED_TRACE(testing::Message() << "line " << k << " at Y " << Y);
        const int32_t X = lineX(k, font);
        EXPECT_NE(at(X, Y), kBackground);
        EXPECT_NE(at(X, Y + kFontHeight - 1), kBackground);
        EXPECT_EQ(at(X - 1, Y), kBackground);
        EXPECT_EQ(at(X, Y - 1), kBackground);
    }
    void expectFirstLine(uint32_t first) const {
        for (uint32_t k = first; k < first + kHelpVisibleLines; ++k)
            expectLineAt(k, 27 + 19 * static_cast<int32_t>(k - first));
    }
    // Down arrow at (301, 219), up arrow at (301, 6), both 16 x 16.
    static constexpr int32_t kArrowX = 309;
    static constexpr int32_t kDownY = 227;
    static constexpr int32_t kUpY = 14;
};

TEST_F(HelpFixture, TheText) {
    EXPECT_STREQ(kHelpLines[0], "To move a piece, tap it and drag to");
    EXPECT_STREQ(kHelpLines[8], "and not less than 104x74). You can");
    EXPECT_STREQ(kHelpLines[14], "image is highlighted.");
    EXPECT_STREQ(kHelpLines[39], "Have a nice play!");
    // Every character has a glyph, so the measured widths are the drawn ones apart from "f" and "i".
    for (const char* line : kHelpLines)
        for (const char* c = line; *c != '\0'; ++c) EXPECT_GE(glyphIndex(*c), 0) << line;
    EXPECT_EQ(font.measure(kHelpLines[39]), 137);
    EXPECT_EQ(lineX(39, font), 84);
}

TEST_F(HelpFixture, FirstOpeningShowsTheFirstTenLines) {
    frames(1);
    expectFirstLine(0);
    EXPECT_EQ(at(lineX(10, font), 217), kBackground);  // line 10 would stand at Y 217
    EXPECT_NE(at(140, 10), kBackground);                // "Help"
    EXPECT_NE(at(140, 217), kBackground);               // "Back"
    EXPECT_EQ(help.scroller.x, 22);                     // the scroller's landscape top
    // The up arrow does nothing at the top.
    EXPECT_EQ(stylus(os::kMsgStylusDown, kArrowX, kUpY), -1);
    EXPECT_FALSE(help.upHeld);
    frames(1);
    EXPECT_EQ(help.topLine, 0u);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(HelpFixture, HeldDownArrowScrollsToTheEnd) {
    EXPECT_EQ(stylus(os::kMsgStylusDown, kArrowX, kDownY), 11);
    for (uint32_t frame = 1; frame <= 30; ++frame) {
        frames(1);
        ASSERT_EQ(help.topLine, frame);
        EXPECT_EQ(help.scrollerY, 22 + 189 * static_cast<int32_t>(frame) / 30);
        EXPECT_EQ(clicks(), frame);
    }
    frames(2);
    EXPECT_EQ(help.topLine, 30u);
    EXPECT_EQ(clicks(), 30u);
    EXPECT_EQ(help.scroller.x, 211);
    expectFirstLine(30);
    // At the end the down arrow is not taken; the up arrow scrolls back a line a frame.
    EXPECT_EQ(stylus(os::kMsgStylusUp, kArrowX, kDownY), 11);
    EXPECT_EQ(stylus(os::kMsgStylusDown, kArrowX, kDownY), -1);
    EXPECT_EQ(stylus(os::kMsgStylusDown, kArrowX, kUpY), 11);
    frames(3);
    EXPECT_EQ(help.topLine, 27u);
    EXPECT_EQ(clicks(), 33u);
}

TEST_F(HelpFixture, DraggingTheScroller) {
    struct Case {
        int32_t tapY;
        uint32_t topLine;
        int32_t scrollerY;
    };
    const Case cases[] = {
        {116, 14, 116}, {22, 0, 22}, {211, 30, 211}, {40, 2, 40},
        {21, 2, 40},   // outside the track: nothing moves
        {212, 2, 40},
    };
    EXPECT_EQ(stylus(os::kMsgStylusDown, 309, 25), 11);  // on the scroller at 305..313, 22..30
    EXPECT_TRUE(help.dragging);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapY);
        stylus(os::kMsgStylusMove, 100, c.tapY);
        EXPECT_EQ(help.topLine, c.topLine);
        EXPECT_EQ(help.scrollerY, c.scrollerY);
        EXPECT_EQ(help.scroller.x, c.scrollerY);
    }
    stylus(os::kMsgStylusMove, 100, 116);
    frames(1);
    expectFirstLine(14);
    EXPECT_EQ(clicks(), 0u);
    // Lifted anywhere but on an arrow, the drag ends.
    EXPECT_EQ(stylus(os::kMsgStylusUp, 100, 116), 11);
    EXPECT_FALSE(help.dragging);
    stylus(os::kMsgStylusMove, 100, 60);
    EXPECT_EQ(help.topLine, 14u);
}

TEST_F(HelpFixture, LiftingTheStylus) {
    struct Case {
        const char* what;
        int32_t X, Y;
        bool heldAfter, draggingAfter;
    };
    const Case cases[] = {
        {"on the down arrow", kArrowX, kDownY, false, true},
        {"on the up arrow", kArrowX, kUpY, false, true},
        // Away from both arrows a held arrow keeps scrolling to the end.
        {"elsewhere", 100, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        help.downHeld = help.upHeld = help.dragging = true;
        EXPECT_EQ(stylus(os::kMsgStylusUp, c.X, c.Y), 11);
        EXPECT_EQ(help.downHeld, c.heldAfter);
        EXPECT_EQ(help.upHeld, c.heldAfter);
        EXPECT_EQ(help.dragging, c.draggingAfter);
    }
}

TEST_F(HelpFixture, BackButton) {
    struct Case {
        const char* what;
        uint32_t code;
        int32_t X, Y;
        int32_t result;
        int32_t state;
    };
    const Case cases[] = {
        {"tap", os::kMsgStylusDown, 141, 218, 6, kScreenMainMenu},
        {"edge", os::kMsgStylusDown, 180, 234, 6, kScreenMainMenu},
        {"moved onto it", os::kMsgStylusMove, 160, 225, 6, kScreenMainMenu},
        {"beside it", os::kMsgStylusDown, 181, 225, -1, kScreenHelp},
        {"up on it", os::kMsgStylusUp, 160, 225, 11, kScreenHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = kScreenHelp;
        headless::reset({});
        EXPECT_EQ(stylus(c.code, c.X, c.Y), c.result);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(clicks(), c.result == 6 ? 1u : 0u);
    }
}

}  // namespace
