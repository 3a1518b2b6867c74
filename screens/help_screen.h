// The help screen: a text of lines shown ten at a time, centred, with a scroll bar on the right (an
// arrow at each end and a scroller that can be dragged) and "Back" to the main menu. Where the text
// stands is kept when the player leaves and comes back. Laid out in the landscape screen space.
//
// Beyond the handheld: the mouse wheel and the keys scroll it too, and the keys move a highlight over its
// three controls (the up arrow, Back, the down arrow) that Return or Space works as a tap would. The
// highlight shows from the first key on and goes as soon as the mouse is used. On a touch screen a
// finger drag on the text scrolls it.
#pragma once

#include <cstdint>

#include "gfx/image.h"
#include "gfx/button.h"
#include "ui/screen_request.h"
#include "screens/help_text.h"

struct BitmapFont;
struct Display;
struct SoundEffect;

constexpr uint32_t kHelpVisibleLines = 10;

// The scroller's top Y runs from kScrollTop (first line on top) to kScrollBottom (last line shown).
constexpr int32_t kScrollTop = 22;
constexpr int32_t kScrollBottom = 211;

// The lines a step of the mouse wheel scrolls, and a Page Up or Page Down key.
constexpr uint32_t kHelpWheelLines = 3;
constexpr uint32_t kHelpPageLines = kHelpVisibleLines - 1;

// The controls the highlight moves over, in the order Right and Tab take it.
enum class HelpControl : uint8_t { UpArrow, Back, DownArrow };

struct HelpScreen {
    HelpText text = handheldHelpText();
    uint32_t topLine = 0;  // the first line shown, 0 to lastTopLine()
    Button back{140, 217, 40, 17, 6};
    Image downArrow;
    Image upArrow;
    Image trackLine;
    Image scroller;
    int32_t scrollerY = kScrollTop;
    bool downHeld = false;
    bool upHeld = false;
    bool dragging = false;
    // On a touch screen a finger drag on the text scrolls it, a line for each line's height.
    bool fingerScrolls = false;
    bool textDragged = false;
    int32_t dragY = 0;  // the landscape Y of the drag's last whole line
    bool highlightShown = false;
    HelpControl highlighted = HelpControl::Back;

    // What the screen uses of the application, set by loadPictures.
    const BitmapFont* font = nullptr;
    const SoundEffect* sounds = nullptr;  // indexed by SoundIndex
    // What the last input asks of the app: the main menu again after Back.
    ScreenRequest request;

    HelpScreen() = default;
    HelpScreen(const HelpScreen&) = delete;
    HelpScreen& operator=(const HelpScreen&) = delete;

    // Loads the scroll bar's pictures once the display's pixel format is known. The font may be loaded
    // later; it is only used for drawing.
    void loadPictures(const Display& display, const BitmapFont& textFont, const SoundEffect* soundEffects);
    // Shows this text from its first line on.
    void useText(HelpText shown);
    // The first line shown when the text is scrolled to its end.
    uint32_t lastTopLine() const { return text.count > kHelpVisibleLines ? text.count - kHelpVisibleLines : 0; }
    // Scrolls a line while an arrow is held, then draws the whole screen.
    void draw(Display& display);
    // 513 stylus down, 512 move, 514 up with the frame point. Returns 6 when the back button acted,
    // 11 when the scroll bar took the event, -1 otherwise.
    // Hides the highlight: the mouse is in use.
    int32_t onInput(uint32_t code, uint32_t px, uint32_t py);
    // A key message (virtual-key code, key data with the repeat and shift bits): Up and Down scroll a
    // line, Page Up and Page Down a page, Left, Right, Tab and Shift+Tab move the highlight, Return and
    // Space work the highlighted control, Escape goes back. Only the arrows and the scroll keys repeat.
    void onKey(uint32_t code, uint32_t data);
    // Steps of the mouse wheel, positive away from the player (towards the top of the text).
    void onWheel(int32_t steps);

private:
    void placeScroller();
    // Moves the text by `lines`, up when negative, as far as it goes; a click when it moved.
    void scrollBy(int32_t lines);
    void goBack();
    void drawHighlight(Display& display) const;
    void click() const;
};
