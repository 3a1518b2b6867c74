// The help screen: its two texts, where their lines stand, scrolling by a held arrow with a click a
// frame, dragging the scroller, what lifting the stylus stops, and the back button. The font's glyphs
// are solid blocks, so a line's first pixel is exactly its position. Unless a test picks another, the
// screen shows the handheld's 40 lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/screen_request.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/sound_effect.h"
#include "screen_fixtures.h"
#include "screens/help_screen.h"
#include "screens/help_text.h"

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
    int32_t lineX(uint32_t k) const { return (306 - font.measure(help.text.lines[k])) / 2; }
    // Line k drawn with its top-left corner at (lineX, Y): ink there, none just left of it or above it.
    void expectLineAt(uint32_t k, int32_t Y) const {
        SCOPED_TRACE(testing::Message() << "line " << k << " at Y " << Y);
        const int32_t X = lineX(k);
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

TEST_F(HelpFixture, TheHandheldText) {
    const HelpText text = handheldHelpText();
    ASSERT_EQ(text.count, 40u);
    EXPECT_STREQ(text.lines[0], "To move a piece, tap it and drag to");
    EXPECT_STREQ(text.lines[8], "and not less than 104x74). You can");
    EXPECT_STREQ(text.lines[14], "image is highlighted.");
    EXPECT_STREQ(text.lines[39], "Have a nice play!");
    EXPECT_EQ(font.measure(text.lines[39]), 137);
    EXPECT_EQ(lineX(39), 84);
}

// Both texts can be drawn whole: every character has a glyph (so the measured widths are the drawn
// ones apart from "f" and "i") and every line fits left of the scroll bar.
os::DeviceTraits phone() {
    os::DeviceTraits t;
    t.touch = true;
    t.pointer = t.keyboard = t.hidableWindow = t.filesInFolder = false;
    t.sharing = true;
    return t;
}
os::DeviceTraits browserWithMouse() {
    os::DeviceTraits t;
    t.hidableWindow = t.filesInFolder = false;
    t.sharing = true;
    return t;
}

std::string wholeText(const HelpText& text) {
    std::string whole;
    for (uint32_t k = 0; k < text.count; ++k) whole += std::string(text.lines[k]) + " ";
    return whole;
}

TEST_F(HelpFixture, EveryLineIsInTheFontAndFitsTheScreen) {
    for (const HelpText& text : {handheldHelpText(), desktopHelpText(), deviceHelpText(phone()),
                                 deviceHelpText(browserWithMouse())}) {
        for (uint32_t k = 0; k < text.count; ++k) {
            const char* line = text.lines[k];
            for (const char* c = line; *c != '\0'; ++c) EXPECT_GE(glyphIndex(*c), 0) << line;
            EXPECT_LE(font.measure(line), 306) << line;
        }
    }
}

// The desktop text speaks of the mouse, the keys and the pictures the game takes, and keeps none of the
// handheld's words or its old size limits.
TEST(HelpTexts, TheDesktopTextSpeaksOfTheDesktop) {
    std::string whole;
    const HelpText text = desktopHelpText();
    for (uint32_t k = 0; k < text.count; ++k) whole += std::string(text.lines[k]) + " ";
    for (const char* word : {"stylus", "pda", "your device", "bmp format", "104x74", "320x240"})
        EXPECT_EQ(whole.find(word), std::string::npos) << word;
    for (const char* word : {"mouse", "Return", "Alt-Enter", "arrow keys", "Shift-Tab", "Escape", "Page Up",
                             "mouse wheel", "gamepad", "d-pad", "left stick", "X turns", "shoulder", "Start", "BMP, JPEG or PNG", "74 to 320 pixels on each side",
                             "560 for both sides", "200 megapixels", "at least 74 pixels on each side", "data folder"})
        EXPECT_NE(whole.find(word), std::string::npos) << word;
    EXPECT_STREQ(text.lines[text.count - 1], "Have a nice play!");
}

// Help speaks of the device in hand: a phone's help of fingers, the bar's buttons and nothing it lacks; a
// browser with a mouse keeps the mouse's and the keys' words but no window to minimise or folder of its
// own; the desktop's text is the desktop help whole.
TEST(HelpTexts, EachDeviceHearsOfWhatItHas) {
    struct Case {
        const char* device;
        os::DeviceTraits traits;
        std::vector<const char*> said, unsaid;
    };
    const Case cases[] = {
        {"phone", phone(),
         {"touch it and drag", "second finger", "twist two fingers", "turn button", "tapping the Menu tab",
          "buttons beside the board", "hint", "kept on this device", "flick", "Drag this text", "(Flip Screen)."},
         {"mouse", "Return", "minimize", "window", ".local", "folder", "Alt-Enter", "Ctrl-Z", "Page Up",
          "choose the key", "clicking"}},
        {"browser with a mouse", browserWithMouse(),
         {"left mouse", "Return", "drop a picture", "Alt-Enter", "four corners", "Ctrl-Z", "kept on this device",
          "choose the key"},
         {"minimize", ".local", "XDG", "a window and full screen", "finger"}},
        {"desktop", os::DeviceTraits(),
         {"left mouse", "minimize the window", ".local folder", "Alt-Enter switches between a window"},
         {"finger", "this device", "four corners"}},
    };
    for (const Case& c : cases) {
        const HelpText text = deviceHelpText(c.traits);
        const std::string whole = wholeText(text);
        for (const char* word : c.said) EXPECT_NE(whole.find(word), std::string::npos) << c.device << ": " << word;
        for (const char* word : c.unsaid) EXPECT_EQ(whole.find(word), std::string::npos) << c.device << ": " << word;
        EXPECT_STREQ(text.lines[text.count - 1], "Have a nice play!") << c.device;
    }
    EXPECT_EQ(wholeText(desktopHelpText()), wholeText(deviceHelpText(os::DeviceTraits())));
}

// On a touch screen a finger drag on the text scrolls it a line for each line's height it moves, either
// way and no further than the text goes; elsewhere (and on the scroll bar) a drag on the text does not.
TEST_F(HelpFixture, AFingerDragOnTheTextScrollsIt) {
    struct Case {
        const char* what;
        bool finger;
        std::vector<int32_t> moves;  // the Ys the finger moves to from 200
        uint32_t topLine;
    };
    const Case cases[] = {
        {"up two lines", true, {190, 162}, 2},
        {"up less than a line", true, {185}, 0},
        {"up then back down", true, {124, 143}, 3},
        {"down at the top", true, {220}, 0},
        {"without touch", false, {162}, 0},
    };
    for (const Case& c : cases) {
        help.useText(deviceHelpText(phone()));
        help.fingerScrolls = c.finger;
        stylus(os::kMsgStylusDown, 100, 200);
        for (const int32_t Y : c.moves) stylus(os::kMsgStylusMove, 100, Y);
        stylus(os::kMsgStylusUp, 100, c.moves.back());
        EXPECT_EQ(help.topLine, c.topLine) << c.what;
        EXPECT_EQ(help.scrollerY, 22 + 189 * static_cast<int32_t>(c.topLine) / static_cast<int32_t>(help.lastTopLine()))
            << c.what;
    }
    // Lifted, the finger scrolls no more.
    help.fingerScrolls = true;
    stylus(os::kMsgStylusMove, 100, 100);
    EXPECT_EQ(help.topLine, 0u);
}

// A text of any length scrolls to its last line: the held arrow stops there with the scroller at the
// bottom of its track, and the scroller's drag spreads the track over the text. A text that fits the
// screen does not scroll at all.
TEST_F(HelpFixture, TextsOfOtherLengthsScrollToTheirEnd) {
    std::vector<std::string> numbered;
    for (int k = 0; k < 60; ++k) numbered.push_back("Line " + std::to_string(k));
    std::vector<const char*> lines;
    for (const std::string& line : numbered) lines.push_back(line.c_str());
    struct Case {
        const char* what;
        HelpText text;
        uint32_t lastTop;
        uint32_t topAt116;  // after dragging the scroller to Y 116
    };
    const Case cases[] = {
        {"desktop", desktopHelpText(), desktopHelpText().count - 10, (desktopHelpText().count - 10) * 94 / 189},
        {"twelve lines", {lines.data(), 12, {}}, 2, 0},
        {"sixty lines", {lines.data(), 60, {}}, 50, 24},
        {"ten lines", {lines.data(), 10, {}}, 0, 0},
        {"three lines", {lines.data(), 3, {}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        help.useText(c.text);
        headless::reset({});
        EXPECT_EQ(help.topLine, 0u);
        EXPECT_EQ(help.lastTopLine(), c.lastTop);
        stylus(os::kMsgStylusDown, kArrowX, kDownY);
        frames(static_cast<int>(c.lastTop) + 3);
        EXPECT_EQ(help.topLine, c.lastTop);
        EXPECT_EQ(clicks(), c.lastTop);
        EXPECT_EQ(help.scroller.x, c.lastTop > 0 ? 211 : 22);
        const uint32_t shown = std::min<uint32_t>(c.text.count, 10);
        expectLineAt(c.lastTop + shown - 1, 27 + 19 * static_cast<int32_t>(shown - 1));
        if (shown < 10) {
            EXPECT_EQ(at(lineX(0), 27 + 19 * static_cast<int32_t>(shown)), kBackground);
        }
        stylus(os::kMsgStylusUp, kArrowX, kDownY);
        // Taken from the top of the track, the scroller drags the text along.
        help.useText(c.text);
        stylus(os::kMsgStylusDown, 309, 25);
        stylus(os::kMsgStylusMove, 100, 116);
        EXPECT_EQ(help.topLine, c.topAt116);
        stylus(os::kMsgStylusUp, 100, 116);
    }
}

TEST_F(HelpFixture, FirstOpeningShowsTheFirstTenLines) {
    frames(1);
    expectFirstLine(0);
    EXPECT_EQ(at(lineX(10), 217), kBackground);  // line 10 would stand at Y 217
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

// Beyond the handheld: keys, the wheel and the highlight.
struct HelpKeysFixture : HelpFixture {
    void key(uint32_t code, uint32_t data = 1) {
        help.onKey(code, data);
        if (help.request.kind == ScreenRequest::Kind::Show) state = help.request.screen;
        help.request = ScreenRequest();
    }
    void scrollTo(uint32_t top) {
        help.topLine = top;
        help.scrollerY = 22 + 189 * static_cast<int32_t>(top) / 30;
    }
    // The highlight's one-pixel border, two pixels clear of a control at (X, Y) of the given size.
    bool framed(int32_t X, int32_t Y, int32_t width, int32_t height) const {
        return at(X - 2, Y - 2) == 0xEF07 && at(X + width + 1, Y + height + 1) == 0xEF07 &&
               at(X - 2, Y + height + 1) == 0xEF07 && at(X + width + 1, Y - 2) == 0xEF07;
    }
    bool backFramed() const { return framed(140, 217, 40, 17); }
    bool upFramed() const { return framed(301, 6, 16, 16); }
    bool downFramed() const { return framed(301, 219, 16, 16); }
};

// Each way of scrolling moves the text as far as it goes, places the scroller as the arrows do and
// clicks once when the text moved.
TEST_F(HelpKeysFixture, KeysAndTheWheelScroll) {
    constexpr uint32_t kRepeat = os::kKeyRepeatBit | 1;
    struct Case {
        const char* what;
        uint32_t from;
        uint32_t code;  // 0: the wheel
        int32_t data;   // key data, or the wheel's steps
        uint32_t to;
    };
    const Case cases[] = {
        {"down", 0, os::kKeyDown, 1, 1},
        {"down, repeated", 4, os::kKeyDown, kRepeat, 5},
        {"down at the end", 30, os::kKeyDown, 1, 30},
        {"up", 7, os::kKeyUp, kRepeat, 6},
        {"up at the top", 0, os::kKeyUp, 1, 0},
        {"page down", 0, os::kKeyPageDown, 1, 9},
        {"page down near the end", 25, os::kKeyPageDown, 1, 30},
        {"page up", 20, os::kKeyPageUp, 1, 11},
        {"page up near the top", 5, os::kKeyPageUp, 1, 0},
        {"wheel towards the player", 0, 0, -1, 3},
        {"wheel away", 10, 0, 2, 4},
        {"wheel far away", 2, 0, 1, 0},
        {"wheel at the top", 0, 0, 3, 0},
        {"wheel, the most steps towards", 9, 0, INT32_MIN, 30},
        {"wheel, the most steps away", 9, 0, INT32_MAX, 0},
        {"wheel past the end", 20, 0, -5, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scrollTo(c.from);
        headless::reset({});
        if (c.code == 0) help.onWheel(c.data);
        else key(c.code, static_cast<uint32_t>(c.data));
        EXPECT_EQ(help.topLine, c.to);
        EXPECT_EQ(clicks(), c.to != c.from ? 1u : 0u);
        if (c.to != c.from) {
            EXPECT_EQ(help.scroller.x, 22 + 189 * static_cast<int32_t>(c.to) / 30);
        }
        EXPECT_EQ(state, kScreenHelp);
    }
    // The last case left the text at its end.
    frames(1);
    expectFirstLine(30);
    // A text that fits the screen does not move at all.
    const char* const lines[] = {"One", "Two"};
    help.useText({lines, 2, {}});
    help.onWheel(-1);
    key(os::kKeyPageDown);
    EXPECT_EQ(help.topLine, 0u);
    EXPECT_EQ(help.scroller.x, 22);
}

// The first key shows the highlight on Back; then Right and Tab go up arrow, Back, down arrow and round
// again, Left and Shift+Tab the other way. Scrolling keys show it without moving it.
TEST_F(HelpKeysFixture, TheHighlightGoesRoundTheControls) {
    frames(1);
    EXPECT_FALSE(backFramed() || upFramed() || downFramed());
    struct Step {
        uint32_t code;
        uint32_t data;
        HelpControl after;
    };
    const Step steps[] = {
        {os::kKeyRight, 1, HelpControl::Back},  // only shown
        {os::kKeyRight, 1, HelpControl::DownArrow},
        {os::kKeyRight, os::kKeyRepeatBit | 1, HelpControl::UpArrow},
        {os::kKeyTab, 1, HelpControl::Back},
        {os::kKeyTab, os::kKeyShiftBit | 1, HelpControl::UpArrow},
        {os::kKeyLeft, 1, HelpControl::DownArrow},
        {os::kKeyDown, 1, HelpControl::DownArrow},
        {os::kKeyLeft, 1, HelpControl::Back},
    };
    for (const Step& s : steps) {
        key(s.code, s.data);
        frames(1);
        SCOPED_TRACE(static_cast<int>(s.after));
        EXPECT_EQ(help.highlighted, s.after);
        EXPECT_EQ(backFramed(), s.after == HelpControl::Back);
        EXPECT_EQ(upFramed(), s.after == HelpControl::UpArrow);
        EXPECT_EQ(downFramed(), s.after == HelpControl::DownArrow);
    }
    EXPECT_EQ(help.topLine, 1u);
}

// Return and Space work the highlighted control as a tap would; Escape goes back from anywhere. Nothing
// is worked before the highlight shows, and a held key goes back only once.
TEST_F(HelpKeysFixture, ActivatingAndGoingBack) {
    struct Case {
        const char* what;
        bool shown;
        HelpControl highlighted;
        uint32_t code;
        uint32_t data;
        uint32_t topLine;  // from 5
        int32_t state;
    };
    const Case cases[] = {
        {"Return on the down arrow", true, HelpControl::DownArrow, os::kKeyAction, 1, 6, kScreenHelp},
        {"Space on the up arrow, held", true, HelpControl::UpArrow, os::kKeySpace, os::kKeyRepeatBit | 1, 4, kScreenHelp},
        {"Return on Back", true, HelpControl::Back, os::kKeyAction, 1, 5, kScreenMainMenu},
        {"Space on Back", true, HelpControl::Back, os::kKeySpace, 1, 5, kScreenMainMenu},
        {"Return held on Back", true, HelpControl::Back, os::kKeyAction, os::kKeyRepeatBit | 1, 5, kScreenHelp},
        {"Return before the highlight", false, HelpControl::DownArrow, os::kKeyAction, 1, 5, kScreenHelp},
        {"Escape", false, HelpControl::DownArrow, os::kKeyEscape, 1, 5, kScreenMainMenu},
        {"Escape held", true, HelpControl::Back, os::kKeyEscape, os::kKeyRepeatBit | 1, 5, kScreenHelp},
        {"another key", true, HelpControl::Back, 'A', 1, 5, kScreenHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scrollTo(5);
        help.highlightShown = c.shown;
        help.highlighted = c.highlighted;
        state = kScreenHelp;
        headless::reset({});
        key(c.code, c.data);
        EXPECT_EQ(help.topLine, c.topLine);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(clicks(), c.topLine != 5 || c.state != kScreenHelp ? 1u : 0u);
        EXPECT_TRUE(help.highlightShown);
    }
}

// The mouse in any use, the wheel included, takes the highlight away; the next key brings it back
// where it was.
TEST_F(HelpKeysFixture, TheMouseHidesTheHighlight) {
    struct Case {
        const char* what;
        uint32_t code;  // 0: the wheel
    };
    const Case cases[] = {
        {"a stylus move", os::kMsgStylusMove},
        {"a tap elsewhere", os::kMsgStylusDown},
        {"a release", os::kMsgStylusUp},
        {"the wheel", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(os::kKeyLeft);
        key(os::kKeyLeft);
        frames(1);
        ASSERT_TRUE(upFramed());
        if (c.code == 0) help.onWheel(-1);
        else stylus(c.code, 100, 100);
        frames(1);
        EXPECT_FALSE(upFramed());
        key(os::kKeyLeft);
        frames(1);
        EXPECT_TRUE(upFramed());
        help.highlightShown = false;
        help.highlighted = HelpControl::Back;
        scrollTo(0);
    }
}

}  // namespace
