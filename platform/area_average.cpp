#include "platform/area_average.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void AreaTaps::build(uint32_t from, uint32_t to) {
    average.from = from;
    average.reciprocal = from < (1u << 16) ? ((uint64_t{1} << 40) + from - 1) / from : 0;
    first.assign(to, 0);
    counts.assign(to, 0);
    most = 1;
    for (uint32_t i = 0; i < to; ++i) {
        const uint64_t lo = static_cast<uint64_t>(i) * from, hi = lo + from;
        const uint64_t end = std::min<uint64_t>((hi + to - 1) / to, from);
        first[i] = static_cast<uint32_t>(lo / to);
        counts[i] = static_cast<uint32_t>(end - first[i]);
        most = std::max(most, counts[i]);
    }
    weights.assign(static_cast<size_t>(to) * most, 0);
    for (uint32_t i = 0; i < to; ++i) {
        const uint64_t lo = static_cast<uint64_t>(i) * from, hi = lo + from;
        for (uint32_t t = 0; t < counts[i]; ++t) {
            const uint64_t k = first[i] + t;
            const uint64_t a = k * to > lo ? k * to : lo;
            const uint64_t b = (k + 1) * to < hi ? (k + 1) * to : hi;
            weights[static_cast<size_t>(i) * most + t] = static_cast<uint32_t>(b - a);
        }
    }
}

namespace {

// The tables are read through local pointers: the stores of 8-bit samples could alias anything else.
// Taps is the fixed number of weights per output sample, or 0 for the table's own `most`.
template <class Sum, uint32_t Taps>
void sumAcross(const uint8_t* in, const AreaTaps& across, Sum* sums, uint32_t width) {
    const uint32_t* first = across.first.data();
    const uint32_t* weight = across.weights.data();
    const uint32_t taps = Taps != 0 ? Taps : across.most;
    for (uint32_t i = 0; i < width; ++i, sums += 3, weight += taps) {
        Sum c0 = 0, c1 = 0, c2 = 0;
        const uint8_t* source = in + static_cast<size_t>(first[i]) * 3;
#pragma GCC unroll 4
        for (uint32_t t = 0; t < taps; ++t, source += 3) {
            const Sum w = weight[t];
            c0 += w * source[0];
            c1 += w * source[1];
            c2 += w * source[2];
        }
        sums[0] = c0;
        sums[1] = c1;
        sums[2] = c2;
    }
}

template <class Sum>
void sumAcross(const uint8_t* in, const AreaTaps& across, Sum* sums, uint32_t width) {
    switch (across.most) {
        case 1: sumAcross<Sum, 1>(in, across, sums, width); break;
        case 2: sumAcross<Sum, 2>(in, across, sums, width); break;
        case 3: sumAcross<Sum, 3>(in, across, sums, width); break;
        case 4: sumAcross<Sum, 4>(in, across, sums, width); break;
        default: sumAcross<Sum, 0>(in, across, sums, width); break;
    }
}

// sums[x] += weight * in[x] over a row.
template <class Sum>
void addWeighted(Sum* sums, const uint8_t* in, size_t count, Sum weight) {
    for (size_t x = 0; x < count; ++x) sums[x] += weight * in[x];
}

#if defined(__SSE2__)
// Weights stay below 2^16 wherever 32-bit sums are used, so each product is put together from the low
// and high halves of a 16-bit multiplication.
template <>
void addWeighted<uint32_t>(uint32_t* sums, const uint8_t* in, size_t count, uint32_t weight) {
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(weight));
    const __m128i zero = _mm_setzero_si128();
    size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
        const __m128i lo = _mm_mullo_epi16(v, w), hi = _mm_mulhi_epu16(v, w);
        __m128i* s = reinterpret_cast<__m128i*>(sums + x);
        _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s), _mm_unpacklo_epi16(lo, hi)));
        _mm_storeu_si128(s + 1, _mm_add_epi32(_mm_loadu_si128(s + 1), _mm_unpackhi_epi16(lo, hi)));
    }
    for (; x < count; ++x) sums[x] += weight * in[x];
}
#endif

