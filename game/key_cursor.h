// The keyboard's cursor on the game screen: a small hand that the arrow keys move over the board and that
// picks up and drops pieces where a stylus would. It moves one pixel a tap and faster while a key is
// held (the key's auto-repeat), never more than kMaxCursorStep pixels a frame. Tab jumps it to the loose
// pieces, the pieces of the picture's border first. It is hidden until the first key and again once the
// mouse is used; its position is a frame point, as the stylus gives one.
#pragma once

#include <cstdint>

#include "platform/os.h"

struct Display;
struct Piece;
struct PuzzleBoard;

constexpr int32_t kMaxCursorStep = 8;  // pixels a frame

struct KeyCursor {
    int32_t x = 120;  // frame point, the middle of the screen until the cursor first moves
    int32_t y = 160;
    bool visible = false;
    bool holding = false;    // the cursor picked up the group the board holds now
    int32_t tabPiece = -1;   // the piece Tab jumped to last
    uint32_t lastKey = 0;    // the arrow of the last step and how many auto-repeats it has had
    uint32_t repeats = 0;
    int32_t movedThisFrame = 0;

    // How far one key message moves the cursor: 1 for a tap, one more for each auto-repeat of the same
    // key up to kMaxCursorStep, and no more than what is left of this frame's kMaxCursorStep.
    int32_t stepFor(uint32_t key, bool repeat);
    // Moves by an arrow (os::kKeyLeft .. os::kKeyDown, as seen on the landscape screen) and `step`
    // pixels, kept on the frame. True when the point changed.
    bool move(uint32_t arrow, int32_t step);
    void newFrame() { movedThisFrame = 0; }
    // Jumps to the next loose piece after the last one jumped to (or the one before it, backwards): the
    // border's pieces by number, then the others by number. False when no piece is loose.
    bool jumpToLoosePiece(const PuzzleBoard& board, bool backwards);

    // The hand, its finger on the cursor's point; filled yellow while it holds a group.
    void draw(Display& display) const;
    // The landscape rectangle the hand covers.
    os::FrameRect landscapeBox() const;
};

// Whether the piece is loose: a group of its own.
bool isLoosePiece(const Piece& piece);
// A frame point of the piece where a stylus would pick it: the visible pixel nearest the middle of its
// box that no group drawn above it covers and that lies on the screen (or, when every one is covered, the
// nearest visible one). False when the piece shows no pixel on the screen.
bool pickPoint(const PuzzleBoard& board, const Piece& piece, int32_t& x, int32_t& y);
