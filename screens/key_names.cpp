/*
 * Turns a virtual-key code into the name shown on the options screen. One function covers the
 * handheld's keys and one a desktop keyboard, and both fall back on "Key Code" followed by the
 * number.
 */
#include "screens/key_names.h"

#include "platform/os.h"

namespace {

// The fallback for a code without a name: 200 gives "Key Code 200".
std::string codeName(uint32_t keyCode) { return "Key Code " + std::to_string(keyCode); }

}  // namespace

std::string handheldKeyName(uint32_t keyCode) {
    switch (keyCode) {
        case os::kKeyLeft: return "D-Pad Left";
        case os::kKeyUp: return "D-Pad Top";
        case os::kKeyRight: return "D-Pad Right";
        case os::kKeyDown: return "D-Pad Bottom";
        case os::kKeyAction: return "Central Key";
        default: return codeName(keyCode);
    }
}

std::string desktopKeyName(uint32_t keyCode) {
    // Letters and digits send their own character codes; the keypad's digits send 96 to 105.
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return std::string(1, static_cast<char>(keyCode));
    // 101 gives "Keypad 5". These range checks run before the switch, so they decide first for any
    // code in their ranges.
    if (keyCode >= 96 && keyCode <= 105) return "Keypad " + std::to_string(keyCode - 96);
    // 112 gives "F1" and 123 gives "F12".
    if (keyCode >= 112 && keyCode <= 123) return "F" + std::to_string(keyCode - 111);
    switch (keyCode) {
        case os::kKeyLeft: return "Left Arrow";
        case os::kKeyUp: return "Up Arrow";
        case os::kKeyRight: return "Right Arrow";
        case os::kKeyDown: return "Down Arrow";
        case os::kKeyAction: return "Return";
        case os::kKeySpace: return "Space";
        case os::kKeyPageUp: return "Page Up";
        case os::kKeyPageDown: return "Page Down";
        case os::kKeyEscape: return "Escape";
        case 8: return "Backspace";
        case os::kKeyTab: return "Tab";
        default: return codeName(keyCode);
    }
}
