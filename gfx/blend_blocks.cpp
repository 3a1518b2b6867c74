/*
 * Implements blendBlocks for the three alpha factors on the standard layout. blendBlocksOf refuses
 * a factor above 255, or channels that SseChannels cannot hold. It then picks the 5:6:5 constant
 * masks or the display's masks for the pixel-by-pixel rows, and hands the rows to the AVX2 loop
 * when the processor has it, else to the SSE2 loop. Each loop draws whole blocks and finishes a
 * row whose width is not a multiple of the block with one block ending at the row's end, which
 * leaves its overlapping lanes alone. Rows too narrow for a block are blended pixel by pixel.
 * Inside a block, lanes with alpha 0 keep the destination, and when every drawn lane has factor
 * 255 the darkened source is used.
 */
#include "gfx/blend_blocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVORINEX_HAS_AVX2_PATH 1
// The target attribute lets these functions use AVX2 instructions without the whole file being
// built for AVX2, so they may run only after hasAvx2 says yes.
#define TAVORINEX_AVX2 __attribute__((target("avx2")))
#endif

#include "gfx/blit_lanes.h"

namespace blit {
namespace {

#if defined(__SSE2__)

// The factor of every lane from its alpha byte (16-bit lanes).
struct PlainLanes {
    explicit PlainLanes(PlainFactor) {}
    __m128i operator()(__m128i a) const { return a; }
};
struct ShiftedLanes {
    __m128i count;
    // Any count above 15 clears a 16-bit lane, so shifts of 32 or more give 0 as the scalar rule
    // does; the clamp also keeps the cast to int in range.
    explicit ShiftedLanes(ShiftedFactor f) : count(_mm_cvtsi32_si128(f.shift >= 32 ? 16 : static_cast<int>(f.shift))) {}
    __m128i operator()(__m128i a) const { return _mm_srl_epi16(a, count); }
};
struct ThresholdLanes {
    __m128i threshold, constant;
    explicit ThresholdLanes(ThresholdFactor f)
        : threshold(_mm_set1_epi16(static_cast<int16_t>(f.threshold < 255 ? f.threshold : 255))),
          constant(_mm_set1_epi16(static_cast<int16_t>(f.constantAlpha))) {}
    // The compare gives all ones where alpha exceeds the threshold, so the AND yields the constant
    // there and 0 elsewhere.
    __m128i operator()(__m128i a) const { return _mm_and_si128(_mm_cmpgt_epi16(a, threshold), constant); }
};

// Maps each scalar factor type to its eight-lane form, so one template serves all three.
template <class Factor>
struct LanesOf;
template <>
struct LanesOf<PlainFactor> {
    using Type = PlainLanes;
};
template <>
struct LanesOf<ShiftedFactor> {
    using Type = ShiftedLanes;
};
template <>
struct LanesOf<ThresholdFactor> {
    using Type = ThresholdLanes;
};

// Lanes below `keep` are left as they are: the last block of a row overlaps the one before it.
template <class Lanes>
inline void blendBlock(const SseChannels& ch, uint16_t* dst, const uint16_t* src, const uint8_t* a,
                       const Lanes& lanes, __m128i keep) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
    // A lane is skipped when its alpha is 0 or when `keep` marks it.
    const __m128i skip = _mm_or_si128(_mm_cmpeq_epi16(a16, zero), keep);
    // movemask gives two bits per 16-bit lane, so 0xFFFF means all eight lanes are skipped.
    const int skipBits = _mm_movemask_epi8(skip);
    if (skipBits == 0xFFFF) return;
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i f = lanes(a16);
    // Piece masks hold only 0 and 255: every drawn lane is then the darkened source.
    const int fullBits = _mm_movemask_epi8(_mm_or_si128(skip, _mm_cmpeq_epi16(f, _mm_set1_epi16(255))));
    // Every lane is drawn at full factor, so the destination need not even be read.
    if (fullBits == 0xFFFF && skipBits == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), darkenLanes(ch, s));
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i drawn = fullBits == 0xFFFF ? darkenLanes(ch, s) : blendLanes(ch, d, s, f);
    // Skipped lanes take the destination back, so storing all eight lanes changes only the drawn
    // ones.
    const __m128i out = _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, drawn));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}

