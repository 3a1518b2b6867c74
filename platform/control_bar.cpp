/*
 * A fixed table of control bar buttons, each with a name, a label, an icon given as path commands,
 * and an action: a key press with modifier bits, or full screen. barButtons hands out the table
 * and its length.
 */
#include "platform/control_bar.h"

#include "platform/os.h"

namespace bar {

namespace {

// Entries come back in this order. Key entries carry a key code and modifier bits (undo sends
// Control plus 'Z'). Full screen needs neither, so both are 0.
const BarButton kButtons[] = {
    {"menu", "Game menu", "M4 6h16M4 12h16M4 18h16", BarAction::Key, os::kKeyEscape, 0},
    {"undo", "Undo", "M9 5L4 10l5 5M4 10h10a6 6 0 0 1 0 12h-3", BarAction::Key, 'Z', os::kKeyControlBit},
    {"hint", "Hint picture", "M3 5h18v14H3zM3 15l5-5 4 4 3-3 6 6", BarAction::Key, 'H', 0},
    {"preview", "Preview of the picture", "M3 5h18v14H3zM13 5v7h8", BarAction::Key, 'V', 0},
    // Eight small pieces round an empty middle: unlike full screen's corner brackets.
    {"edges", "Edges",
     "M3 3h4v4H3zM10 3h4v4h-4zM17 3h4v4h-4zM3 10h4v4H3zM17 10h4v4h-4zM3 17h4v4H3zM10 17h4v4h-4zM17 17h4v4h-4z",
     BarAction::Key, 'E', 0},
    {"spread", "Spread", "M12 3v18M3 12h18M8 7l4-4 4 4M8 17l4 4 4-4M7 8l-4 4 4 4M17 8l4 4-4 4", BarAction::Key,
     'S', 0},
    {"progress", "Progress", "M4 20V14M10 20V9M16 20V4M2 20h20", BarAction::Key, 'P', 0},
    {"turn", "Turn the held piece", "M20 12a8 8 0 1 1-3-6.2M20 3v5h-5", BarAction::Key, os::kKeyTurn, 0},
    {"full-screen", "Full screen", "M3 9V3h6M21 9V3h-6M3 15v6h6M21 15v6h-6", BarAction::FullScreen, 0, 0},
};

}  // namespace

const BarButton* barButtons(uint32_t& count) {
    // The count comes from the array itself, so adding or removing a button needs no other change.
    // The table is static, so the returned pointer stays valid.
    count = sizeof kButtons / sizeof kButtons[0];
    return kButtons;
}

}  // namespace bar
