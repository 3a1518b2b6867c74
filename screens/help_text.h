// The texts the help screen can show: the handheld's own, which speaks of the stylus and the device's
// buttons, and one for the device in hand, which speaks of what it offers (a mouse and a keyboard, or
// fingers; a window that can be hidden; a folder of the player's). Each is a table of lines that fit the
// screen's width in the menu font; the caller picks one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os.h"

struct HelpText {
    const char* const* lines = nullptr;
    uint32_t count = 0;
    std::shared_ptr<const std::vector<const char*>> owner;  // keeps a composed text's table alive
};

// 40 lines, the layout the handheld's help was made for.
HelpText handheldHelpText();
HelpText deviceHelpText(const os::DeviceTraits& device);
// The desktop's: a mouse, a keyboard, a window and a data folder.
HelpText desktopHelpText();
