// The texts the help screen can show: the handheld's own, which speaks of the stylus and the device's
// buttons, and one for a desktop with a mouse and a keyboard. Each is a table of lines that fit the
// screen's width in the menu font; the caller picks one.
#pragma once

#include <cstdint>

struct HelpText {
    const char* const* lines = nullptr;
    uint32_t count = 0;
};

// 40 lines, the layout the handheld's help was made for.
HelpText handheldHelpText();
HelpText desktopHelpText();
