// The seven blit kinds, each written once over a layout policy: the standard portrait layout steps
// through the back buffer by 1 and `width`, any other layout by the display's x and y steps.
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVORINEX_HAS_AVX2_PATH 1
#define TAVORINEX_AVX2 __attribute__((target("avx2")))
#endif

#include "gfx/blit_table.h"
#include "gfx/display.h"

namespace {

// Blending and scaling work on each channel in place, without shifting it down.
struct ChannelMasks {
    int32_t m[3];
    explicit ChannelMasks(const Display& d)
        : m{static_cast<int32_t>(d.channelMasks[0]), static_cast<int32_t>(d.channelMasks[1]),
            static_cast<int32_t>(d.channelMasks[2])} {}
};

// The 5:6:5 masks as constants: folded into the blend loop they make the common case about a quarter
// faster than masks read from the display.
struct Masks565 {
    static constexpr int32_t m[3] = {0x001F, 0x07E0, 0xF800};
};

bool is565(const Display& d) {
    return d.channelMasks[0] == 0x001F && d.channelMasks[1] == 0x07E0 && d.channelMasks[2] == 0xF800;
}

// Subtracting D once more before the division makes factor 255 land one step below the source and
// factor 0 one step below the destination, in every non-zero channel.
template <class Masks>
inline uint16_t blendPixel(const Masks& masks, uint16_t d, uint16_t s, int32_t f) {
    int32_t result = 0;
    for (int32_t m : masks.m) {
        const int32_t dc = d & m, sc = s & m;
        result |= m & (dc + (((sc - dc) * f - dc) >> 8));
    }
    return static_cast<uint16_t>(result);
}

inline uint16_t scalePixel(const ChannelMasks& masks, uint16_t s, int32_t factor) {
    uint32_t result = 0;
    for (int32_t m : masks.m) {
        const uint32_t um = static_cast<uint32_t>(m);
        result |= um & (((s & um) * static_cast<uint32_t>(factor)) >> 8);
    }
    return static_cast<uint16_t>(result);
}

struct StandardLayout {
    static constexpr bool kStandard = true;
    static uint16_t* at(Display& d, int32_t x, int32_t y) {
        return d.backBuffer + x + static_cast<ptrdiff_t>(y) * d.width;
    }
    static ptrdiff_t across(const Display&) { return 1; }
    static ptrdiff_t down(const Display& d) { return d.width; }
};

struct GenericLayout {
    static constexpr bool kStandard = false;
    static uint16_t* at(Display& d, int32_t x, int32_t y) {
        return d.backBase + static_cast<ptrdiff_t>(x) * d.xStep + static_cast<ptrdiff_t>(y) * d.yStep;
    }
    static ptrdiff_t across(const Display& d) { return d.xStep; }
    static ptrdiff_t down(const Display& d) { return d.yStep; }
};

// The clipped rectangle of one blit: where it lands and where its source starts.
struct ClippedRect {
    int32_t x, y, width, height;
    ptrdiff_t sourceOffset;
};

// Cuts the rectangle to the screen on all four sides; false when nothing of it is left. The sums are
// formed in 64 bits so that positions far off the screen cannot overflow.
bool clipRect(const Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
              int32_t srcX, int32_t srcY, ClippedRect& out) {
    int64_t cx = x, cy = y, w = width, h = height, sx = srcX, sy = srcY;
    if (cx < 0) {
        sx -= cx;
        w += cx;
        cx = 0;
    }
    if (cx + w > d.width) w = d.width - cx;
    if (cy < 0) {
        sy -= cy;
        h += cy;
        cy = 0;
    }
    if (cy + h > d.height) h = d.height - cy;
    if (w <= 0 || h <= 0) return false;
    out.x = static_cast<int32_t>(cx);
    out.y = static_cast<int32_t>(cy);
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.sourceOffset = static_cast<ptrdiff_t>(sx + static_cast<int64_t>(stride) * sy);
    return true;
}

template <class Layout>
void blitOpaque(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                int32_t srcX, int32_t srcY, const uint16_t* pixels) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, r)) return;
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += stride, row += down) {
        if (across == 1) {
            std::memcpy(row, src, static_cast<size_t>(r.width) * sizeof(uint16_t));
        } else {
            uint16_t* dst = row;
            for (int32_t i = 0; i < r.width; ++i, dst += across) *dst = src[i];
        }
    }
}

template <class Layout>
void blitKeyed(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
               int32_t srcX, int32_t srcY, const uint16_t* pixels) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, r)) return;
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += stride, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) {
            if (src[i] != 0) *dst = src[i];
        }
    }
}

// The three alpha kinds differ only in the factor they take from the alpha byte.
struct PlainFactor {
    uint32_t operator()(uint8_t a) const { return a; }
};
struct ShiftedFactor {
    uint32_t shift;
    uint32_t operator()(uint8_t a) const { return shift >= 32 ? 0u : (static_cast<uint32_t>(a) >> shift); }
};
struct ThresholdFactor {
    uint32_t threshold;
    int32_t constantAlpha;
    uint32_t operator()(uint8_t a) const {
        return a > threshold ? static_cast<uint32_t>(constantAlpha) : 0u;
    }
};