// Output row y of the bitmap from its narrowed source rows, which the ring still holds.
template <class Sum>
void averageDown(const AreaAverage& a, uint32_t y, std::vector<Sum>& sums, uint8_t* out) {
    const size_t rowBytes = static_cast<size_t>(a.out->width) * 3;
    std::fill(sums.begin(), sums.end(), Sum{0});
    const uint32_t* weight = a.down.weights.data() + static_cast<size_t>(y) * a.down.most;
    for (uint32_t t = 0, k = a.down.first[y]; t < a.down.count(y); ++t, ++k) {
        const uint8_t* in = a.narrowed.data() + (k % a.ringRows) * rowBytes;
        addWeighted(sums.data(), in, rowBytes, static_cast<Sum>(weight[t]));
    }
    roundAverages(sums.data(), rowBytes, a.down.average, out);
}

template <class Sum>
void averageAcross(const AreaAverage& a, std::vector<Sum>& sums, uint8_t* out) {
    sumAcross(a.line.data(), a.across, sums.data(), a.out->width);
    roundAverages(sums.data(), static_cast<size_t>(a.out->width) * 3, a.across.average, out);
}

uint8_t* bitmapRow(DecodedBitmap& bitmap, uint32_t y) {
    return bitmap.bits.get() + static_cast<size_t>(bitmap.height - 1 - y) * bitmap.rowBytes();
}

}  // namespace

// Where the reciprocal exists, (sum + from / 2) < 2^24 is exact as a float and the quotient, below 256,
// lies at least 1 / from > 2^-16 under the next integer unless it is one; a correctly rounded float
// division is off by at most 2^-17 there, so truncating it gives the same integer.
void roundAverages(const uint32_t* sums, size_t count, const RoundedAverage& average, uint8_t* out) {
    size_t x = 0;
#if defined(__SSE2__)
    const __m128 from = _mm_set1_ps(static_cast<float>(average.from));
    const __m128i half = _mm_set1_epi32(static_cast<int32_t>(average.from / 2));
    for (; x + 16 <= count; x += 16) {
        __m128i q[4];
        for (int j = 0; j < 4; ++j) {
            const __m128i n = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x + 4 * j)), half);
            q[j] = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), from));
        }
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), packed);
    }
#endif
    for (; x < count; ++x) out[x] = average(sums[x]);
}

void roundAverages(const uint64_t* sums, size_t count, const RoundedAverage& average, uint8_t* out) {
    for (size_t x = 0; x < count; ++x) out[x] = average(sums[x]);
}

void AreaAverage::start(uint32_t width, uint32_t height, DecodedBitmap& bitmap) {
    out = &bitmap;
    fromWidth = width;
    fromHeight = height;
    nextIn = 0;
    nextOut = 0;
    if (copies()) return;
    across.build(fromWidth, out->width);
    down.build(fromHeight, out->height);
    ringRows = down.most;
    const size_t rowBytes = static_cast<size_t>(out->width) * 3;
    // The zero weights past an output sample's own count may reach past the row's end.
    line.assign((static_cast<size_t>(fromWidth) + across.most) * 3, 0);
    narrowed.resize(rowBytes * ringRows);
    if (across.smallSums() || down.smallSums()) sums32.resize(rowBytes);
    if (!across.smallSums() || !down.smallSums()) sums64.resize(rowBytes);
}

uint8_t* AreaAverage::row() { return copies() ? bitmapRow(*out, nextIn) : line.data(); }

void AreaAverage::finishRow() {
    const uint32_t k = nextIn++;
    if (copies()) return;
    uint8_t* ringRow = narrowed.data() + static_cast<size_t>(k % ringRows) * out->width * 3;
    if (across.smallSums()) averageAcross(*this, sums32, ringRow);
    else averageAcross(*this, sums64, ringRow);
    // An output row is complete once its last source row is in.
    while (nextOut < out->height && down.first[nextOut] + down.count(nextOut) - 1 <= k) {
        uint8_t* target = bitmapRow(*out, nextOut);
        if (down.smallSums()) averageDown(*this, nextOut, sums32, target);
        else averageDown(*this, nextOut, sums64, target);
        ++nextOut;
    }
}
