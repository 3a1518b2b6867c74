// Area averaging: a picture, 3 bytes per pixel, scaled to another size while its rows arrive top-down.
// Output sample i covers the source interval [i * from, (i + 1) * from) measured in units of 1 / to;
// every source sample that overlaps it counts with the length of the overlap, so the weights of one
// output sample add up to `from`. Each row is first averaged across and rounded to 8 bits, then the
// narrowed rows are averaged down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_types.h"

// The rounded average (sum + from / 2) / from. With 32-bit sums (below 2^24, `from` below 2^16) it is
// taken as a multiplication by a reciprocal rounded up: the error stays under 2^-16 and never changes
// the quotient.
struct RoundedAverage {
    uint32_t from = 1;
    uint64_t reciprocal = 0;  // ceil(2^40 / from), or 0 when `from` is too large for it

    template <class Sum>
    uint8_t operator()(Sum sum) const {
        const uint64_t n = static_cast<uint64_t>(sum) + from / 2;
        if constexpr (sizeof(Sum) == sizeof(uint32_t)) return static_cast<uint8_t>((n * reciprocal) >> 40);
        else return static_cast<uint8_t>(n / from);
    }
};

// The overlaps of one direction. Every output sample has `most` weights, the ones past its own count
// being 0, so that the across pass runs a loop of fixed length.
struct AreaTaps {
    std::vector<uint32_t> first;    // first source sample of each output sample
    std::vector<uint32_t> counts;   // how many source samples it overlaps
    std::vector<uint32_t> weights;  // `most` per output sample
    uint32_t most = 1;
    RoundedAverage average;

    void build(uint32_t from, uint32_t to);
    uint32_t count(uint32_t i) const { return counts[i]; }
    // Sums fit 32 bits whenever the reciprocal exists: below 255 x 2^16.
    bool smallSums() const { return average.reciprocal != 0; }
};

// out[x] := the rounded average of sums[x]; 32-bit sums only where the reciprocal exists.
void roundAverages(const uint32_t* sums, size_t count, const RoundedAverage& average, uint8_t* out);
void roundAverages(const uint64_t* sums, size_t count, const RoundedAverage& average, uint8_t* out);

// Writes the bitmap's rows as the source rows come in: the bitmap's first stored row is the bottom row,
// and the channels keep the order they arrive in. Only the narrowed rows that the next output row still
// needs are held. A picture of the bitmap's own size goes straight into the bitmap.
struct AreaAverage {
    DecodedBitmap* out = nullptr;
    uint32_t fromWidth = 0;
    uint32_t fromHeight = 0;
    AreaTaps across;
    AreaTaps down;
    std::vector<uint8_t> line;      // the source row being delivered, and room for the zero weights
    std::vector<uint8_t> narrowed;  // a ring of the last `ringRows` rows averaged across
    uint32_t ringRows = 0;
    std::vector<uint32_t> sums32;
    std::vector<uint64_t> sums64;
    uint32_t nextIn = 0;
    uint32_t nextOut = 0;

    // `out` holds its size and its bits already.
    void start(uint32_t width, uint32_t height, DecodedBitmap& bitmap);
    bool copies() const { return fromWidth == out->width && fromHeight == out->height; }
    // Where the next source row goes, 3 x fromWidth bytes.
    uint8_t* row();
    void finishRow();
};
