/*
 * Turns SDL joystick and game controller events into key messages on the window's queue. One
 * shared Pads record holds the key state and the open devices. A device with a game controller
 * layout is opened as a controller, any other as a plain joystick, so each device sits in one list
 * only. translatePadEvent notes the queue's length before translating, so that logKeys reports
 * just the key messages that event added. repeatPadKeys does the same for the timed repeats.
 */
#include "platform/sdl/gamepads.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/pad_keys.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/test_hooks/state_log.h"

namespace sdl {

using namespace pads;

// The pad's names carry SDL's own numbers.
static_assert(+kPadA == +SDL_CONTROLLER_BUTTON_A && +kPadB == +SDL_CONTROLLER_BUTTON_B &&
              +kPadX == +SDL_CONTROLLER_BUTTON_X && +kPadY == +SDL_CONTROLLER_BUTTON_Y &&
              +kPadBack == +SDL_CONTROLLER_BUTTON_BACK && +kPadGuide == +SDL_CONTROLLER_BUTTON_GUIDE &&
              +kPadStart == +SDL_CONTROLLER_BUTTON_START && +kPadLeftStick == +SDL_CONTROLLER_BUTTON_LEFTSTICK &&
              +kPadRightStick == +SDL_CONTROLLER_BUTTON_RIGHTSTICK &&
              +kPadLeftShoulder == +SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              +kPadRightShoulder == +SDL_CONTROLLER_BUTTON_RIGHTSHOULDER && +kPadUp == +SDL_CONTROLLER_BUTTON_DPAD_UP &&
              +kPadDown == +SDL_CONTROLLER_BUTTON_DPAD_DOWN && +kPadLeft == +SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              +kPadRight == +SDL_CONTROLLER_BUTTON_DPAD_RIGHT && +kPadMisc1 == +SDL_CONTROLLER_BUTTON_MISC1 &&
              +kPadNoButton == +SDL_CONTROLLER_BUTTON_INVALID);
// The unary plus turns each enumerator into an integer, so values of two different enumerations
// are compared as plain numbers.
static_assert(+kPadLeftX == +SDL_CONTROLLER_AXIS_LEFTX && +kPadLeftY == +SDL_CONTROLLER_AXIS_LEFTY &&
              +kPadRightX == +SDL_CONTROLLER_AXIS_RIGHTX && +kPadRightY == +SDL_CONTROLLER_AXIS_RIGHTY &&
              +kPadTriggerLeft == +SDL_CONTROLLER_AXIS_TRIGGERLEFT &&
              +kPadTriggerRight == +SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(+kHatCentred == +SDL_HAT_CENTERED && +kHatUp == +SDL_HAT_UP && +kHatRight == +SDL_HAT_RIGHT &&
              +kHatDown == +SDL_HAT_DOWN && +kHatLeft == +SDL_HAT_LEFT);

namespace {

struct Pads {
    PadKeys keys;
    std::vector<SDL_GameController*> controllers;
    std::vector<SDL_Joystick*> joysticks;  // those without a game controller layout
};

// Built on first use and kept for the rest of the program.
Pads& pads() {
    static Pads p;
    return p;
}

SDL_JoystickID idOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

bool isOpen(SDL_JoystickID id) {
    for (SDL_GameController* c : pads().controllers)
        if (idOf(c) == id) return true;
    for (SDL_Joystick* j : pads().joysticks)
        if (SDL_JoystickInstanceID(j) == id) return true;
    return false;
}

// True only for devices in the joysticks list; a device opened as a controller answers false here.
bool isPlainJoystick(SDL_JoystickID id) {
    for (SDL_Joystick* j : pads().joysticks)
        if (SDL_JoystickInstanceID(j) == id) return true;
    return false;
}

void logPad(const std::string& line) { logStateLine(line.c_str()); }

void added(int deviceIndex) {
    // SDL's added event carries a device index, not the instance id used everywhere else, so the
    // id is looked up first. A device that is already open is left as it is and not opened twice.
    if (isOpen(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    // With a layout, the device's buttons arrive under the shared pad names; without one, its raw
    // buttons, first hat and axes are read.
    if (SDL_IsGameController(deviceIndex)) {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        // A device that cannot be opened is skipped without a log line.
        if (controller == nullptr) return;
        pads().controllers.push_back(controller);
        const char* name = SDL_GameControllerName(controller);
        logPad(std::string("pad added controller ") + (name != nullptr ? name : "?"));
    } else {
        SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
        if (joystick == nullptr) return;
        pads().joysticks.push_back(joystick);
        const char* name = SDL_JoystickName(joystick);
        logPad(std::string("pad added joystick ") + (name != nullptr ? name : "?"));
    }
}

void removed(SDL_JoystickID id) {
    Pads& p = pads();
    bool found = false;
    // The found flag stops both loops at the first match, so the joystick list is not searched
    // once a controller has been closed.
    for (size_t i = 0; i < p.controllers.size() && !found; ++i) {
        if (idOf(p.controllers[i]) != id) continue;
        SDL_GameControllerClose(p.controllers[i]);
        p.controllers.erase(p.controllers.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
    }
    for (size_t i = 0; i < p.joysticks.size() && !found; ++i) {
        if (SDL_JoystickInstanceID(p.joysticks[i]) != id) continue;
        SDL_JoystickClose(p.joysticks[i]);
        p.joysticks.erase(p.joysticks.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
    }
    // A removed event for a device never opened here changes nothing.
    if (!found) return;
    // Any removal lets go of every held key, not only the departed pad's, so no direction or
    // button stays pressed.
    p.keys.releaseAll();
    logPad("pad removed");
}

// Tells the key messages posted from `first` on.
void logKeys(size_t first) {
    const MessageQueue& queue = win().queue;
    // Messages before first were already on the queue and are not told again.
    for (size_t i = first; i < queue.messages.size(); ++i) {
        const os::Message& m = queue.messages[i];
        if (m.code != os::kMsgKeyDown) continue;
        std::string line = "pad key " + std::to_string(m.wParam);
        if ((m.lParam & os::kKeyRepeatBit) != 0) line += " repeat";
        if ((m.lParam & os::kKeyShiftBit) != 0) line += " shift";
        logPad(line);
    }
}

void translate(const SDL_Event& e, uint32_t now) {
    PadKeys& keys = pads().keys;
    MessageQueue& queue = win().queue;
    switch (e.type) {
        case SDL_JOYDEVICEADDED: added(e.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: removed(e.jdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // PadKeys does the mapping and the repeat timing. `now` is the tick count when the
            // event is translated, not the event's own timestamp.
            keys.controllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, now, queue);
            break;
        case SDL_CONTROLLERAXISMOTION: keys.controllerAxis(e.caxis.axis, e.caxis.value, now, queue); break;
        // A game controller's own joystick events repeat what its controller events say.
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (isPlainJoystick(e.jbutton.which))
                keys.joystickButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN, now, queue);
            break;
        case SDL_JOYHATMOTION:
            // Only the first hat of a plain joystick is read.
            if (isPlainJoystick(e.jhat.which) && e.jhat.hat == 0) keys.joystickHat(e.jhat.value, now, queue);
            break;
        case SDL_JOYAXISMOTION:
            if (isPlainJoystick(e.jaxis.which)) keys.joystickAxis(e.jaxis.axis, e.jaxis.value, now, queue);
            break;
        default: break;
    }
}

// SDL numbers the joystick and game controller events from 0x600 up to the touch events.
bool isPadEvent(uint32_t type) { return type >= SDL_JOYAXISMOTION && type < SDL_FINGERDOWN; }

}  // namespace

// SDL starts its joystick support along with this. The result is not checked, so without it no pad
// event ever arrives.
void openGamepads() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

bool translatePadEvent(const SDL_Event& e) {
    if (!isPadEvent(e.type)) return false;
    const size_t first = win().queue.messages.size();
    translate(e, SDL_GetTicks());
    logKeys(first);
    // True for every event in the pad range, even one that translate ignores, so the caller does
    // nothing more with it.
    return true;
}

void repeatPadKeys() {
    const size_t first = win().queue.messages.size();
    // As in translatePadEvent, the length is taken first so that only the repeats are logged.
    pads().keys.repeat(SDL_GetTicks(), win().queue);
    logKeys(first);
}

void releasePadKeys() { pads().keys.releaseAll(); }

}  // namespace sdl
