// The bar of touch-sized buttons beside the board: each button sends the key message the game's own
// control for it sends, so that the game never learns of the bar. One table for every edition that
// draws the bar (the browser's page reads it from the game at start-up).
#pragma once

#include <cstdint>

namespace bar {

enum class BarAction : uint8_t {
    Key,         // posts `key` with `modifiers` as a key press
    FullScreen,  // the window or page switches between full screen and not (Alt+Enter on a keyboard)
};

struct BarButton {
    const char* id;     // a short name for pages and tests
    const char* label;  // what the button says to the player (its tooltip and accessible name)
    // The icon: an SVG path in a 24 x 24 box, drawn with a 2-unit stroke.
    const char* icon;
    BarAction action;
    uint32_t key;        // a virtual-key code or an action of os.h (kKeyTurn)
    uint32_t modifiers;  // os::kKeyControlBit, os::kKeyShiftBit
};

// The buttons in the order they are shown.
const BarButton* barButtons(uint32_t& count);

}  // namespace bar
