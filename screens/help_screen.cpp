/*
 * Shows a help text a window of kHelpVisibleLines lines at a time from topLine, beside a scroll
 * bar built from two arrow pictures, a track line and a scroller whose position follows topLine.
 * Keys, wheel steps and stylus messages move topLine through scrollBy or set it directly, and draw
 * steps it one line per frame while an arrow is held. loadPictures has to run first, since it sets
 * the font pointer and sound table that draw and click use; useText puts a new text back at its
 * top. Keys show a highlight over one of the three controls, which pointer and wheel input hide.
 */
#include "screens/help_screen.h"

#include <algorithm>

#include "ui/screen_request.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/rect_fill.h"
#include "platform/os.h"
#include "platform/sound_effect.h"
#include "screens/bitmap_font.h"
#include "screens/menu_colours.h"

namespace {

constexpr int32_t kScrollX = 305;
constexpr int32_t kTrackSecondX = 312;
constexpr int32_t kFirstLineY = 27;
constexpr int32_t kLineHeight = 19;
// Lines are centred on the room left of the scroll bar.
constexpr int32_t kTextRoom = 306;
// What onInput reports when the scroll bar took the event.
constexpr int32_t kScrollBarActed = 11;
// The highlight stands two pixels clear of its control.
constexpr int32_t kHighlightMargin = 2;
// The arrows' landscape top-left corners, and their size.
constexpr int32_t kArrowX = 301;
constexpr int32_t kUpArrowY = 6;
constexpr int32_t kDownArrowY = 219;
constexpr int32_t kArrowSize = 16;
constexpr int32_t kHelpControlCount = 3;

HelpControl stepped(HelpControl control, int32_t step) {
    // Adding kHelpControlCount keeps the remainder non-negative: stepping back from 0 gives (0 - 1
    // + 3) % 3 = 2.
    const int32_t next = (static_cast<int32_t>(control) + step + kHelpControlCount) % kHelpControlCount;
    return static_cast<HelpControl>(next);
}

}  // namespace

void HelpScreen::loadPictures(const Display& display, const BitmapFont& textFont, const SoundEffect* soundEffects) {
    font = &textFont;
    sounds = soundEffects;
    loadImage(downArrow, "scroll_down.bmp", display.format);
    loadImage(upArrow, "scroll_up.bmp", display.format);
    loadImage(trackLine, "scroll_line.bmp", display.format);
    loadImage(scroller, "scroller.bmp", display.format);
    placeAt(downArrow, kArrowX, kDownArrowY);
    placeAt(upArrow, kArrowX, kUpArrowY);
    placeAt(scroller, kScrollX, scrollerY);
}

void HelpScreen::useText(HelpText shown) {
    text = shown;
    topLine = 0;
    scrollerY = kScrollTop;
    placeAt(scroller, kScrollX, scrollerY);
}

void HelpScreen::click() const {
    if (sounds != nullptr) sounds[kSoundClick].play();
}

void HelpScreen::placeScroller() {
    // The scroller moves in proportion to topLine: at half of lastTopLine it sits halfway between
    // kScrollTop and kScrollBottom.
    scrollerY = kScrollTop + (kScrollBottom - kScrollTop) * static_cast<int32_t>(topLine) /
                                 static_cast<int32_t>(lastTopLine());
    placeAt(scroller, kScrollX, scrollerY);
}

void HelpScreen::scrollBy(int32_t lines) {
    const int32_t last = static_cast<int32_t>(lastTopLine());
    const int32_t top = std::clamp(static_cast<int32_t>(topLine) + lines, 0, last);
    // Nothing changes at either end of the text, so no click sounds there.
    if (top == static_cast<int32_t>(topLine)) return;
    click();
    topLine = static_cast<uint32_t>(top);
    placeScroller();
}

void HelpScreen::goBack() {
    request = ScreenRequest::show(kScreenMainMenu);
    click();
}

void HelpScreen::onKey(uint32_t code, uint32_t data) {
    const bool repeat = (data & os::kKeyRepeatBit) != 0;
    const bool shift = (data & os::kKeyShiftBit) != 0;
    // Every key, Escape included, turns the highlight on; wasShown is read before that.
    const bool wasShown = highlightShown;
    highlightShown = true;
    switch (code) {
        case os::kKeyUp: scrollBy(-1); break;
        case os::kKeyDown: scrollBy(1); break;
        case os::kKeyPageUp: scrollBy(-static_cast<int32_t>(kHelpPageLines)); break;
        case os::kKeyPageDown: scrollBy(static_cast<int32_t>(kHelpPageLines)); break;
        // Escape and the Back control ignore auto-repeat, so holding a key leaves the screen once,
        // while arrows and pages scroll on repeat.
        case os::kKeyEscape:
            if (!repeat) goBack();
            break;
        case os::kKeyLeft:
        case os::kKeyRight:
        case os::kKeyTab: {
            // The first key only shows where the highlight stands.
            const bool backwards = code == os::kKeyLeft || (code == os::kKeyTab && shift);
            if (wasShown) highlighted = stepped(highlighted, backwards ? -1 : 1);
            break;
        }
        case os::kKeyAction:
        case os::kKeySpace:
            if (!wasShown) break;
            if (highlighted == HelpControl::UpArrow) scrollBy(-1);
            else if (highlighted == HelpControl::DownArrow) scrollBy(1);
            else if (!repeat) goBack();
            break;
        default: break;
    }
}

