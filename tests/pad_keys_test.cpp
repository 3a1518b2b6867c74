// A gamepad's controls as key messages, without a window: which key each button sends, the stick's dead
// zone and its hysteresis, the hat, a plain joystick's buttons and axes, and the auto-repeat of the
// direction held (after a delay, then at a steady pace, one direction at a time).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/pad_keys.h"

namespace {

using pads::PadKeys;

// The key messages in the queue, taken off it: "39" a press, "39r" a repeat, "9s" with Shift.
std::string taken(MessageQueue& queue) {
    // Each message becomes one space-separated token, so a whole step's output compares as one
    // string. Anything other than a key-down is written as "message N", so a stray message fails
    // the check instead of being skipped. A repeat count other than 1 in lParam's low 16 bits
    // shows as "?count".
    std::string out;
    // Taking until take() fails empties the queue, so each later check sees only the messages of
    // its own step.
    for (os::Message m; queue.take(m);) {
        if (!out.empty()) out += ' ';
        if (m.code != os::kMsgKeyDown) {
            out += "message " + std::to_string(m.code);
            continue;
        }
        out += std::to_string(m.wParam);
        if ((m.lParam & os::kKeyRepeatBit) != 0) out += 'r';
        if ((m.lParam & os::kKeyShiftBit) != 0) out += 's';
        if ((m.lParam & 0xFFFF) != 1) out += "?count";
    }
    return out;
}

const std::string kTurn = std::to_string(os::kKeyTurn);
const std::string kActivate = std::to_string(os::kKeyActivate);

TEST(PadKeys, EachButtonSendsItsKey) {
    struct Case {
        int32_t button;
        std::string sent;  // on the press; a release sends nothing
    };
    const Case cases[] = {
        {pads::kPadA, kActivate},
        {pads::kPadB, "27"},
        {pads::kPadX, kTurn},
        {pads::kPadY, "9"},
        {pads::kPadLeftShoulder, "9s"},
        {pads::kPadRightShoulder, "9"},
        {pads::kPadStart, "27"},
        {pads::kPadLeft, "37"},
        {pads::kPadUp, "38"},
        {pads::kPadRight, "39"},
        {pads::kPadDown, "40"},
        {pads::kPadBack, ""},
        {pads::kPadGuide, ""},
        {pads::kPadLeftStick, ""},
        {pads::kPadRightStick, ""},
        {pads::kPadMisc1, ""},
        {pads::kPadNoButton, ""},
    };
    // A fresh PadKeys and queue for each case, so a press held over from an earlier case can
    // neither hide this one nor repeat.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PadKeys keys;
        MessageQueue queue;
        keys.controllerButton(c.button, true, 0, queue);
        EXPECT_EQ(taken(queue), c.sent);
        keys.controllerButton(c.button, false, 10, queue);
        EXPECT_EQ(taken(queue), "");
        uint32_t code = 0, data = 0;
        // keyOfControllerButton must report a key for exactly the buttons whose press sends one,
        // so the table checks both paths at once.
        EXPECT_EQ(pads::keyOfControllerButton(c.button, code, data), !c.sent.empty());
    }
    // A plain joystick's first four buttons are A, B, X and Y.
    const std::string plain[] = {kActivate, "27", kTurn, "9", "", ""};
    // Starting at -1 checks that a negative index sends nothing; the ternary below keeps plain[-1]
    // from being read, and indices 4 and 5 expect nothing.
    for (int32_t button = -1; button < 6; ++button) {
        SCOPED_TRACE(button);
        PadKeys keys;
        MessageQueue queue;
        keys.joystickButton(button, true, 0, queue);
        EXPECT_EQ(taken(queue), button < 0 ? "" : plain[button]);
    }
}

enum class Op { Button, Axis, JoyAxis, Hat, Repeat, ReleaseAll };

struct Step {
    Op op;
    int32_t index;  // the button or axis
    int32_t value;  // 1/0 for a button, the axis's value, the hat's bits
    uint32_t now;
    const char* sent;
};

// Step times are offsets from start, so one script can be replayed just below the point where the
// 32-bit clock wraps.
void play(const char* what, const std::vector<Step>& steps, uint32_t start = 0) {
    SCOPED_TRACE(what);
    PadKeys keys;
    MessageQueue queue;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const uint32_t now = start + s.now;
        switch (s.op) {
            case Op::Button: keys.controllerButton(s.index, s.value != 0, now, queue); break;
            case Op::Axis: keys.controllerAxis(s.index, s.value, now, queue); break;
            case Op::JoyAxis: keys.joystickAxis(s.index, s.value, now, queue); break;
            case Op::Hat: keys.joystickHat(static_cast<uint32_t>(s.value), now, queue); break;
            case Op::Repeat: keys.repeat(now, queue); break;
            case Op::ReleaseAll: keys.releaseAll(); break;
        }
        EXPECT_EQ(taken(queue), s.sent) << "step " << i;
    }
}

constexpr int32_t kRight = pads::kPadRight;
constexpr int32_t kX = pads::kPadLeftX;
constexpr int32_t kY = pads::kPadLeftY;

