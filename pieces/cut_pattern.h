// Edge cut patterns: the outline of every piece of a grid over a cutting area, in three styles.
// Neighbouring pieces share their common edge point for point: each piece makes its right and bottom
// edges and takes its top and left edges, reversed, from the pieces above and on its left.
#pragma once

#include <cstdint>
#include <memory>

#include "pieces/piece_outline.h"

struct ByteReader;
struct ByteWriter;
struct CurlCell;
struct SavedCut;

// (columns, rows) for the main menu's difficulties 0..25.
constexpr int32_t kDifficultyCount = 26;
extern const uint8_t kDifficultyTable[kDifficultyCount][2];

struct CutPattern {
    int32_t cursor = 0;     // points written so far while the curly style is generated
    uint32_t columns = 4;   // grid columns; grid columns - 1 after a classic or curly cut
    uint32_t rows = 4;      // grid rows; grid rows - 1 after a classic or curly cut
    uint32_t width = 640;   // cutting area in pixels, set by the caller before a cut
    uint32_t height = 480;
    uint32_t pointCount = 0;
    int32_t pointsPerPiece = 0;
    std::unique_ptr<OutlinePoint[]> points;  // piece k's outline starts at points[k * pointsPerPiece]

    // Each cut replaces the points. Cells are width / columns by height / rows pixels from the top-left;
    // the pixels left over at the right and bottom belong to no piece.
    void cutRect(uint32_t columns, uint32_t rows);
    void cutClassic(uint32_t columns, uint32_t rows);
    void cutCurl(uint32_t columns, uint32_t rows);

    // The saved game's cut section: the two grid fields as held, P, then the whole point list.
    void writeTo(ByteWriter& out) const;
    // Replaces the points by the saved ones; false when they cannot be allocated.
    bool adopt(const SavedCut& saved);

private:
    bool allocate(uint32_t gridColumns, uint32_t gridRows, int32_t perPiece);
    void put(int32_t x, int32_t y);
    // The four edges of one curly cell, in the order they are written.
    void putCurlTop(const CurlCell& cell);
    void putCurlRight(const CurlCell& cell, int32_t p, int32_t q);
    void putCurlBottom(const CurlCell& cell, int32_t p, int32_t q);
    void putCurlLeft(const CurlCell& cell, int32_t q);
};
