// The page's gamepads (the browser's Gamepad API) as the desktop's key messages, through the same table
// (platform/pad_keys.h): a pad with the browser's standard layout is a game controller, any other a plain
// joystick (its first four buttons and first two axes). The browser tells no button's press: each look
// for a message reads the first pad, and what changed since the last look becomes key messages.
#include <emscripten.h>

#include <cstdint>

#include "platform/message_queue.h"
#include "platform/pad_keys.h"
#include "platform/web/web_page.h"

EM_JS(int, tv_read_pad, (int32_t* state), { return Module.tv.readPad(state >> 2); });

namespace {

using namespace pads;

// What the page reads of the first pad: its layout, its buttons (bit i for button i) and the first two
// axes (-32767 .. 32767, as SDL counts them).
enum Layout : int32_t { kNoPad = 0, kStandard = 1, kOther = 2 };
struct PadState {
    int32_t layout = kNoPad;
    uint32_t buttons = 0;
    int32_t axes[2] = {0, 0};
};

// The standard layout's buttons in its own order.
constexpr uint32_t kStandardButtonCount = 17;
constexpr int32_t kStandardButtons[kStandardButtonCount] = {
    kPadA, kPadB, kPadX, kPadY, kPadLeftShoulder, kPadRightShoulder,
    kPadNoButton, kPadNoButton,  // the triggers
    kPadBack, kPadStart, kPadLeftStick, kPadRightStick, kPadUp, kPadDown, kPadLeft, kPadRight, kPadGuide};

struct Pads {
    PadKeys keys;
    MessageQueue queue;
    PadState last;
};

Pads& padState() {
    static Pads p;
    return p;
}

void change(Pads& p, const PadState& now, uint32_t time) {
    if (now.layout != p.last.layout) {
        // Another pad, or none: what the last one held is let go.
        p.keys.releaseAll();
        p.last = PadState{};
        p.last.layout = now.layout;
    }
    const bool standard = now.layout == kStandard;
    for (uint32_t i = 0; i < 32; ++i) {
        const bool pressed = ((now.buttons >> i) & 1) != 0;
        if (pressed == (((p.last.buttons >> i) & 1) != 0)) continue;
        if (standard && i < kStandardButtonCount) p.keys.controllerButton(kStandardButtons[i], pressed, time, p.queue);
        else if (!standard) p.keys.joystickButton(static_cast<int32_t>(i), pressed, time, p.queue);
    }
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (now.axes[axis] == p.last.axes[axis]) continue;
        if (standard) p.keys.controllerAxis(axis == 0 ? kPadLeftX : kPadLeftY, now.axes[axis], time, p.queue);
        else p.keys.joystickAxis(axis, now.axes[axis], time, p.queue);
    }
    p.last = now;
    p.keys.repeat(time, p.queue);
}

}  // namespace

namespace web {

bool takePadMessage(os::Message& message) {
    Pads& p = padState();
    if (p.queue.take(message)) return true;
    int32_t read[4] = {0, 0, 0, 0};
    // Nothing to read until the page has seen a pad.
    if (!tv_read_pad(read)) return false;
    PadState now;
    now.layout = read[0];
    now.buttons = static_cast<uint32_t>(read[1]);
    now.axes[0] = read[2];
    now.axes[1] = read[3];
    change(p, now, web::now());
    return p.queue.take(message);
}

}  // namespace web