template <class Layout, class Masks, class Factor>
void blendRows(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
               const Masks& masks, Factor factor) {
    const uint16_t* src = pixels + r.sourceOffset;
    const uint8_t* a = alpha + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (int32_t j = 0; j < r.height; ++j, src += stride, a += stride, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) {
            if (a[i] != 0) *dst = blendPixel(masks, *dst, src[i], static_cast<int32_t>(factor(a[i])));
        }
    }
}

#if defined(__SSE2__)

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

// The factor of every lane from its alpha byte (16-bit lanes).
struct PlainLanes {
    explicit PlainLanes(PlainFactor) {}
    __m128i operator()(__m128i a) const { return a; }
};
struct ShiftedLanes {
    __m128i count;
    explicit ShiftedLanes(ShiftedFactor f) : count(_mm_cvtsi32_si128(f.shift >= 32 ? 16 : static_cast<int>(f.shift))) {}
    __m128i operator()(__m128i a) const { return _mm_srl_epi16(a, count); }
};
struct ThresholdLanes {
    __m128i threshold, constant;
    explicit ThresholdLanes(ThresholdFactor f)
        : threshold(_mm_set1_epi16(static_cast<int16_t>(f.threshold < 255 ? f.threshold : 255))),
          constant(_mm_set1_epi16(static_cast<int16_t>(f.constantAlpha))) {}
    __m128i operator()(__m128i a) const { return _mm_and_si128(_mm_cmpgt_epi16(a, threshold), constant); }
};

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
    const __m128i skip = _mm_or_si128(_mm_cmpeq_epi16(a16, zero), keep);
    const int skipBits = _mm_movemask_epi8(skip);
    if (skipBits == 0xFFFF) return;
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i f = lanes(a16);
    // Piece masks hold only 0 and 255: every drawn lane is then the darkened source.
    const int fullBits = _mm_movemask_epi8(_mm_or_si128(skip, _mm_cmpeq_epi16(f, _mm_set1_epi16(255))));
    if (fullBits == 0xFFFF && skipBits == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), darkenLanes(ch, s));
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i drawn = fullBits == 0xFFFF ? darkenLanes(ch, s) : blendLanes(ch, d, s, f);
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
    const int32_t whole = r.width & ~7;
    // The first (8 - width % 8) lanes of the overlapping last block were drawn by the block before it.
    const int32_t drawn = 8 - (r.width & 7);
    const __m128i keep = _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<int16_t>(drawn)));
    const __m128i none = _mm_setzero_si128();
    for (int32_t j = 0; j < r.height; ++j, src += stride, a += stride, dst += d.width) {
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
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

struct AvxChannels {
    __m256i mask[3];
    __m256i unit[3];
    __m128i shift[3];
    __m256i all;

    TAVORINEX_AVX2 explicit AvxChannels(const SseChannels& ch) : all(_mm256_broadcastsi128_si256(ch.all)) {
        for (int c = 0; c < 3; ++c) {
            mask[c] = _mm256_broadcastsi128_si256(ch.mask[c]);
            unit[c] = _mm256_broadcastsi128_si256(ch.unit[c]);
            shift[c] = ch.shift[c];
        }
    }
};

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
    const __m256i a16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256i skip = _mm256_or_si256(_mm256_cmpeq_epi16(a16, zero), keep);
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
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_blendv_epi8(drawn, d, skip));
}

template <class Masks, class Factor>
TAVORINEX_AVX2 void blendRowsAvx2(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels,
                                  const uint8_t* alpha, const SseChannels& narrow, const Masks& masks,
                                  Factor factor) {
    const AvxChannels ch(narrow);
    const typename WideLanesOf<Factor>::Type lanes(factor);
    const typename LanesOf<Factor>::Type narrowLanes(factor);
    const uint16_t* src = pixels + r.sourceOffset;
    const uint8_t* a = alpha + r.sourceOffset;
    uint16_t* dst = StandardLayout::at(d, r.x, r.y);
    const int32_t whole = r.width & ~15;
    const int32_t drawn = 16 - (r.width & 15);
    const __m256i keep = _mm256_cmpgt_epi16(
        _mm256_set1_epi16(static_cast<int16_t>(drawn)),
        _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m256i none = _mm256_setzero_si256();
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
inline bool fitsLanes(ThresholdFactor f) { return f.constantAlpha >= 0 && f.constantAlpha <= 255; }

#endif

template <class Layout, class Masks, class Factor>
void blendAny(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
              const Masks& masks, Factor factor) {
#if defined(__SSE2__)
    SseChannels ch;
    if (Layout::kStandard && fitsLanes(factor) && ch.set(d)) {
#if defined(TAVORINEX_HAS_AVX2_PATH)
        if (hasAvx2()) {
            blendRowsAvx2(d, r, stride, pixels, alpha, ch, masks, factor);
            return;
        }
#endif
        blendRowsSse2(d, r, stride, pixels, alpha, ch, masks, factor);
        return;
    }
#endif
    blendRows<Layout>(d, r, stride, pixels, alpha, masks, factor);
}

template <class Layout, class Factor>
void blendThroughAlpha(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                       int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha,
                       Factor factor) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, stride, height, width, srcX, srcY, r)) return;
    if (is565(d)) blendAny<Layout>(d, r, stride, pixels, alpha, Masks565{}, factor);
    else blendAny<Layout>(d, r, stride, pixels, alpha, ChannelMasks(d), factor);
}

