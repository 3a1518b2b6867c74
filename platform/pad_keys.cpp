#include "platform/pad_keys.h"

#include "platform/os.h"

namespace pads {

namespace {

enum Arrow : int32_t { kLeft, kUp, kRight, kDown, kArrowCount };
constexpr uint32_t kArrowKeys[kArrowCount] = {os::kKeyLeft, os::kKeyUp, os::kKeyRight, os::kKeyDown};

// The controls that can hold an arrow, each apart, so that one letting go leaves the others holding it.
constexpr uint8_t kFromButton = 1;
constexpr uint8_t kFromStick = 2;
constexpr uint8_t kFromHat = 4;

constexpr uint32_t kPressed = 1;  // key data: one press, no modifier
constexpr uint32_t kRepeated = os::kKeyRepeatBit | kPressed;

struct ButtonKey {
    int32_t button;
    uint32_t code;
    uint32_t data;
};

const ButtonKey kButtonKeys[] = {
    {kPadA, os::kKeyActivate, kPressed},
    {kPadB, os::kKeyEscape, kPressed},
    {kPadX, os::kKeyTurn, kPressed},
    {kPadY, os::kKeyTab, kPressed},
    {kPadLeftShoulder, os::kKeyTab, os::kKeyShiftBit | kPressed},
    {kPadRightShoulder, os::kKeyTab, kPressed},
    {kPadStart, os::kKeyEscape, kPressed},
};

int32_t arrowOfButton(int32_t button) {
    switch (button) {
        case kPadLeft: return kLeft;
        case kPadUp: return kUp;
        case kPadRight: return kRight;
        case kPadDown: return kDown;
        default: return -1;
    }
}

}  // namespace

bool keyOfControllerButton(int32_t button, uint32_t& code, uint32_t& data) {
    const int32_t arrow = arrowOfButton(button);
    if (arrow >= 0) {
        code = kArrowKeys[arrow];
        data = kPressed;
        return true;
    }
    for (const ButtonKey& key : kButtonKeys) {
        if (key.button != button) continue;
        code = key.code;
        data = key.data;
        return true;
    }
    return false;
}

void PadKeys::controllerButton(int32_t button, bool pressed, uint32_t now, MessageQueue& queue) {
    const int32_t arrow = arrowOfButton(button);
    if (arrow >= 0) {
        steer(arrow, kFromButton, pressed, now, queue);
        return;
    }
    uint32_t code = 0, data = 0;
    if (pressed && keyOfControllerButton(button, code, data)) queue.post(os::kMsgKeyDown, code, data);
}

void PadKeys::controllerAxis(int32_t axis, int32_t value, uint32_t now, MessageQueue& queue) {
    if (axis == kPadLeftX || axis == kPadLeftY)
        steerAxis(axis == kPadLeftX ? 0 : 1, value, kFromStick, now, queue);
}

void PadKeys::joystickButton(int32_t button, bool pressed, uint32_t now, MessageQueue& queue) {
    static constexpr int32_t kFirstFour[] = {kPadA, kPadB, kPadX,
                                             kPadY};
    if (button >= 0 && button < 4) controllerButton(kFirstFour[button], pressed, now, queue);
}

void PadKeys::joystickHat(uint32_t hat, uint32_t now, MessageQueue& queue) {
    const bool on[kArrowCount] = {(hat & kHatLeft) != 0, (hat & kHatUp) != 0, (hat & kHatRight) != 0,
                                  (hat & kHatDown) != 0};
    // Let go first, so that a newly pressed arrow is the one that repeats.
    for (int32_t arrow = 0; arrow < kArrowCount; ++arrow)
        if (!on[arrow]) steer(arrow, kFromHat, false, now, queue);
    for (int32_t arrow = 0; arrow < kArrowCount; ++arrow)
        if (on[arrow]) steer(arrow, kFromHat, true, now, queue);
}

void PadKeys::joystickAxis(int32_t axis, int32_t value, uint32_t now, MessageQueue& queue) {
    if (axis == 0 || axis == 1) steerAxis(axis, value, kFromStick, now, queue);
}

void PadKeys::steerAxis(int32_t axis, int32_t value, uint8_t source, uint32_t now, MessageQueue& queue) {
    const int32_t low = axis == 0 ? kLeft : kUp;
    const int32_t high = axis == 0 ? kRight : kDown;
    const bool lowOn = value < -((held[low] & source) != 0 ? kStickRelease : kStickPress);
    const bool highOn = value > ((held[high] & source) != 0 ? kStickRelease : kStickPress);
    // Let go first, so that a stick thrown across is the new arrow that repeats.
    if (!lowOn) steer(low, source, false, now, queue);
    if (!highOn) steer(high, source, false, now, queue);
    if (lowOn) steer(low, source, true, now, queue);
    if (highOn) steer(high, source, true, now, queue);
}

// The arrow last pressed repeats, as a held key does; when it is let go while another arrow is still
// held (a stick coming back from a diagonal), that one goes on repeating.
void PadKeys::steer(int32_t arrow, uint8_t source, bool on, uint32_t now, MessageQueue& queue) {
    const bool was = held[arrow] != 0;
    held[arrow] = static_cast<uint8_t>(on ? held[arrow] | source : held[arrow] & ~source);
    const bool is = held[arrow] != 0;
    if (!was && is) {
        queue.post(os::kMsgKeyDown, kArrowKeys[arrow], kPressed);
        repeating = arrow;
        nextRepeat = now + kRepeatDelay;
    } else if (was && !is && repeating == arrow) {
        repeating = -1;
        for (int32_t other = 0; other < kArrowCount && repeating < 0; ++other)
            if (held[other] != 0) repeating = other;
        nextRepeat = now + kRepeatInterval;
    }
}

void PadKeys::repeat(uint32_t now, MessageQueue& queue) {
    if (repeating < 0 || static_cast<int32_t>(now - nextRepeat) < 0) return;
    queue.post(os::kMsgKeyDown, kArrowKeys[repeating], kRepeated);
    // A late call sends one repeat, not the ones it missed.
    nextRepeat = now + kRepeatInterval;
}

void PadKeys::releaseAll() {
    for (uint8_t& h : held) h = 0;
    repeating = -1;
}

}  // namespace pads
