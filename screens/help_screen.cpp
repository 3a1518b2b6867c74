#include "screens/help_screen.h"

#include <algorithm>

#include "ui/screen_request.h"
#include "gfx/display.h"
#include "gfx/draw.h"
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

}  // namespace

void HelpScreen::loadPictures(const Display& display, const BitmapFont& textFont, const SoundEffect* soundEffects) {
    font = &textFont;
    sounds = soundEffects;
    loadImage(downArrow, "scroll_down.bmp", display.format);
    loadImage(upArrow, "scroll_up.bmp", display.format);
    loadImage(trackLine, "scroll_line.bmp", display.format);
    loadImage(scroller, "scroller.bmp", display.format);
    placeAt(downArrow, 301, 219);
    placeAt(upArrow, 301, 6);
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
    scrollerY = kScrollTop + (kScrollBottom - kScrollTop) * static_cast<int32_t>(topLine) /
                                 static_cast<int32_t>(lastTopLine());
    placeAt(scroller, kScrollX, scrollerY);
}

int32_t HelpScreen::onInput(uint32_t code, uint32_t px, uint32_t py) {
    const int32_t x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
    const int32_t tapX = landscapeX(x, y);
    const int32_t tapY = landscapeY(x, y);
    if (code == os::kMsgStylusUp) {
        // Lifted away from both arrows, a held arrow keeps scrolling to the end of the text.
        if (containsPoint(upArrow, x, y) || containsPoint(downArrow, x, y)) upHeld = downHeld = false;
        else dragging = false;
        return kScrollBarActed;
    }
    if (code != os::kMsgStylusDown && code != os::kMsgStylusMove) return -1;
    if (code == os::kMsgStylusDown && containsPoint(scroller, x, y)) {
        dragging = true;
        return kScrollBarActed;
    }
    if (code == os::kMsgStylusMove && dragging && tapY >= kScrollTop && tapY <= kScrollBottom) {
        topLine = lastTopLine() * static_cast<uint32_t>(tapY - kScrollTop) / (kScrollBottom - kScrollTop);
        scrollerY = tapY;
        placeAt(scroller, kScrollX, scrollerY);
        return kScrollBarActed;
    }
    if (topLine < lastTopLine() && containsPoint(downArrow, x, y)) {
        downHeld = true;
        return kScrollBarActed;
    }
    if (topLine > 0 && containsPoint(upArrow, x, y)) {
        upHeld = true;
        return kScrollBarActed;
    }
    if (back.hit(tapX, tapY) >= 0) {
        request = ScreenRequest::show(kScreenMainMenu);
        click();
        return back.id;
    }
    return -1;
}

void HelpScreen::draw(Display& display) {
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
    placeAt(trackLine, kScrollX, kScrollTop);
    drawImage(trackLine, display);
    placeAt(trackLine, kTrackSecondX, kScrollTop);
    drawImage(trackLine, display);
    drawImageKeyed(scroller, display);
}