void HelpScreen::onWheel(int32_t steps) {
    highlightShown = false;
    // Any number of steps, however large, scrolls at most the whole text.
    const int64_t lines = -static_cast<int64_t>(steps) * kHelpWheelLines;
    const int64_t whole = text.count;
    scrollBy(static_cast<int32_t>(std::clamp(lines, -whole, whole)));
}

int32_t HelpScreen::onInput(uint32_t code, uint32_t px, uint32_t py) {
    highlightShown = false;
    const int32_t x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
    // Pictures are hit-tested with the raw point, the Back control and the text area with its
    // landscape conversion.
    const int32_t tapX = landscapeX(x, y);
    const int32_t tapY = landscapeY(x, y);
    if (code == os::kMsgStylusUp) {
        textDragged = false;
        // Lifted away from both arrows, a held arrow keeps scrolling to the end of the text.
        if (containsPoint(upArrow, x, y) || containsPoint(downArrow, x, y)) upHeld = downHeld = false;
        else dragging = false;
        return kScrollBarActed;
    }
    if (code == os::kMsgStylusMove && textDragged) {
        // The text follows the finger: a finger moving up brings the lines below.
        const int32_t lines = (dragY - tapY) / kLineHeight;
        if (lines != 0) {
            scrollBy(lines);
            dragY -= lines * kLineHeight;
        }
        return kScrollBarActed;
    }
    if (code != os::kMsgStylusDown && code != os::kMsgStylusMove) return -1;
    if (code == os::kMsgStylusDown && containsPoint(scroller, x, y)) {
        dragging = true;
        return kScrollBarActed;
    }
    if (code == os::kMsgStylusMove && dragging && tapY >= kScrollTop && tapY <= kScrollBottom) {
        // Within the track the scroller follows the finger exactly and topLine is derived from it,
        // without a click; outside the track a move falls through to the checks below.
        topLine = lastTopLine() * static_cast<uint32_t>(tapY - kScrollTop) / (kScrollBottom - kScrollTop);
        scrollerY = tapY;
        placeAt(scroller, kScrollX, scrollerY);
        return kScrollBarActed;
    }
    // An arrow takes a press only while there is room to scroll its way; the held flag is then
    // acted on by draw.
    if (topLine < lastTopLine() && containsPoint(downArrow, x, y)) {
        downHeld = true;
        return kScrollBarActed;
    }
    if (topLine > 0 && containsPoint(upArrow, x, y)) {
        upHeld = true;
        return kScrollBarActed;
    }
    if (back.hit(tapX, tapY) >= 0) {
        goBack();
        return back.id;
    }
    // Dragging the text needs fingerScrolls and a press on the visible lines left of the scroll
    // bar.
    if (code == os::kMsgStylusDown && fingerScrolls && tapX < kScrollX && tapY >= kFirstLineY &&
        tapY < kFirstLineY + kLineHeight * static_cast<int32_t>(kHelpVisibleLines)) {
        textDragged = true;
        dragY = tapY;
        return kScrollBarActed;
    }
    return -1;
}

void HelpScreen::draw(Display& display) {
    // A held arrow scrolls one line, with a click, each frame before painting, so its speed
    // follows the frame rate; up wins when both are held.
    if (topLine > 0 && upHeld) {
        click();
        --topLine;
        placeScroller();
    } else if (topLine < lastTopLine() && downHeld) {
        click();
        ++topLine;
        placeScroller();
    }

    fillBackBuffer(display, kBackgroundColour);
    font->drawText(display, "Help", 140, 10, kTextColour);
    font->drawText(display, "Back", 140, 217, kTextColour);
    const uint32_t end = std::min(topLine + kHelpVisibleLines, text.count);
    for (uint32_t k = topLine; k < end; ++k) {
        const char* line = text.lines[k];
        const int32_t X = (kTextRoom - font->measure(line)) / 2;
        const int32_t Y = kFirstLineY + kLineHeight * static_cast<int32_t>(k - topLine);
        font->drawText(display, line, X, Y, kTextColour);
    }
    drawImageKeyed(downArrow, display);
    drawImageKeyed(upArrow, display);
    // One track picture is drawn twice, moved between x 305 and 312.
    placeAt(trackLine, kScrollX, kScrollTop);
    drawImage(trackLine, display);
    placeAt(trackLine, kTrackSecondX, kScrollTop);
    drawImage(trackLine, display);
    drawImageKeyed(scroller, display);
    // Drawn last, the highlight outline lies over everything else.
    if (highlightShown) drawHighlight(display);
}

void HelpScreen::drawHighlight(Display& display) const {
    int32_t X = back.x, Y = back.y, width = back.width, height = back.height;
    if (highlighted != HelpControl::Back) {
        X = kArrowX;
        Y = highlighted == HelpControl::UpArrow ? kUpArrowY : kDownArrowY;
        width = height = kArrowSize;
    }
    // With the margin, the up arrow's outline starts at (299, 4) and spans 20 by 20.
    outlineLandscapeRect(display, X - kHighlightMargin, Y - kHighlightMargin, width + 2 * kHighlightMargin,
                         height + 2 * kHighlightMargin, kTextColour);
}
