#include "pieces/cut_pattern.h"

#include <algorithm>
#include <new>

#include "platform/os.h"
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

CutPattern::CutPattern() { seedRandom(os::tickCount()); }

void CutPattern::release() {
    delete[] points;
    points = nullptr;
    pointCount = 0;
}

bool CutPattern::allocate(uint32_t gridColumns, uint32_t gridRows, int32_t perPiece) {
    release();
    pointsPerPiece = perPiece;
    if (gridColumns == 0 || gridRows == 0) return false;
    const uint64_t count = static_cast<uint64_t>(gridColumns) * gridRows * static_cast<uint32_t>(perPiece);
    if (count > UINT32_MAX) return false;
    points = new (std::nothrow) OutlinePoint[count];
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
    OutlinePoint* o = points;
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
            OutlinePoint* o = points + static_cast<size_t>(k) * kCurvedPointsPerPiece;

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

void CutPattern::cutCurl(uint32_t gridColumns, uint32_t gridRows) {
    columns = gridColumns - 1;
    rows = gridRows - 1;
    cursor = 0;
    if (!allocate(gridColumns, gridRows, kCurvedPointsPerPiece)) return;
    const int32_t d = static_cast<int32_t>(width / gridColumns);
    const int32_t e = static_cast<int32_t>(height / gridRows);
    const int32_t d3 = d / 3, e3 = e / 3;
    const uint32_t firstValue = nextRandom();
    const uint32_t secondValue = nextRandom();
    const uint32_t lastC = gridColumns - 1, lastR = gridRows - 1;
    const int32_t stride = static_cast<int32_t>(gridColumns) * kCurvedPointsPerPiece;
    // One amplitude draw: P across the edge, Q along it, each raised when it comes out small.
    const auto drawAmplitude = [&](int32_t& p, int32_t& q) {
        p = static_cast<int32_t>(randomMod(static_cast<uint32_t>(d3)));
        q = static_cast<int32_t>(randomMod(static_cast<uint32_t>(e3)));
        if (p < d3 / 3) p = d / 4;
        if (q < e3 / 3) q = e / 5;
    };
    int32_t k = 0;

    for (uint32_t r = 0; r < gridRows; ++r) {
        const int32_t sy = horizontalKnobSide(r, secondValue);
        for (uint32_t c = 0; c < gridColumns; ++c) {
            const uint32_t n = r * gridColumns + c;
            const int32_t sx = verticalKnobSide(n, firstValue);
            const int32_t L = static_cast<int32_t>(c) * d, R = L + d;
            const int32_t T = static_cast<int32_t>(r) * e, B = T + e;
            const OutlinePoint* o = points + cursor;
            const OutlinePoint* left = c > 0 ? o - kCurvedPointsPerPiece : nullptr;

            if (r == 0) k = static_cast<int32_t>(randomMod(static_cast<uint32_t>(d3))) / 2;
            int32_t p1, q1, p2, q2;
            drawAmplitude(p1, q1);

            if (r == 0) {
                const int32_t x0 = c == 0 ? 0 : left[8].x;
                put(x0, 0);
                put(x0, 0);
                for (int j = 0; j < 3; ++j) put(L + d3, 0);
                for (int j = 0; j < 3; ++j) put(L + (2 * d) / 3, 0);
                const int32_t corner = c < lastC ? R + k : R;
                put(corner, 0);
                put(corner, 0);
            } else {
                const OutlinePoint* above = o - stride;
                for (int j = 0; j <= 9; ++j) put(above[27 - j].x, above[27 - j].y);
            }

            const int32_t E = r == lastR ? B : B + sy * e3;
            if (c == lastC) {
                put(o[9].x, o[9].y);
                put(o[9].x, o[9].y + 2);
                put(o[9].x, o[9].y + 4);
                put(R, T + e3);
                for (int j = 0; j < 3; ++j) put(R, T + (2 * e) / 3);
                put(R, E);
                put(R, E);
            } else {
                put(R, T);
                put(R, T + e3);
                put(R, T + e3);
                put(R + sx * p1, T + e3 - q1);
                put(R + sx * p1, T + (2 * e) / 3 + q1);
                put(R, T + (2 * e) / 3);
                put(R - sx * k, T + (2 * e) / 3 + k);
                put(R + k, B);
                put(R + k, B);
            }

            drawAmplitude(p2, q2);
            if (r == lastR) {
                put(o[18].x, o[18].y);
                for (int j = 0; j < 3; ++j) put(R - d3, B);
                for (int j = 0; j < 3; ++j) put(R - (2 * d) / 3, B);
                put(L, B);
            } else {
                if (c == lastC) {
                    put(R - d / 4, B + sy * e3);
                    put(R - d3 + d / 4, B);
                } else {
                    put(R, B);
                    put(R - d3, B);
                }
                put(R - d3, B);
                put(R - d3, B + sy * q2);
                put(R - (2 * d) / 3, B + sy * q2);
                put(R - (2 * d) / 3, B);
                if (c > 0) {
                    put(R - (2 * d) / 3 + p2 / 3, B - sy * (q2 / 3));
                    put(left[18].x, left[18].y);
                } else {
                    put(R - (2 * d) / 3 - p2, B);
                    put(R - (2 * d) / 3, B);
                }
            }

            if (c > 0) {
                for (int j = 0; j <= 9; ++j) put(left[18 - j].x, left[18 - j].y);
            } else {
                const int32_t yb = r == lastR ? B : B + sy * (q2 / 3);
                put(0, yb);
                put(0, yb);
                for (int j = 0; j < 3; ++j) put(0, B - e3);
                for (int j = 0; j < 3; ++j) put(0, T + e3);
                put(0, o[0].y);
                put(0, o[0].y);
            }
        }
    }
}