template <class Masks, class Factor>
void blendRowsSse2(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels,
                   const uint8_t* alpha, const SseChannels& ch, const Masks& masks, Factor factor) {
    const typename LanesOf<Factor>::Type lanes(factor);
    const uint16_t* src = pixels + r.sourceOffset;
    const uint8_t* a = alpha + r.sourceOffset;
    uint16_t* dst = StandardLayout::at(d, r.x, r.y);
    // The width rounded down to whole blocks of eight.
    const int32_t whole = r.width & ~7;
    // The first (8 - width % 8) lanes of the overlapping last block were drawn by the block before it.
    const int32_t drawn = 8 - (r.width & 7);
    // For width 13, whole is 8 and drawn is 3. The last block starts at pixel 5, and lanes 0..2
    // (pixels 5..7) are kept, since blending them a second time would change them again. When the
    // width is a multiple of 8, this mask is never used.
    const __m128i keep = _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<int16_t>(drawn)));
    const __m128i none = _mm_setzero_si128();
    // Source and alpha advance by the source stride, the destination by the display's width.
    for (int32_t j = 0; j < r.height; ++j, src += stride, a += stride, dst += d.width) {
        // A row narrower than one block has no room for an overlapping last block.
        if (r.width < 8) {
            for (int32_t i = 0; i < r.width; ++i) {
                if (a[i] != 0) dst[i] = blendPixel(masks, dst[i], src[i], static_cast<int32_t>(factor(a[i])));
            }
            continue;
        }
        for (int32_t i = 0; i < whole; i += 8) blendBlock(ch, dst + i, src + i, a + i, lanes, none);
        if (whole != r.width) {
            const int32_t i = r.width - 8;
            blendBlock(ch, dst + i, src + i, a + i, lanes, keep);
        }
    }
}

#if defined(TAVORINEX_HAS_AVX2_PATH)

// The same blocks sixteen pixels wide, for processors that have AVX2 (asked once at run time).
bool hasAvx2() {
    // A function-local static is set on the first call only; later calls return the stored answer.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

struct AvxChannels {
    __m256i mask[3];
    __m256i unit[3];
    __m128i shift[3];
    __m256i all;

    // The 128-bit constants go into both halves; shift counts stay 128-bit because the 256-bit
    // shifts take their count that way.
    TAVORINEX_AVX2 explicit AvxChannels(const SseChannels& ch) : all(_mm256_broadcastsi128_si256(ch.all)) {
        for (int c = 0; c < 3; ++c) {
            mask[c] = _mm256_broadcastsi128_si256(ch.mask[c]);
            unit[c] = _mm256_broadcastsi128_si256(ch.unit[c]);
            shift[c] = ch.shift[c];
        }
    }
};

// The same blend as the eight-lane blendLanes, on sixteen lanes.
TAVORINEX_AVX2 inline __m256i blendLanes(const AvxChannels& ch, __m256i d, __m256i s, __m256i f) {
    __m256i out = _mm256_setzero_si256();
    for (int c = 0; c < 3; ++c) {
        const __m256i dc = _mm256_srl_epi16(_mm256_and_si256(d, ch.mask[c]), ch.shift[c]);
        const __m256i sc = _mm256_srl_epi16(_mm256_and_si256(s, ch.mask[c]), ch.shift[c]);
        const __m256i x = _mm256_sub_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sc, dc), f), dc);
        const __m256i r = _mm256_add_epi16(dc, _mm256_srai_epi16(x, 8));
        out = _mm256_or_si256(out, _mm256_and_si256(_mm256_sll_epi16(r, ch.shift[c]), ch.mask[c]));
    }
    return out;
}

