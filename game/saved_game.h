// The saved puzzle rebuilt as far as that needs no picture, before the board is touched.
#pragma once

struct FigureMasks;
struct SavedPuzzle;

// Masks and sizes for every piece; for the fancy style the records themselves. False when the records
// do not fit together into a puzzle.
bool rebuildPieces(SavedPuzzle& saved, const FigureMasks* figures);
