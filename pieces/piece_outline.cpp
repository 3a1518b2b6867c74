// Building a piece from its outline: the box measured over every outline point (control points
// included), the outline drawn into the mask as straight runs and sampled cubic curves, and the interior
// filled by scanning from each pixel.
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pieces/piece.h"
#include "pieces/piece_outline.h"

namespace {

constexpr uint8_t kSolid = 255;
constexpr int kCurveSamples = 201;

// Segment s of an outline, in box coordinates.
struct Segment {
    int32_t x[4];
    int32_t y[4];
};

int32_t min4(const int32_t (&v)[4]) {
    int32_t m = v[0];
    for (int i = 1; i < 4; ++i) m = v[i] < m ? v[i] : m;
    return m;
}

int32_t max4(const int32_t (&v)[4]) {
    int32_t m = v[0];
    for (int i = 1; i < 4; ++i) m = v[i] > m ? v[i] : m;
    return m;
}

// The sample parameters are the same for every curve: t starts at 0 and grows by 0.005 per sample, in
// 32-bit floats, and u, t squared and t cubed follow from it. The table is padded to whole groups of four.
struct CurveSamples {
    static constexpr int kPadded = (kCurveSamples + 3) & ~3;
    alignas(16) float t[kPadded];
    alignas(16) float u[kPadded];
    alignas(16) float t2[kPadded];
    alignas(16) float t3[kPadded];

    CurveSamples() {
        float v = 0.0f;
        for (int i = 0; i < kPadded; ++i) {
            t[i] = v;
            u[i] = 1.0f - v;
            t2[i] = v * v;
            t3[i] = t2[i] * v;
            v = v + 0.005f;
        }
    }
};

const CurveSamples& curveSamples() {
    static const CurveSamples samples;
    return samples;
}

// One coordinate of the cubic curve at four samples, rounded to 32-bit floats after every step in
// exactly this order: the stored masks depend on it. Vector and scalar float steps round alike.
struct Coordinates {
    alignas(16) int32_t at[4];
};

#if defined(__SSE2__)
inline void bezier4(const int32_t (&v)[4], const CurveSamples& k, int i, Coordinates& out) {
    const __m128 tt = _mm_load_ps(k.t + i), u = _mm_load_ps(k.u + i);
    const __m128 t2 = _mm_load_ps(k.t2 + i), t3 = _mm_load_ps(k.t3 + i);
    const __m128 three = _mm_set1_ps(3.0f);
    const __m128 a = _mm_mul_ps(_mm_set1_ps(static_cast<float>(v[0])), u);
    const __m128 b = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(static_cast<float>(v[1])), tt), three);
    const __m128 c = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(static_cast<float>(v[2])), t2), three);
    const __m128 d = _mm_mul_ps(_mm_set1_ps(static_cast<float>(v[3])), t3);
    const __m128 r = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(a, b), u), c), u), d);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.at), _mm_cvttps_epi32(r));
}
#else
inline void bezier4(const int32_t (&v)[4], const CurveSamples& k, int i, Coordinates& out) {
    for (int n = 0; n < 4; ++n) {
        const float a = static_cast<float>(v[0]) * k.u[i + n];
        const float b = (static_cast<float>(v[1]) * k.t[i + n]) * 3.0f;
        const float c = (static_cast<float>(v[2]) * k.t2[i + n]) * 3.0f;
        const float d = static_cast<float>(v[3]) * k.t3[i + n];
        out.at[n] = static_cast<int32_t>(((a + b) * k.u[i + n] + c) * k.u[i + n] + d);
    }
}
#endif

void drawSegment(uint8_t* mask, int32_t w, int32_t h, const Segment& s) {
    const int32_t(&x)[4] = s.x;
    const int32_t(&y)[4] = s.y;
    if (x[0] == x[1] && x[2] == x[3] && y[0] == y[1] && y[1] == y[2] && y[2] == y[3]) {
        const int32_t row = y[0] < h - 1 ? y[0] : h - 1;
        const int32_t from = x[0] < x[2] ? x[0] : x[2];
        const int32_t to = x[0] < x[2] ? x[2] : x[0];
        for (int32_t col = from; col < to; ++col) mask[row * w + col] = kSolid;
        return;
    }
    if (x[0] == x[1] && x[1] == x[2] && x[2] == x[3]) {
        const int32_t col = x[0] < w - 1 ? x[0] : w - 1;
        const int32_t from = min4(y);
        const int32_t top = max4(y);
        const int32_t to = top < h - 1 ? top : h - 1;
        for (int32_t row = from; row <= to; ++row) mask[row * w + col] = kSolid;
        return;
    }
    const CurveSamples& k = curveSamples();
    for (int i = 0; i < kCurveSamples; i += 4) {
        Coordinates cx, cy;
        bezier4(x, k, i, cx);
        bezier4(y, k, i, cy);
        const int n = kCurveSamples - i < 4 ? kCurveSamples - i : 4;
        for (int m = 0; m < n; ++m) {
            // A sample truncated past the last column or row is drawn on it; t ends a hair above 1,
            // which can take a sample a hair below 0.
            int32_t col = cx.at[m] >= w ? w - 1 : cx.at[m];
            int32_t row = cy.at[m] >= h ? h - 1 : cy.at[m];
            if (col < 0) col = 0;
            if (row < 0) row = 0;
            mask[row * w + col] = kSolid;
        }
    }
}

