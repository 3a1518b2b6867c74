// Input to the puzzle's pieces while the game menu is open or closed: taps ignored behind the open strip,
// the rotate key, and a group dropped on the tab.
#include <gtest/gtest.h>

#include "game/game_menu.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "game_menu_fixtures.h"

namespace {

using namespace fixtures;

TEST_F(GameMenuTest, TapsOnPiecesAreIgnoredWhileTheMenuIsOpen) {
    startPuzzle(true);
    menu.toggle();
    Piece& p4 = menu.board.pieces[4];
    const float x = p4.x;
    menu.onInput(os::kMsgStylusDown, insideX(p4), insideY(p4));
    EXPECT_FALSE(p4.isGrabbed);
    menu.onInput(os::kMsgStylusMove, 100, 100);
    menu.onInput(os::kMsgKeyDown, 0, 0);
    menu.onInput(os::kMsgStylusUp, 100, 100);
    EXPECT_EQ(p4.x, x);
    EXPECT_EQ(p4.rotation, 0);
    EXPECT_TRUE(menu.isOpen);
    EXPECT_EQ(countLog("sound click"), 0u);
}

TEST_F(GameMenuTest, RotateKeyTurnsOnlyWhenRotationIsOn) {
    for (const bool rotation : {false, true}) {
        SCOPED_TRACE(rotation);
        startPuzzle(false);
        menu.rotationEnabled = rotation;
        Piece& p4 = menu.board.pieces[4];
        menu.onInput(os::kMsgStylusDown, insideX(p4), insideY(p4));
        ASSERT_TRUE(p4.isGrabbed);
        menu.onInput(os::kMsgKeyDown, 0, 0);
        EXPECT_EQ(p4.rotation, rotation ? 1 : 0);
        menu.onInput(os::kMsgStylusUp, insideX(p4), insideY(p4));
        EXPECT_FALSE(p4.isGrabbed);
    }
}

// Lifting the stylus over the tab while dragging opens the menu and drops the group in one event; the
// group, dragged partly under the tab, stays where it was dropped: it can be taken beside the tab.
TEST_F(GameMenuTest, DroppingOnTheTabOpensTheMenu) {
    startPuzzle();
    Piece& p4 = menu.board.pieces[4];
    const float draggedX = p4.x + static_cast<float>(10 - static_cast<int32_t>(p4.x) - 5);
    const float draggedY = p4.y + static_cast<float>(10 - static_cast<int32_t>(p4.y) - 5);
    menu.onInput(os::kMsgStylusDown, insideX(p4), insideY(p4));
    menu.onInput(os::kMsgStylusMove, 10, 10);
    menu.onInput(os::kMsgStylusUp, 10, 10);
    EXPECT_TRUE(menu.isOpen);
    EXPECT_FALSE(p4.isGrabbed);
    EXPECT_EQ(p4.x, draggedX);
    EXPECT_EQ(p4.y, draggedY);
    // With the menu closed, a stylus up beside the tab and without a held group does nothing.
    menu.toggle();
    headless::reset({});
    menu.onInput(os::kMsgStylusUp, 200, 300);
    EXPECT_FALSE(menu.isOpen);
    EXPECT_TRUE(headless::log().empty());
}

}  // namespace