template <class Layout>
void blitAlpha(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
               int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha) {
    blendThroughAlpha<Layout>(d, x, y, stride, height, width, srcX, srcY, pixels, alpha, PlainFactor{});
}

template <class Layout>
void blitAlphaShifted(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height, int32_t width,
                      int32_t srcX, int32_t srcY, const uint16_t* pixels, const uint8_t* alpha,
                      uint32_t shift) {
    blendThroughAlpha<Layout>(d, x, y, stride, height, width, srcX, srcY, pixels, alpha,
                              ShiftedFactor{shift});
}

template <class Layout>
void blitAlphaThreshold(Display& d, int32_t x, int32_t y, int32_t stride, int32_t height,
                        int32_t width, int32_t srcX, int32_t srcY, const uint16_t* pixels,
                        const uint8_t* alpha, uint32_t threshold, int32_t constantAlpha) {
    blendThroughAlpha<Layout>(d, x, y, stride, height, width, srcX, srcY, pixels, alpha,
                              ThresholdFactor{threshold, constantAlpha});
}

// Position and size are unsigned 16-bit, so a negative position lies beyond the right or bottom edge.
// The rectangle is cut only on its right and bottom; mask rows keep their full width.
template <class Layout>
void blitMaskColour(Display& d, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* mask,
                    uint16_t colour) {
    if (d.backBuffer == nullptr) return;
    const uint32_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
    const uint32_t maskWidth = static_cast<uint16_t>(width);
    uint32_t w = maskWidth, h = static_cast<uint16_t>(height);
    if (ux >= d.width || uy >= d.height) return;
    if (ux + w > d.width) w = d.width - ux;
    if (uy + h > d.height) h = d.height - uy;
    const uint16_t c = colourForFormat(colour, d.format);
    const ChannelMasks masks(d);
    uint16_t* row = Layout::at(d, static_cast<int32_t>(ux), static_cast<int32_t>(uy));
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
    for (uint32_t j = 0; j < h; ++j, mask += maskWidth, row += down) {
        uint16_t* dst = row;
        for (uint32_t i = 0; i < w; ++i, dst += across) {
            if (mask[i] != 0) *dst = blendPixel(masks, *dst, c, mask[i]);
        }
    }
}

template <class Layout>
void blitScaled(Display& d, int32_t x, int32_t y, int32_t width, int32_t height, const uint16_t* pixels,
                int32_t factor) {
    ClippedRect r;
    if (d.backBuffer == nullptr || !clipRect(d, x, y, width, height, width, 0, 0, r)) return;
    const ChannelMasks masks(d);
    const uint16_t* src = pixels + r.sourceOffset;
    uint16_t* row = Layout::at(d, r.x, r.y);
    const ptrdiff_t across = Layout::across(d), down = Layout::down(d);
#if defined(__SSE2__)
    // Eight pixels at a time; the last block of a row overlaps the one before it and writes the same values.
    SseChannels ch;
    if (Layout::kStandard && r.width >= 8 && factor >= 0 && factor <= 256 && ch.set(d)) {
        const __m128i f = _mm_set1_epi16(static_cast<int16_t>(factor));
        for (int32_t j = 0; j < r.height; ++j, src += width, row += down) {
            for (int32_t i = 0;; i += 8) {
                if (i > r.width - 8) i = r.width - 8;
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), scaleLanes(ch, s, f));
                if (i == r.width - 8) break;
            }
        }
        return;
    }
#endif
    for (int32_t j = 0; j < r.height; ++j, src += width, row += down) {
        uint16_t* dst = row;
        for (int32_t i = 0; i < r.width; ++i, dst += across) *dst = scalePixel(masks, src[i], factor);
    }
}

template <class Layout>
constexpr BlitTable makeTable() {
    return BlitTable{blitOpaque<Layout>,        blitKeyed<Layout>,      blitAlpha<Layout>,
                     blitAlphaShifted<Layout>,  blitAlphaThreshold<Layout>, blitMaskColour<Layout>,
                     blitScaled<Layout>};
}

}  // namespace

const BlitTable kStandardBlitTable = makeTable<StandardLayout>();
const BlitTable kGenericBlitTable = makeTable<GenericLayout>();