// A 0 byte inside the box becomes solid when a solid byte lies to its right, left, above and below it,
// and the row halfway between the nearest solid bytes above and below has non-zero bytes on both sides
// of its column. Bytes filled here count as solid for every later test. The outermost rows and columns
// are never filled.
//
// The scans are answered from bookkeeping instead of walking the mask, with the same result:
// - Every byte is 0 or solid, and a byte is filled only between solid bytes of its own row, so the
//   first and last solid column of every row never change. The left and right tests, and both halves of
//   the middle-row test, compare the column with those two.
// - Rows below the current one are not filled yet: the nearest solid byte below is the outline's.
// - The nearest solid byte above is kept per column as the rows are finished, fills included.
void fillInterior(uint8_t* mask, int32_t w, int32_t h) {
    if (w < 3 || h < 3) return;
    std::vector<int32_t> first(static_cast<size_t>(h)), last(static_cast<size_t>(h));
    for (int32_t yy = 0; yy < h; ++yy) {
        const uint8_t* row = mask + static_cast<size_t>(yy) * w;
        int32_t a = 0;
        while (a < w && row[a] == 0) ++a;
        int32_t b = w - 1;
        while (b >= a && row[b] == 0) --b;
        first[yy] = a;  // w for a row without a solid byte
        last[yy] = b;   // below a for such a row
    }
    constexpr int32_t kNone = -1;
    std::vector<int32_t> above(static_cast<size_t>(w)), below(static_cast<size_t>(w), 0);
    for (int32_t c = 0; c < w; ++c) above[c] = mask[c] != 0 ? 0 : kNone;
    for (int32_t yy = 1; yy < h - 1; ++yy) {
        uint8_t* row = mask + static_cast<size_t>(yy) * w;
        const int32_t from = first[yy] + 1 > 1 ? first[yy] + 1 : 1;
        const int32_t to = last[yy] - 1 < w - 2 ? last[yy] - 1 : w - 2;
        for (int32_t xx = from; xx <= to; ++xx) {
            if (row[xx] != 0 || above[xx] == kNone) continue;
            if (below[xx] <= yy) {
                int32_t d = yy + 1;
                while (d < h - 1 && mask[static_cast<size_t>(d) * w + xx] == 0) ++d;
                below[xx] = mask[static_cast<size_t>(d) * w + xx] != 0 ? d : h;
            }
            if (below[xx] == h) continue;
            const int32_t middle = (above[xx] + below[xx]) / 2;
            if (first[middle] > xx - 1 || last[middle] < xx + 1) continue;
            row[xx] = kSolid;
        }
        for (int32_t c = 0; c < w; ++c) {
            if (row[c] != 0) above[c] = yy;
        }
    }
}

}  // namespace

void Piece::buildFromPoints(uint32_t n, const OutlinePoint* points) {
    float minX = 10000.0f, minY = 10000.0f;
    float maxX = -10000.0f, maxY = -10000.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const float px = static_cast<float>(points[i].x);
        const float py = static_cast<float>(points[i].y);
        if (px > maxX) maxX = px;
        if (px < minX) minX = px;
        if (py > maxY) maxY = py;
        if (py < minY) minY = py;
    }
    if (n == 0) minX = minY = maxX = maxY = 0.0f;
    x = minX;
    y = minY;
    // Outline points are 16-bit, so the box is at most 65535 wide and high.
    const int32_t w = static_cast<int32_t>(maxX - minX);
    const int32_t h = static_cast<int32_t>(maxY - minY);
    baseWidth = static_cast<int16_t>(w);
    baseHeight = static_cast<int16_t>(h);
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    centreX = (minX + maxX) * 0.5f;
    centreY = (minY + maxY) * 0.5f;

    imageChanged();
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    mask.reset(new (std::nothrow) uint8_t[size]);
    if (mask == nullptr) return;
    if (n == kRectPointsPerPiece) {
        std::memset(mask.get(), kSolid, size);
        return;
    }
    std::memset(mask.get(), 0, size);
    // An outline that collapsed to a line or a point has no bytes to draw into.
    if (w == 0 || h == 0) return;
    for (uint32_t s = 0; 3 * s + 3 < n; ++s) {
        Segment segment;
        for (int i = 0; i < 4; ++i) {
            const OutlinePoint& p = points[3 * s + i];
            segment.x[i] = static_cast<int32_t>(static_cast<float>(p.x) - minX);
            segment.y[i] = static_cast<int32_t>(static_cast<float>(p.y) - minY);
        }
        drawSegment(mask.get(), w, h, segment);
    }
    fillInterior(mask.get(), w, h);
}
