#include "pieces/cut_pattern.h"

#include <algorithm>
#include <new>

#include "platform/random.h"

namespace {

OutlinePoint point(int32_t x, int32_t y) {
    return OutlinePoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// The knobs alternate sides from piece to piece in numbering order (vertical knobs) and from row to
// row (horizontal knobs); the two values drawn first decide where the alternation starts.
int32_t verticalKnobSide(uint32_t piece, uint32_t firstValue) {
    return ((piece + firstValue) & 1) != 0 ? -1 : 1;
}

int32_t horizontalKnobSide(uint32_t row, uint32_t secondValue) {
    return ((row + secondValue) & 1) != 0 ? 1 : -1;
}

}  // namespace

const uint8_t kDifficultyTable[kDifficultyCount][2] = {
    {3, 3},   {3, 4},   {4, 4},   {5, 4},   {5, 5},   {5, 6},   {6, 6},   {7, 6},   {7, 7},
    {7, 8},   {8, 8},   {8, 9},   {9, 9},   {9, 10},  {10, 10}, {11, 10}, {11, 11}, {12, 11},
    {12, 12}, {13, 12}, {13, 13}, {13, 14}, {14, 14}, {15, 14}, {15, 15}, {16, 16},
};

bool CutPattern::allocate(uint32_t gridColumns, uint32_t gridRows, int32_t perPiece) {
    points.reset();
    pointCount = 0;
    pointsPerPiece = perPiece;
    if (gridColumns == 0 || gridRows == 0) return false;
    const uint64_t count = static_cast<uint64_t>(gridColumns) * gridRows * static_cast<uint32_t>(perPiece);
    if (count > UINT32_MAX) return false;
    points.reset(new (std::nothrow) OutlinePoint[count]);
    if (points == nullptr) return false;
    pointCount = static_cast<uint32_t>(count);
    return true;
}

void CutPattern::put(int32_t x, int32_t y) { points[cursor++] = point(x, y); }

void CutPattern::cutRect(uint32_t gridColumns, uint32_t gridRows) {
    columns = gridColumns;
    rows = gridRows;
    if (!allocate(gridColumns, gridRows, kRectPointsPerPiece)) return;
    const int32_t d = static_cast<int32_t>(width / gridColumns);
    const int32_t e = static_cast<int32_t>(height / gridRows);
    OutlinePoint* o = points.get();
    for (uint32_t r = 0; r < gridRows; ++r) {
        for (uint32_t c = 0; c < gridColumns; ++c) {
            const int32_t left = static_cast<int32_t>(c) * d, right = left + d;
            const int32_t top = static_cast<int32_t>(r) * e, bottom = top + e;
            *o++ = point(left, top);
            *o++ = point(right, top);
            *o++ = point(right, bottom);
            *o++ = point(left, bottom);
        }
    }
}

void CutPattern::cutClassic(uint32_t gridColumns, uint32_t gridRows) {
    columns = gridColumns - 1;
    rows = gridRows - 1;
    if (!allocate(gridColumns, gridRows, kCurvedPointsPerPiece)) return;
    const int32_t d = static_cast<int32_t>(width / gridColumns);
    const int32_t e = static_cast<int32_t>(height / gridRows);
    const int32_t m = std::min(d, e);
    const uint32_t firstValue = nextRandom();
    const uint32_t secondValue = nextRandom();
    const uint32_t lastC = gridColumns - 1, lastR = gridRows - 1;
    const int32_t stride = static_cast<int32_t>(gridColumns) * kCurvedPointsPerPiece;

    for (uint32_t r = 0; r < gridRows; ++r) {
        const int32_t sy = horizontalKnobSide(r, secondValue);
        for (uint32_t c = 0; c < gridColumns; ++c) {
            const uint32_t k = r * gridColumns + c;
            const int32_t sx = verticalKnobSide(k, firstValue);
            const int32_t L = static_cast<int32_t>(c) * d, R = L + d;
            const int32_t T = static_cast<int32_t>(r) * e, B = T + e;
            const int32_t K = c < lastC ? R + sx * (m / 4) : R;
            const int32_t G = sy * (m / 3);
            OutlinePoint* o = points.get() + static_cast<size_t>(k) * kCurvedPointsPerPiece;

            if (r == 0) {
                o[0] = o[1] = point(L, 0);
                o[2] = o[3] = o[4] = point(L + d / 3, 0);
                o[5] = o[6] = o[7] = point(L + (2 * d) / 3, 0);
                o[8] = o[9] = point(R, 0);
            } else {
                const OutlinePoint* above = o - stride;
                for (int j = 0; j <= 9; ++j) o[j] = above[27 - j];
            }
            o[10] = point(R, T);
            o[11] = o[12] = point(R, T + e / 3);
            o[13] = point(K, T + e / 3);
            o[14] = point(K, T + (2 * e) / 3);
            o[15] = o[16] = point(R, T + (2 * e) / 3);
            o[17] = o[18] = o[19] = point(R, B);
            if (r == lastR) {
                o[20] = o[21] = o[22] = point(R - d / 3, B);
                o[23] = o[24] = o[25] = point(R - (2 * d) / 3, B);
            } else {
                o[20] = o[21] = point(R - d / 3, B);
                o[22] = point(R - d / 3, B + G);
                o[23] = point(R - (2 * d) / 3, B + G);
                o[24] = o[25] = point(R - (2 * d) / 3, B);
            }
            o[26] = o[27] = point(L, B);
            if (c == 0) {
                o[28] = point(0, B);
                o[29] = o[30] = o[31] = point(0, B - e / 3);
                o[32] = o[33] = o[34] = point(0, T + e / 3);
                o[35] = o[36] = point(0, T);
            } else {
                const OutlinePoint* left = o - kCurvedPointsPerPiece;
                for (int j = 0; j <= 8; ++j) o[28 + j] = left[17 - j];
            }
        }
    }
}

// One cell of the curly cut: its box, the sizes of the grid, the knob sides and amplitudes, and the
// outlines already made above it and on its left, whose shared edges it takes over point for point.
struct CurlCell {
    int32_t d, e, d3, e3;  // cell width and height, and their thirds
    int32_t L, R, T, B;    // the cell's box
    int32_t sx, sy;        // which way the right and the bottom knob point
    int32_t k;             // the row's corner shift
    bool firstRow, lastRow, firstColumn, lastColumn;
    const OutlinePoint* own;    // this cell's outline as it is being written
    const OutlinePoint* left;   // the cell on the left, when there is one
    const OutlinePoint* above;  // the cell above, when there is one
};

// Points 0 to 9: the top edge, straight along the picture's top, otherwise the upper cell's bottom edge.
void CutPattern::putCurlTop(const CurlCell& c) {
    if (c.firstRow) {
        const int32_t x0 = c.firstColumn ? 0 : c.left[8].x;
        put(x0, 0);
        put(x0, 0);
        for (int j = 0; j < 3; ++j) put(c.L + c.d3, 0);
        for (int j = 0; j < 3; ++j) put(c.L + (2 * c.d) / 3, 0);
        const int32_t corner = c.lastColumn ? c.R : c.R + c.k;
        put(corner, 0);
        put(corner, 0);
        return;
    }
    for (int j = 0; j <= 9; ++j) put(c.above[27 - j].x, c.above[27 - j].y);
}

// Points 10 to 18: the right edge, straight along the picture's edge, otherwise with a knob of size
// (p, q) to the side sx.
void CutPattern::putCurlRight(const CurlCell& c, int32_t p, int32_t q) {
    const int32_t R = c.R, T = c.T, B = c.B, e = c.e, e3 = c.e3, k = c.k;
    const OutlinePoint* o = c.own;
    if (c.lastColumn) {
        const int32_t E = c.lastRow ? B : B + c.sy * e3;
        put(o[9].x, o[9].y);
        put(o[9].x, o[9].y + 2);
        put(o[9].x, o[9].y + 4);
        put(R, T + e3);
        for (int j = 0; j < 3; ++j) put(R, T + (2 * e) / 3);
        put(R, E);
        put(R, E);
        return;
    }
    put(R, T);
    put(R, T + e3);
    put(R, T + e3);
    put(R + c.sx * p, T + e3 - q);
    put(R + c.sx * p, T + (2 * e) / 3 + q);
    put(R, T + (2 * e) / 3);
    put(R - c.sx * k, T + (2 * e) / 3 + k);
    put(R + k, B);
    put(R + k, B);
}

// Points 19 to 27: the bottom edge, straight along the picture's bottom, otherwise with a knob of size
// (p, q) to the side sy that ends on the left cell's corner.
void CutPattern::putCurlBottom(const CurlCell& c, int32_t p, int32_t q) {
    const int32_t R = c.R, B = c.B, d = c.d, d3 = c.d3, sy = c.sy;
    if (c.lastRow) {
        put(c.own[18].x, c.own[18].y);
        for (int j = 0; j < 3; ++j) put(R - d3, B);
        for (int j = 0; j < 3; ++j) put(R - (2 * d) / 3, B);
        put(c.L, B);
        return;
    }
    if (c.lastColumn) {
        put(R - d / 4, B + sy * c.e3);
        put(R - d3 + d / 4, B);
    } else {
        put(R, B);
        put(R - d3, B);
    }
    put(R - d3, B);
    put(R - d3, B + sy * q);
    put(R - (2 * d) / 3, B + sy * q);
    put(R - (2 * d) / 3, B);
    if (c.firstColumn) {
        put(R - (2 * d) / 3 - p, B);
        put(R - (2 * d) / 3, B);
    } else {
        put(R - (2 * d) / 3 + p / 3, B - sy * (q / 3));
        put(c.left[18].x, c.left[18].y);
    }
}

// Points 28 to 36: the left edge, straight along the picture's left side, otherwise the left cell's
// right edge; q is the bottom knob's depth, which bends the first column's corner.
void CutPattern::putCurlLeft(const CurlCell& c, int32_t q) {
    if (!c.firstColumn) {
        for (int j = 0; j <= 9; ++j) put(c.left[18 - j].x, c.left[18 - j].y);
        return;
    }
    const int32_t yb = c.lastRow ? c.B : c.B + c.sy * (q / 3);
    put(0, yb);
    put(0, yb);
    for (int j = 0; j < 3; ++j) put(0, c.B - c.e3);
    for (int j = 0; j < 3; ++j) put(0, c.T + c.e3);
    put(0, c.own[0].y);
    put(0, c.own[0].y);
}

void CutPattern::cutCurl(uint32_t gridColumns, uint32_t gridRows) {
    columns = gridColumns - 1;
    rows = gridRows - 1;
    cursor = 0;
    if (!allocate(gridColumns, gridRows, kCurvedPointsPerPiece)) return;
    CurlCell cell{};
    cell.d = static_cast<int32_t>(width / gridColumns);
    cell.e = static_cast<int32_t>(height / gridRows);
    cell.d3 = cell.d / 3;
    cell.e3 = cell.e / 3;
    const uint32_t firstValue = nextRandom();
    const uint32_t secondValue = nextRandom();
    const int32_t stride = static_cast<int32_t>(gridColumns) * kCurvedPointsPerPiece;
    // One amplitude draw: P across the edge, Q along it, each raised when it comes out small.
    const auto drawAmplitude = [&cell](int32_t& p, int32_t& q) {
        p = static_cast<int32_t>(randomMod(static_cast<uint32_t>(cell.d3)));
        q = static_cast<int32_t>(randomMod(static_cast<uint32_t>(cell.e3)));
        if (p < cell.d3 / 3) p = cell.d / 4;
        if (q < cell.e3 / 3) q = cell.e / 5;
    };

    for (uint32_t r = 0; r < gridRows; ++r) {
        cell.sy = horizontalKnobSide(r, secondValue);
        for (uint32_t c = 0; c < gridColumns; ++c) {
            cell.sx = verticalKnobSide(r * gridColumns + c, firstValue);
            cell.L = static_cast<int32_t>(c) * cell.d;
            cell.R = cell.L + cell.d;
            cell.T = static_cast<int32_t>(r) * cell.e;
            cell.B = cell.T + cell.e;
            cell.firstRow = r == 0;
            cell.lastRow = r == gridRows - 1;
            cell.firstColumn = c == 0;
            cell.lastColumn = c == gridColumns - 1;
            cell.own = points.get() + cursor;
            cell.left = c > 0 ? cell.own - kCurvedPointsPerPiece : nullptr;
            cell.above = r > 0 ? cell.own - stride : nullptr;

            // The draws come in this order: the corner shift (top row only), then one amplitude for
            // the right knob and one for the bottom knob.
            if (cell.firstRow) cell.k = static_cast<int32_t>(randomMod(static_cast<uint32_t>(cell.d3))) / 2;
            int32_t p1, q1, p2, q2;
            drawAmplitude(p1, q1);
            putCurlTop(cell);
            putCurlRight(cell, p1, q1);
            drawAmplitude(p2, q2);
            putCurlBottom(cell, p2, q2);
            putCurlLeft(cell, q2);
        }
    }
}
