/*
 * Each call reopens the file, reads only the bytes past those already consumed, and keeps an
 * unended tail for the next call, so a line may arrive in pieces. Each whole line becomes a
 * command that plugs in, unplugs or moves the single virtual joystick held in a function-local
 * static.
 */
#include "platform/sdl/test_hooks/test_pad.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace sdl {

namespace {

struct TestPad {
    const char* path = std::getenv("TAVORINEX_TEST_PAD");
    long readUpTo = 0;     // bytes of the file carried out
    std::string partial;   // a line not yet ended
    SDL_Joystick* joystick = nullptr;
};

TestPad& testPad() {
    static TestPad pad;
    return pad;
}

bool attach(TestPad& pad, const std::string& kind) {
    // A second attach while a pad is plugged in fails rather than adding another.
    if (pad.joystick != nullptr || (kind != "controller" && kind != "joystick")) return false;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (kind == "controller") {
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        // With n controls the mask is (1 << n) - 1, marking every slot from 0 to n-1 as present;
        // three buttons give 0b111.
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.axis_mask = (1u << desc.naxes) - 1;
        desc.name = "Tavorinex test controller";
    } else {
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.nhats = 1;
        desc.name = "Tavorinex test joystick";
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    pad.joystick = SDL_JoystickOpen(index);
    return pad.joystick != nullptr;
}

bool detach(TestPad& pad) {
    if (pad.joystick == nullptr) return false;
    // The instance id is taken before closing because detaching needs the device index, found
    // again by matching that id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return SDL_JoystickDetachVirtual(i) == 0;
    return false;
}

bool carryOut(TestPad& pad, const std::string& line) {
    std::istringstream in(line);
    std::string command, rest;
    int number = 0, value = 0;
    in >> command;
    if (command == "attach") {
        in >> rest;
        return attach(pad, rest);
    }
    if (command == "detach") return detach(pad);
    // Only attach and detach work with no pad plugged in; every other command fails.
    if (pad.joystick == nullptr) return false;
    // hat takes one value, its bit pattern; button and axis take a control number, then a value
    // that is narrowed to the control's type without clamping.
    if (command == "hat" && in >> value) return SDL_JoystickSetVirtualHat(pad.joystick, 0, static_cast<Uint8>(value)) == 0;
    if (!(in >> number >> value)) return false;
    if (command == "button") return SDL_JoystickSetVirtualButton(pad.joystick, number, static_cast<Uint8>(value)) == 0;
    if (command == "axis") return SDL_JoystickSetVirtualAxis(pad.joystick, number, static_cast<Sint16>(value)) == 0;
    return false;
}

}  // namespace

void driveTestPad() {
    TestPad& pad = testPad();
    if (pad.path == nullptr) return;
    std::FILE* file = std::fopen(pad.path, "rb");
    if (file == nullptr) return;
    std::string added;
    // If the seek fails nothing is read and the offset stays put, so the same bytes are tried on
    // the next call.
    if (std::fseek(file, pad.readUpTo, SEEK_SET) == 0) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) added.append(buffer, n);
    }
    std::fclose(file);
    pad.readUpTo += static_cast<long>(added.size());
    pad.partial += added;
    for (size_t end; (end = pad.partial.find('\n')) != std::string::npos;) {
        const std::string line = pad.partial.substr(0, end);
        pad.partial.erase(0, end + 1);
        // Blank lines are skipped without a message.
        if (!line.empty() && !carryOut(pad, line))
            std::fprintf(stderr, "tavorinex: the test pad cannot carry out \"%s\": %s\n", line.c_str(), SDL_GetError());
        // SDL looks at a virtual joystick's controls only as it updates: a press and its release on
        // consecutive lines would otherwise never be seen.
        SDL_JoystickUpdate();
    }
}

}  // namespace sdl
