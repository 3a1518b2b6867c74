// The per-pixel rules on eight 16-bit lanes at a time (SSE2), shared by the block blends and the scaled
// blit. Every lane form gives the bits of the plain rule in blit_rules.h.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

#include "gfx/display.h"

namespace blit {

// Eight pixels at a time. The blend of one channel gives the same value whether the channel is worked on
// in place or shifted down to bit 0 first: M & (D + floor(X * 2^k / 256)) keeps only the bits from k up,
// which are d + floor(X / 256) with X = (s - d) * f - d on the shifted-down values. That result never
// leaves 0 .. 2^n - 1, and for channels of up to 7 bits X fits a signed 16-bit lane.
struct SseChannels {
    __m128i mask[3];
    __m128i unit[3];   // the lowest bit of each channel
    __m128i shift[3];  // the channel's position, as a shift count
    __m128i all;       // the three masks together: a blend drops every other bit

    // False when a channel is not one run of 1 to 7 bits inside the 16-bit pixel.
    bool set(const Display& d) {
        all = _mm_set1_epi16(static_cast<int16_t>(d.channelMasks[0] | d.channelMasks[1] | d.channelMasks[2]));
        for (int c = 0; c < 3; ++c) {
            const uint32_t m = d.channelMasks[c];
            if (m == 0 || m > 0xFFFF) return false;
            const int k = __builtin_ctz(m);
            const uint32_t run = m >> k;
            if ((run & (run + 1)) != 0 || run > 0x7F) return false;
            mask[c] = _mm_set1_epi16(static_cast<int16_t>(m));
            unit[c] = _mm_set1_epi16(static_cast<int16_t>(1u << k));
            shift[c] = _mm_cvtsi32_si128(k);
        }
        return true;
    }
};

inline __m128i blendLanes(const SseChannels& ch, __m128i d, __m128i s, __m128i f) {
    __m128i out = _mm_setzero_si128();
    for (int c = 0; c < 3; ++c) {
        const __m128i dc = _mm_srl_epi16(_mm_and_si128(d, ch.mask[c]), ch.shift[c]);
        const __m128i sc = _mm_srl_epi16(_mm_and_si128(s, ch.mask[c]), ch.shift[c]);
        const __m128i x = _mm_sub_epi16(_mm_mullo_epi16(_mm_sub_epi16(sc, dc), f), dc);
        const __m128i r = _mm_add_epi16(dc, _mm_srai_epi16(x, 8));
        out = _mm_or_si128(out, _mm_and_si128(_mm_sll_epi16(r, ch.shift[c]), ch.mask[c]));
    }
    return out;
}

// The blend at factor 255 does not depend on the destination: every non-zero channel of the source
// drops one step.
inline __m128i darkenLanes(const SseChannels& ch, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i out = _mm_and_si128(s, ch.all);
    for (int c = 0; c < 3; ++c) {
        const __m128i empty = _mm_cmpeq_epi16(_mm_and_si128(s, ch.mask[c]), zero);
        out = _mm_sub_epi16(out, _mm_andnot_si128(empty, ch.unit[c]));
    }
    return out;
}

// Scaling keeps the same bits whether a channel is worked on in place or shifted down first:
// M & ((C << k) * f >> 8) is ((C * f) >> 8) << k, and C * f fits a 16-bit lane for channels of up to
// 7 bits and factors up to 256.
inline __m128i scaleLanes(const SseChannels& ch, __m128i s, __m128i f) {
    __m128i out = _mm_setzero_si128();
    for (int c = 0; c < 3; ++c) {
        const __m128i v = _mm_srl_epi16(_mm_and_si128(s, ch.mask[c]), ch.shift[c]);
        const __m128i r = _mm_srli_epi16(_mm_mullo_epi16(v, f), 8);
        out = _mm_or_si128(out, _mm_sll_epi16(r, ch.shift[c]));
    }
    return out;
}

}  // namespace blit

#endif
