// Finding and sorting pieces, two moves the player asks for and can undo:
//  - edges: the groups that hold a piece of the picture's border (for the fancy style, a piece whose
//    place touches it) are laid out along the screen's edges, side by side and on top; the other groups
//    go to the middle, beneath them;
//  - spread: every group with a piece more than half covered by others moves, whole, to the place on
//    the screen where it covers the least of the other pieces, and is raised to the top.
// Groups move whole, by whole pixels, and end on the screen and clear of the menu's tab wherever they
// fit; a group larger than the free space ends where it overlaps the least.
#pragma once

#include <cstdint>

struct Piece;
struct PuzzleBoard;

// True when the piece's place in the picture touches the picture's border.
bool isEdgePiece(const PuzzleBoard& board, const Piece& piece);
// Both false when there was nothing to do (no puzzle, a group held, or every group already placed).
bool layOutEdges(PuzzleBoard& board);
bool spreadCovered(PuzzleBoard& board);
// The "keep pieces in sight" assist, after a drop: every loose piece that the dropped group (on top)
// covers moves to the nearest place where nothing covers it, or where the least does. False when none
// was covered.
bool uncoverLoosePieces(PuzzleBoard& board, const Piece& dropped);
