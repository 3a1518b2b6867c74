// The keyboard's highlight on a menu screen: which of the screen's controls the arrows have reached. The
// screen's controls are given as a table of landscape rectangles in their natural order; the arrows move
// to the nearest control in their direction, Tab and Shift+Tab along the table. Hidden until the first
// key, and again once the mouse is used.
#pragma once

#include <cstdint>

struct Display;

struct KeyControl {
    int16_t X = 0;  // landscape rectangle the highlight frames
    int16_t Y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t tapX = 0;  // the landscape point a tap on the control takes
    int16_t tapY = 0;
};

// A control framed by its rectangle and tapped at its middle, or at the point given.
constexpr KeyControl keyControl(int32_t X, int32_t Y, int32_t width, int32_t height, int32_t tapX = -1,
                                int32_t tapY = -1) {
    return KeyControl{static_cast<int16_t>(X),
                      static_cast<int16_t>(Y),
                      static_cast<int16_t>(width),
                      static_cast<int16_t>(height),
                      static_cast<int16_t>(tapX >= 0 ? tapX : X + width / 2),
                      static_cast<int16_t>(tapY >= 0 ? tapY : Y + height / 2)};
}

// The control nearest to `from` in the direction of an arrow key (os::kKeyLeft .. os::kKeyDown): of the
// controls whose middle lies past `from`'s edge that way, those in the same row (or column: their rectangles overlap across
// the way) first, and among them the least distance between the middles that way plus twice the gap
// between the rectangles across it; `from` itself when no control lies that way.
uint32_t nearestControl(const KeyControl* controls, uint32_t count, uint32_t from, uint32_t arrow);

struct KeyHighlight {
    uint32_t index = 0;
    bool visible = false;

    // An arrow, Tab or Shift+Tab over `count` controls: the first key only shows the highlight where it
    // is. True when the highlight shows or moved.
    bool arrow(const KeyControl* controls, uint32_t count, uint32_t key);
    bool tab(uint32_t count, bool backwards);
    // Shows the highlight on a control, the first one unless given.
    void showAt(uint32_t control = 0) {
        index = control;
        visible = true;
    }
    void hide() { visible = false; }
};

// The highlight's frame: two rings just outside the control's rectangle, light inside dark, so that it
// shows on the menus and on any picture.
void drawHighlight(Display& display, const KeyControl& control);
// The landscape rectangle the highlight of this control covers, for the screens that present only what
// changed.
void highlightBounds(const KeyControl& control, int32_t& X, int32_t& Y, int32_t& width, int32_t& height);
