// The saved game's file, "puzzle_game": the unfinished puzzle as the board writes it when the player
// leaves, and as it is read back and checked before the board rebuilds its pieces from it. The file
// names the picture and holds every piece's state but no pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pieces/cut_pattern.h"
#include "pieces/piece.h"
#include "pieces/saved_records.h"

struct PuzzleBoard;

// The most pieces a saved puzzle may hold.
constexpr uint32_t kMostSavedPieces = 256;

// One puzzle as the file holds it.
struct SavedPuzzle {
    uint32_t pieceCount = 0;
    uint8_t flags = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::string path;
    SavedCut cut;
    std::unique_ptr<Piece[]> records;  // the fields as saved
    std::unique_ptr<Piece[]> pieces;   // left to the board's rebuild: masks and sizes
    std::vector<uint32_t> drawOrder;

    bool fancy() const;
};

// Reads the whole file and checks that it holds a consistent puzzle: every field in range, the draw
// order a permutation, every group led by a leader, the cut within the picture. False for no file, a
// file that holds no puzzle (a finished one) or any fault; the file is left as it is.
bool readSavedPuzzle(SavedPuzzle& saved);

// Replaces the file by the board's puzzle, or by a file that offers nothing when the board's puzzle
// is complete.
bool writeSavedPuzzle(const PuzzleBoard& board);
