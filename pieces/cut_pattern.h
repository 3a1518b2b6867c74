// Edge cut patterns: the outline of every piece of a grid over a cutting area, in three styles.
// Neighbouring pieces share their common edge point for point: each piece makes its right and bottom
// edges and takes its top and left edges, reversed, from the pieces above and on its left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ByteReader;
struct ByteWriter;
struct CurlCell;

// (columns, rows) for the main menu's difficulties 0..25.
constexpr int32_t kDifficultyCount = 26;
extern const uint8_t kDifficultyTable[kDifficultyCount][2];

// A point of an outline, in pixels of the cutting area (0, 0 at its top-left corner).
struct OutlinePoint {
    int16_t x;
    int16_t y;
};

// A 37-point outline is twelve cubic curves, three per edge: segment s runs through points 3s to 3s + 3.
// Points 0, 9, 18, 27 and 36 are the corners: top-left, top-right, bottom-right, bottom-left and
// top-left again.
constexpr int32_t kRectPointsPerPiece = 4;
constexpr int32_t kCurvedPointsPerPiece = 37;

// The cut section of a saved puzzle, read before any of it is used.
struct SavedCut {
    uint32_t columns = 0;
    uint32_t rows = 0;
    int32_t pointsPerPiece = 0;
    std::vector<OutlinePoint> points;

    // pieceCount x P points after the three fields; false unless P is 4 or 37 and every point is there.
    bool readFrom(ByteReader& in, uint32_t pieceCount);
};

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
