// The names the options screen shows for a virtual-key code. The handheld names its direction pad and
// the pad's central key; a desktop keyboard's keys have names of their own for the same codes. The
// caller picks the table; neither knows where the game runs.
#pragma once

#include <cstdint>
#include <string>

using KeyNaming = std::string (*)(uint32_t keyCode);

// The handheld's names: the direction pad and its central key by name, any other key as "Key Code N".
std::string handheldKeyName(uint32_t keyCode);
// The desktop keyboard's names for the codes its keys send: "Return" for 134, the arrows, letters,
// digits, keypad digits, F1 to F12, Space, Escape, Tab and Backspace; any other code as "Key Code N".
// Every name is written in the menu font's glyphs.
std::string desktopKeyName(uint32_t keyCode);
