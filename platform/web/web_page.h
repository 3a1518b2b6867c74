// What the browser backend's files share: the calls into the page's script (platform/web/page/web_pre.js,
// reached as Module.tv) and the wait that hands control back to the browser.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os.h"

namespace web {

// Gives the browser its turn for `milliseconds` (Asyncify unwinds the game's stack and rewinds it
// afterwards). The page may end the wait early when the game must act at once (the page is hidden).
void pause(uint32_t milliseconds);
// Milliseconds since the page started.
uint32_t now();
// Appends one line to the page's log, which tests read (as the headless backend logs).
void logLine(const std::string& line);
// The next key message of the page's gamepads (platform/web/web_gamepads.cpp); false when there is none.
bool takePadMessage(os::Message& message);
// Copies a string the page handed over (a pointer made with malloc) and frees it; empty for null.
std::string takeString(char* text);

}  // namespace web
