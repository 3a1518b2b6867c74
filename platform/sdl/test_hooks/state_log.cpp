/*
 * os::noteScreenState only records the number; logShownScreen, called once a frame is out, writes
 * it only when it differs from the last one written, so each change of screen is logged once.
 */
#include "platform/sdl/test_hooks/state_log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/os.h"

namespace {

struct ShownScreen {
    bool logging = std::getenv("TAVORINEX_STATE_LOG") != nullptr;
    int32_t noted = -1;   // as the main loop last told
    int32_t logged = -1;  // as last written
};

ShownScreen& shownScreen() {
    static ShownScreen s;
    return s;
}

}  // namespace

namespace sdl {

void logShownScreen() {
    ShownScreen& s = shownScreen();
    // Both start at -1, so nothing is written until the main loop has noted a screen.
    if (!s.logging || s.noted == s.logged) return;
    s.logged = s.noted;
    std::fprintf(stderr, "state %d\n", static_cast<int>(s.logged));
}

void logStateLine(const char* line) {
    if (shownScreen().logging) std::fprintf(stderr, "%s\n", line);
}

}  // namespace sdl

namespace os {

void noteScreenState(int32_t state) { shownScreen().noted = state; }

}  // namespace os