TAVORINEX_AVX2 inline __m256i darkenLanes(const AvxChannels& ch, __m256i s) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i out = _mm256_and_si256(s, ch.all);
    for (int c = 0; c < 3; ++c) {
        const __m256i empty = _mm256_cmpeq_epi16(_mm256_and_si256(s, ch.mask[c]), zero);
        out = _mm256_sub_epi16(out, _mm256_andnot_si256(empty, ch.unit[c]));
    }
    return out;
}

struct PlainLanes256 {
    TAVORINEX_AVX2 explicit PlainLanes256(PlainFactor) {}
    TAVORINEX_AVX2 __m256i operator()(__m256i a) const { return a; }
};
struct ShiftedLanes256 {
    __m128i count;
    TAVORINEX_AVX2 explicit ShiftedLanes256(ShiftedFactor f)
        : count(_mm_cvtsi32_si128(f.shift >= 32 ? 16 : static_cast<int>(f.shift))) {}
    TAVORINEX_AVX2 __m256i operator()(__m256i a) const { return _mm256_srl_epi16(a, count); }
};
struct ThresholdLanes256 {
    __m256i threshold, constant;
    TAVORINEX_AVX2 explicit ThresholdLanes256(ThresholdFactor f)
        : threshold(_mm256_set1_epi16(static_cast<int16_t>(f.threshold < 255 ? f.threshold : 255))),
          constant(_mm256_set1_epi16(static_cast<int16_t>(f.constantAlpha))) {}
    TAVORINEX_AVX2 __m256i operator()(__m256i a) const {
        return _mm256_and_si256(_mm256_cmpgt_epi16(a, threshold), constant);
    }
};

template <class Factor>
struct WideLanesOf;
template <>
struct WideLanesOf<PlainFactor> {
    using Type = PlainLanes256;
};
template <>
struct WideLanesOf<ShiftedFactor> {
    using Type = ShiftedLanes256;
};
template <>
struct WideLanesOf<ThresholdFactor> {
    using Type = ThresholdLanes256;
};

template <class Lanes>
TAVORINEX_AVX2 inline void blendBlock(const AvxChannels& ch, uint16_t* dst, const uint16_t* src, const uint8_t* a,
                                      const Lanes& lanes, __m256i keep) {
    const __m256i zero = _mm256_setzero_si256();
    // Sixteen alpha bytes are widened to sixteen 16-bit lanes.
    const __m256i a16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256i skip = _mm256_or_si256(_mm256_cmpeq_epi16(a16, zero), keep);
    // Thirty-two mask bits, two per lane.
    const uint32_t skipBits = static_cast<uint32_t>(_mm256_movemask_epi8(skip));
    if (skipBits == 0xFFFFFFFFu) return;
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i f = lanes(a16);
    const uint32_t fullBits = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(skip, _mm256_cmpeq_epi16(f, _mm256_set1_epi16(255)))));
    if (fullBits == 0xFFFFFFFFu && skipBits == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), darkenLanes(ch, s));
        return;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256i drawn = fullBits == 0xFFFFFFFFu ? darkenLanes(ch, s) : blendLanes(ch, d, s, f);
    // skip lanes are all ones or all zeros, so the byte-wise blend picks the destination per whole
    // lane.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_blendv_epi8(drawn, d, skip));
}

