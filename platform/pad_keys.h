// What a gamepad's controls send the game: the key messages the keyboard sends, so that the game never
// learns of gamepads. The d-pad, a plain joystick's hat and the left stick (or a plain joystick's first
// two axes) are the arrow keys, and the direction held repeats as a held key does; A is the activate
// action (Return), B and Start are Escape, X is the turn action (the player's rotate key), Y and the right
// shoulder are Tab, the left shoulder Shift+Tab. A plain joystick's first four buttons are A, B, X and Y.
#pragma once

#include <cstdint>

#include "platform/message_queue.h"

namespace pads {

// A game controller's buttons and axes and a joystick hat's bits, numbered as SDL numbers them (checked
// against SDL's own names in platform/sdl/gamepads.cpp); the browser's pads are read into the same numbers.
enum PadButton : int32_t {
    kPadNoButton = -1,
    kPadA, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick,
    kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight, kPadMisc1,
};
enum PadAxis : int32_t { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadTriggerLeft, kPadTriggerRight };
enum PadHat : uint32_t { kHatCentred = 0, kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8 };

// The stick leans far enough to press an arrow beyond kStickPress, and lets it go again within
// kStickRelease: the gap keeps a stick held near the edge from chattering.
constexpr int32_t kStickPress = 16000;
constexpr int32_t kStickRelease = 10000;
// A held direction first repeats after kRepeatDelay milliseconds, then every kRepeatInterval.
constexpr uint32_t kRepeatDelay = 400;
constexpr uint32_t kRepeatInterval = 40;

// The key message a game controller's button (a PadButton) sends when pressed; false
// for a button that sends none. The d-pad's buttons give their arrows.
bool keyOfControllerButton(int32_t button, uint32_t& code, uint32_t& data);

struct PadKeys {
    // A game controller's button (a PadButton) pressed or let go at `now` (milliseconds).
    void controllerButton(int32_t button, bool pressed, uint32_t now, MessageQueue& queue);
    // A game controller's axis (a PadAxis); the left stick steers.
    void controllerAxis(int32_t axis, int32_t value, uint32_t now, MessageQueue& queue);
    // A plain joystick's button, its hat (PadHat bits) and its axes.
    void joystickButton(int32_t button, bool pressed, uint32_t now, MessageQueue& queue);
    void joystickHat(uint32_t hat, uint32_t now, MessageQueue& queue);
    void joystickAxis(int32_t axis, int32_t value, uint32_t now, MessageQueue& queue);
    // Sends the repeat of the held direction when it is due.
    void repeat(uint32_t now, MessageQueue& queue);
    // Everything held is let go without a message: a pad went away or the window lost the focus.
    void releaseAll();

private:
    // Per arrow (left, up, right, down), the controls that hold it.
    uint8_t held[4] = {0, 0, 0, 0};
    int32_t repeating = -1;  // the arrow that repeats, -1 for none
    uint32_t nextRepeat = 0;

    void steer(int32_t arrow, uint8_t source, bool on, uint32_t now, MessageQueue& queue);
    void steerAxis(int32_t axis, int32_t value, uint8_t source, uint32_t now, MessageQueue& queue);
};

}  // namespace pads