// The first repeat is due 400 ms after the press and each later one 40 ms after the last (400,
// 440, 480). Pressing A at 450 sends its own key without moving the right key's schedule.
TEST(PadKeys, HeldDirectionsRepeatLikeAHeldKey) {
    play("the d-pad held: a delay, then a steady pace; nothing once let go",
         {{Op::Button, kRight, 1, 0, "39"},
          {Op::Repeat, 0, 0, 399, ""},
          {Op::Repeat, 0, 0, 400, "39r"},
          {Op::Repeat, 0, 0, 439, ""},
          {Op::Repeat, 0, 0, 440, "39r"},
          {Op::Button, pads::kPadA, 1, 450, kActivate.c_str()},
          {Op::Repeat, 0, 0, 480, "39r"},
          {Op::Button, kRight, 0, 490, ""},
          {Op::Repeat, 0, 0, 2000, ""}});
    // The repeat at 1000 is the first one sent, and the next falls due at 1000 + 40 rather than on
    // the old 40 ms grid.
    play("a late look sends one repeat, not the ones it missed",
         {{Op::Button, kRight, 1, 0, "39"}, {Op::Repeat, 0, 0, 1000, "39r"}, {Op::Repeat, 0, 0, 1039, ""},
          {Op::Repeat, 0, 0, 1040, "39r"}});
    // With start 0xFFFFFF00, the step at 400 comes after the clock has wrapped past zero, so the
    // 400 ms delay must be measured across the wrap.
    play("the clock wrapping round", {{Op::Button, kRight, 1, 0, "39"}, {Op::Repeat, 0, 0, 399, ""},
                                      {Op::Repeat, 0, 0, 400, "39r"}},
         0xFFFFFF00u);
    // Up, pressed at 100, takes over the repeat and falls due at 100 + 400 = 500. Once up is let
    // go at 520, the right key still held repeats at 520 + 40 = 560, with no fresh 400 ms delay.
    play("the last direction pressed repeats; let go, the one still held goes on",
         {{Op::Axis, kX, 20000, 0, "39"},
          {Op::Axis, kY, -20000, 100, "38"},
          {Op::Repeat, 0, 0, 499, ""},
          {Op::Repeat, 0, 0, 500, "38r"},
          {Op::Axis, kY, 0, 520, ""},
          {Op::Repeat, 0, 0, 559, ""},
          {Op::Repeat, 0, 0, 560, "39r"}});
    // The stick reaching right while the d-pad holds it sends nothing, and the d-pad's release at
    // 20 leaves the key held, so the repeat stays due at 0 + 400. Only the stick's release at 410
    // ends it.
    play("two controls on one direction: it is held until both let go",
         {{Op::Button, kRight, 1, 0, "39"},
          {Op::Axis, kX, 30000, 10, ""},
          {Op::Button, kRight, 0, 20, ""},
          {Op::Repeat, 0, 0, 400, "39r"},
          {Op::Axis, kX, 0, 410, ""},
          {Op::Repeat, 0, 0, 1000, ""},
          {Op::Axis, kX, 30000, 1010, "39"}});
    // releaseAll drops every held direction without sending anything, and the next press of right
    // counts as a new press.
    play("everything let go at once sends nothing, and a new press counts again",
         {{Op::Button, kRight, 1, 0, "39"},
          {Op::ReleaseAll, 0, 0, 10, ""},
          {Op::Repeat, 0, 0, 1000, ""},
          {Op::Button, kRight, 1, 1010, "39"}});
}

// A press needs more than 16000 and a release needs 10000 or less. So 10001 keeps right held and
// 10000 releases it, 12000 from rest presses nothing, and -32768 while left is held sends nothing
// more.
TEST(PadKeys, SticksAndHats) {
    play("the stick's dead zone, and a release only well inside the press",
         {{Op::Axis, kX, 16000, 0, ""},
          {Op::Axis, kX, 16001, 10, "39"},
          {Op::Axis, kX, 10001, 20, ""},
          {Op::Repeat, 0, 0, 410, "39r"},
          {Op::Axis, kX, 10000, 420, ""},
          {Op::Repeat, 0, 0, 1000, ""},
          {Op::Axis, kX, 12000, 1010, ""},
          {Op::Axis, kX, -16001, 1020, "37"},
          {Op::Axis, kX, -32768, 1030, ""}});
    // Swinging from 32767 to -32768 releases down and presses up in one call, and only 38 is sent.
    play("down is positive on the vertical axis",
         {{Op::Axis, kY, 32767, 0, "40"}, {Op::Axis, kY, -32768, 10, "38"}, {Op::Axis, kY, 0, 20, ""}});
    play("a stick thrown across lets go, then presses",
         {{Op::Axis, kX, -20000, 0, "37"}, {Op::Axis, kX, 20000, 10, "39"}, {Op::Repeat, 0, 0, 410, "39r"}});
    play("the right stick and the triggers steer nothing",
         {{Op::Axis, pads::kPadRightX, 30000, 0, ""},
          {Op::Axis, pads::kPadRightY, 30000, 0, ""},
          {Op::Axis, pads::kPadTriggerRight, 32767, 0, ""}});
    // Axis 1 is vertical, axis 0 is horizontal and axis 2 is ignored. Left, pressed last at 10,
    // repeats at 10 + 400.
    play("a plain joystick's first two axes steer",
         {{Op::JoyAxis, 1, 20000, 0, "40"}, {Op::JoyAxis, 0, -20000, 10, "37"},
          {Op::JoyAxis, 2, 20000, 20, ""}, {Op::Repeat, 0, 0, 410, "37r"}});
    // A diagonal sends up before right, so right counts as the last pressed and repeats. Dropping
    // right at 410 makes up repeat at 410 + 40, and moving to left releases up and presses left.
    play("the hat: a diagonal presses both, the last in turn repeats; back to one, that one repeats",
         {{Op::Hat, 0, (pads::kHatRight | pads::kHatUp), 0, "38 39"},
          {Op::Repeat, 0, 0, 400, "39r"},
          {Op::Hat, 0, pads::kHatUp, 410, ""},
          {Op::Repeat, 0, 0, 450, "38r"},
          {Op::Hat, 0, pads::kHatLeft, 460, "37"},
          {Op::Hat, 0, pads::kHatCentred, 470, ""},
          {Op::Repeat, 0, 0, 2000, ""}});
}

}  // namespace