template <class Masks, class Factor>
TAVORINEX_AVX2 void blendRowsAvx2(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels,
                                  const uint8_t* alpha, const SseChannels& narrow, const Masks& masks,
                                  Factor factor) {
    const AvxChannels ch(narrow);
    const typename WideLanesOf<Factor>::Type lanes(factor);
    // Rows 8 to 15 pixels wide are drawn with the eight-lane block.
    const typename LanesOf<Factor>::Type narrowLanes(factor);
    const uint16_t* src = pixels + r.sourceOffset;
    const uint8_t* a = alpha + r.sourceOffset;
    uint16_t* dst = StandardLayout::at(d, r.x, r.y);
    const int32_t whole = r.width & ~15;
    const int32_t drawn = 16 - (r.width & 15);
    // Marks lanes whose index is below drawn. For width 20, whole is 16 and drawn is 12, so the
    // last block starts at pixel 4 and keeps pixels 4..15.
    const __m256i keep = _mm256_cmpgt_epi16(
        _mm256_set1_epi16(static_cast<int16_t>(drawn)),
        _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m256i none = _mm256_setzero_si256();
    // For width 11, narrowDrawn is 5: the second block starts at pixel 3 and keeps pixels 3..7
    // from the first.
    const int32_t narrowDrawn = 8 - (r.width & 7);
    const __m128i narrowKeep = _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                                               _mm_set1_epi16(static_cast<int16_t>(narrowDrawn)));
    for (int32_t j = 0; j < r.height; ++j, src += stride, a += stride, dst += d.width) {
        if (r.width >= 16) {
            for (int32_t i = 0; i < whole; i += 16) blendBlock(ch, dst + i, src + i, a + i, lanes, none);
            if (whole != r.width) {
                const int32_t i = r.width - 16;
                blendBlock(ch, dst + i, src + i, a + i, lanes, keep);
            }
        } else if (r.width >= 8) {
            blendBlock(narrow, dst, src, a, narrowLanes, _mm_setzero_si128());
            // A row exactly 8 wide is covered by the first block alone.
            if (r.width != 8) {
                const int32_t i = r.width - 8;
                blendBlock(narrow, dst + i, src + i, a + i, narrowLanes, narrowKeep);
            }
        } else {
            for (int32_t i = 0; i < r.width; ++i) {
                if (a[i] != 0) dst[i] = blendPixel(masks, dst[i], src[i], static_cast<int32_t>(factor(a[i])));
            }
        }
    }
}

#endif

// Factors beyond 255 do not fit the 16-bit lanes; only the threshold kind can ask for one.
inline bool fitsLanes(PlainFactor) { return true; }
inline bool fitsLanes(ShiftedFactor) { return true; }
// The threshold factor hands back constantAlpha itself; the other two never give more than 255
// from an alpha byte.
inline bool fitsLanes(ThresholdFactor f) { return f.constantAlpha >= 0 && f.constantAlpha <= 255; }

template <class Masks, class Factor>
void blendRowsFastest(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                      const SseChannels& ch, const Masks& masks, Factor factor) {
#if defined(TAVORINEX_HAS_AVX2_PATH)
    if (hasAvx2()) {
        blendRowsAvx2(d, r, stride, pixels, alpha, ch, masks, factor);
        return;
    }
#endif
    blendRowsSse2(d, r, stride, pixels, alpha, ch, masks, factor);
}

#endif

template <class Factor>
bool blendBlocksOf(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                   Factor factor) {
#if defined(__SSE2__)
    SseChannels ch;
    // Both checks come before anything is drawn, so on false the caller can still blend every
    // pixel itself.
    if (!fitsLanes(factor) || !ch.set(d)) return false;
    // The masks reach only the pixel-by-pixel rows; the blocks use ch either way.
    if (is565(d)) blendRowsFastest(d, r, stride, pixels, alpha, ch, Masks565{}, factor);
    else blendRowsFastest(d, r, stride, pixels, alpha, ch, ChannelMasks(d), factor);
    return true;
#else
    // Without SSE2, every call falls back to the caller's per-pixel blend.
    return false;
#endif
}

}  // namespace

// Each overload only fixes the factor type for blendBlocksOf.
bool blendBlocks(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                 PlainFactor factor) {
    return blendBlocksOf(d, r, stride, pixels, alpha, factor);
}

bool blendBlocks(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                 ShiftedFactor factor) {
    return blendBlocksOf(d, r, stride, pixels, alpha, factor);
}

bool blendBlocks(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                 ThresholdFactor factor) {
    return blendBlocksOf(d, r, stride, pixels, alpha, factor);
}

}  // namespace blit
