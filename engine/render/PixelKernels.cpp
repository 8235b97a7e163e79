/*
 * Processes rows of packed 32-bit pixels with alpha in the top byte: source-over blends, fills,
 * scaling, mixing and the horizontal step of bilinear filtering. The portable set works pixel by
 * pixel, and the SSE2 set takes four at a time in 16-bit lanes, finishing a row with the portable
 * function or a partial load and store. In the blends alphaMask decides whether the source counts
 * in the alpha lane, and setMask is ORed into each result. For filtering, Tap holds the two
 * weights, and Expand can prepare texels that FilterPairs then mixes.
 */
#include "engine/render/PixelKernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::PixelKernels {

// Fills the four lanes of the left texel with 256 - w and the four of the right with w, the order
// in which Weighted lays out its texels. A w of 64 gives 192 and 64. w must lie in 0 to 256, since
// 256 - w would wrap beyond that.
void Tap::SetWeight(std::uint32_t w) {
    for (int i = 0; i < 4; ++i) {
        weights[i] = static_cast<std::uint16_t>(256 - w);
        weights[i + 4] = static_cast<std::uint16_t>(w);
    }
}

namespace {

// The straight fragment's weighted terms for OverConstant: per lane, colour * alpha (or alpha * 255
// and 0 for the alpha lane), plus the rounding half.
struct ConstantTerms {
    // Bytes 0 and 2 of the pixel, each in its own 16-bit half; ga holds bytes 1 and 3 the same
    // way.
    std::uint32_t rb = 0;
    std::uint32_t ga = 0;
    // 255 - alpha, the share of the stored pixel that remains.
    std::uint32_t inverse = 255;
};

// The fragment's own alpha byte is cut out of s, as weighting it by itself would store alpha
// squared. With the alpha mask set the lane holds 255 instead: for alpha 128 the term is 255 * 128
// = 32640, which divides back to 128.
ConstantTerms TermsOf(std::uint32_t straight, std::uint32_t alphaMask) {
    const std::uint32_t a = straight >> 24;
    const std::uint32_t s = (straight & 0x00FFFFFFu) | alphaMask;
    return {(s & LaneMask) * a + 0x00800080u, ((s >> 8) & LaneMask) * a + 0x00800080u, 255 - a};
}

// Blends two channels per multiplication and divides by 255 with shifts. Stored 200 under colour
// 100 at alpha 128: 200 * 127 + 100 * 128 + 128 = 38328, plus its own high byte 149 is 38477, and
// the shift gives 150. The largest sum is 65407, so no lane carries into its neighbour.
[[gnu::always_inline]] inline std::uint32_t ConstantPixel(std::uint32_t dst, const ConstantTerms& k,
                                                          std::uint32_t setMask) {
    auto lanes = [&k](std::uint32_t dl, std::uint32_t term) {
        // The term already contains the rounding half, so none is added here.
        const std::uint32_t t = dl * k.inverse + term;
        return ((t + ((t >> 8) & LaneMask)) >> 8) & LaneMask;
    };
    return (lanes(dst & LaneMask, k.rb) | lanes((dst >> 8) & LaneMask, k.ga) << 8) | setMask;
}

// The weights add up to 256, so a lane peaks at 255 * 256 + 128 = 65408 and fits 16 bits. Channels
// 10 and 20 at w = 64 give (1920 + 1280 + 128) >> 8 = 13. At w = 0 the result is exactly a, at 256
// exactly b.
[[gnu::always_inline]] inline std::uint32_t LerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & LaneMask) * iw + (b & LaneMask) * w + 0x00800080u) >> 8) & LaneMask;
    const std::uint32_t ga = ((((a >> 8) & LaneMask) * iw + ((b >> 8) & LaneMask) * w + 0x00800080u) >> 8) & LaneMask;
    return rb | ga << 8;
}

// Multiplies each channel by the factor byte in the same position, where 255 leaves it unchanged.
// Channel 200 with factor 128 gives 25728 after rounding, and then 100.
[[gnu::always_inline]] inline std::uint32_t ScalePixel(std::uint32_t c, std::uint32_t factors) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = ((c >> shift) & 0xFF) * ((factors >> shift) & 0xFF) + 128;
        out |= ((t + (t >> 8)) >> 8) << shift;
    }
    return out;
}

}  // namespace

// --- portable

namespace Portable {

// The skip tests the whole word, not only alpha: a premultiplied pixel with alpha 0 can still
// carry colour to add.
void OverPremultiplied(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                       std::uint32_t setMask) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = src[i];
        // Nothing to add: the pixel stays.
        dst[i] = s == 0 ? dst[i] | setMask : OverPremultipliedPixel(dst[i], s, alphaMask, setMask);
    }
}

// Straight colour counts only through its alpha, so alpha 0 alone is enough to skip the blend.
// setMask is applied even then, so its bits hold for the whole row.
void OverStraight(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = src[i];
        dst[i] = (s >> 24) == 0 ? dst[i] | setMask : OverStraightPixel(dst[i], s, alphaMask, setMask);
    }
}

// One colour over a whole row, so its terms are worked out once and alpha is tested once rather
// than per pixel.
void OverConstant(Pixels::PixelWord* dst, std::uint32_t straight, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask) {
    const std::uint32_t a = straight >> 24;
    if (a == 0) {
        if (setMask)
            for (int i = 0; i < n; ++i) dst[i] |= setMask;
        return;
    }
    // Nothing of the stored pixel survives full alpha, so the blend becomes a fill. With alphaMask
    // 0 the alpha byte turns 0, just as the blend would make it, unless setMask raises it.
    if (a == 255) {
        Fill(dst, (straight & (0x00FFFFFFu | alphaMask)) | setMask, n);
        return;
    }
    const ConstantTerms k = TermsOf(straight, alphaMask);
    for (int i = 0; i < n; ++i) dst[i] = ConstantPixel(dst[i], k, setMask);
}

void Fill(Pixels::PixelWord* dst, std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) dst[i] = value;
}

void Scale(Pixels::PixelWord* colors, int n, std::uint32_t factors) {
    for (int i = 0; i < n; ++i) colors[i] = ScalePixel(colors[i], factors);
}

// The factor is a fraction of 65536, and alpha is carried over untouched. Channel 201 with 32768
// gives 100.5, rounded to 101. Well above 65536 a bright channel would pass 255 and spill into the
// next one.
void ScaleColour(Pixels::PixelWord* out, const Pixels::PixelWord* in, int n, std::uint32_t factor) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = in[i];
        std::uint32_t scaled = c & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) scaled |= ((((c >> shift) & 0xFF) * factor + 32768) >> 16) << shift;
        out[i] = scaled;
    }
}

void Lerp(Pixels::PixelWord* out, const Pixels::PixelWord* a, const Pixels::PixelWord* b, int n, std::uint32_t w) {
    for (int i = 0; i < n; ++i) out[i] = LerpPixel(a[i], b[i], w);
}

// Left and right are separate indices into the row, so a tap may join texels that aren't
// neighbours.
void FilterAcross(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n) {
    for (int i = 0; i < n; ++i) out[i] = LerpPixel(row[taps[i].left], row[taps[i].right], taps[i].weight());
}

// Picks texels by index and widens each channel to 16 bits, lowest byte first: 0xFF804020 becomes
// 0x20, 0x40, 0x80, 0xFF. The output needs room for four values per index.
void Expand(std::uint16_t* expanded, const Pixels::PixelWord* row, const std::int32_t* indices, int count) {
    for (int k = 0; k < count; ++k) {
        const std::uint32_t texel = row[indices[k]];
        for (int c = 0; c < 4; ++c) expanded[k * 4 + c] = static_cast<std::uint16_t>((texel >> (8 * c)) & 0xFF);
    }
}

// Here a tap's left counts texels in the expanded list, not in the source row. Its partner is the
// entry right after it, so the list must reach left + 1; the tap's right index is not read.
void FilterPairs(Pixels::PixelWord* out, const std::uint16_t* expanded, const Tap* taps, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint16_t* pair = expanded + static_cast<std::ptrdiff_t>(taps[i].left) * 4;
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            // At most 65408 >> 8 = 255, so the byte needs no clamp before it is shifted into
            // place.
            const std::uint32_t mixed =
                (pair[c] * taps[i].weights[c] + pair[c + 4] * taps[i].weights[c + 4] + 128) >> 8;
            pixel |= mixed << (8 * c);
        }
        out[i] = pixel;
    }
}

// Reads left + 1 whatever the tap's right index says, so it suits only taps whose two texels lie
// side by side inside the row.
void FilterNeighbours(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n) {
    for (int i = 0; i < n; ++i) out[i] = LerpPixel(row[taps[i].left], row[taps[i].left + 1], taps[i].weight());
}

void Gather(Pixels::PixelWord* out, const Pixels::PixelWord* row, const std::int32_t* indices, int n) {
    for (int i = 0; i < n; ++i) out[i] = row[indices[i]];
}

}  // namespace Portable

// --- SSE2

#if defined(__SSE2__)
namespace Sse2 {
namespace {

// Unaligned access, since a row may start at any pixel.
[[gnu::always_inline]] inline __m128i Load(const Pixels::PixelWord* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::always_inline]] inline void Store(Pixels::PixelWord* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// The byte mask has one bit for each of the 16 bytes, so 0xFFFF means the comparison held in every
// pixel.
[[gnu::always_inline]] inline bool AllSet(__m128i mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }

// The last one to three pixels of a row in and out of a register (the rest of it zero).
[[gnu::always_inline]] inline __m128i LoadFew(const Pixels::PixelWord* p, int count) {
    // Reads exactly count pixels, so the end of a row is never overrun.
    if (count == 1) return _mm_cvtsi32_si128(static_cast<int>(p[0]));
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return count == 2 ? two : _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(static_cast<int>(p[2])));
}
[[gnu::always_inline]] inline void StoreFew(Pixels::PixelWord* p, __m128i v, int count) {
    if (count == 1) {
        p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
        return;
    }
    // The third pixel sits in the upper half of the register and is shifted down by 8 bytes to be
    // stored alone. Pixels past the count are left unwritten.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (count == 3) p[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}

// round(x / 255) in 16-bit lanes, x at most 255 * 255.
[[gnu::always_inline]] inline __m128i Div255(__m128i x) {
    // For 200 * 100 = 20000: 20128 plus its high byte 78 is 20206, and the shift leaves 78. The
    // largest sum, 65407, still fits the lane, but only as unsigned, hence the logical shifts.
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's 32-bit lane value spread over that pixel's four 16-bit channel lanes: [low pair | high pair].
[[gnu::always_inline]] inline void SpreadPerPixel(__m128i perPixel, __m128i& low, __m128i& high) {
    // The value must fit the low 16 bits, as it is copied into the empty upper half. Pixels A B C
    // D then come out as AAAA BBBB and CCCC DDDD, matching the order in which the pixels' bytes
    // are unpacked.
    const __m128i doubled = _mm_or_si128(perPixel, _mm_slli_epi32(perPixel, 16));
    low = _mm_unpacklo_epi32(doubled, doubled);
    high = _mm_unpackhi_epi32(doubled, doubled);
}

// A tap's texels [left | right], 16 bits a channel, against its weights [256 - w | w].
[[gnu::always_inline]] inline __m128i Weighted(__m128i texels, const Tap& tap) {
    // An aligned load, so Tap's weights must sit on a 16-byte boundary. The low half of each
    // product is all of it, as 255 * 256 fits 16 bits.
    return _mm_mullo_epi16(texels, _mm_load_si128(reinterpret_cast<const __m128i*>(tap.weights)));
}

// The filter steps' common loop: four output pixels at a time, each the rounded sum of the two
// halves of what `weighted` gives for its tap. Returns how many pixels it wrote (a multiple of 4).
template <class WeightedTap>
[[gnu::always_inline]] inline int FilterFours(Pixels::PixelWord* out, const Tap* taps, int n, WeightedTap weighted) {
    const __m128i half = _mm_set1_epi16(128);
    auto pair = [&](const Tap& first, const Tap& second) {
        const __m128i a = weighted(first), b = weighted(second);
        // Regroups the two taps so that both left halves are added to both right halves, which
        // leaves the first pixel in the lower four lanes and the second in the upper four.
        const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4)
        Store(out + i, _mm_packus_epi16(pair(taps[i], taps[i + 1]), pair(taps[i + 2], taps[i + 3])));
    // The caller must finish the remaining pixels from this index on.
    return i;
}

}  // namespace

void OverPremultiplied(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                       std::uint32_t setMask) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // With alphaMask 0 the source's alpha is masked off and adds nothing to the stored alpha.
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0x00FFFFFFu | alphaMask));
    const __m128i set = _mm_set1_epi32(static_cast<int>(setMask));
    const __m128i full = _mm_set1_epi32(255);
    auto blend = [&](__m128i s, __m128i d) __attribute__((always_inline)) {
        __m128i inverseLow, inverseHigh;
        SpreadPerPixel(_mm_sub_epi32(full, _mm_srli_epi32(s, 24)), inverseLow, inverseHigh);
        const __m128i low = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverseLow));
        const __m128i high = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverseHigh));
        // The addition saturates because a colour channel may exceed its pixel's alpha: 255 at
        // alpha 128 over 255 sums to 382 and is held at 255 instead of wrapping into a dark value.
        return _mm_or_si128(_mm_adds_epu8(_mm_packus_epi16(low, high), _mm_and_si128(s, keep)), set);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        // Four opaque pixels replace what is stored, so the destination isn't even read.
        if (AllSet(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque))) {
            Store(dst + i, _mm_or_si128(_mm_and_si128(s, keep), set));
            continue;
        }
        // Four empty pixels leave the destination alone, and without setMask there is no write at
        // all.
        if (AllSet(_mm_cmpeq_epi32(s, zero))) {
            if (setMask) Store(dst + i, _mm_or_si128(Load(dst + i), set));
            continue;
        }
        Store(dst + i, blend(s, Load(dst + i)));
    }
    // The tail needs no shortcuts: the full blend gives the same result for opaque and empty
    // pixels.
    if (i < n) StoreFew(dst + i, blend(LoadFew(src + i, n - i), LoadFew(dst + i, n - i)), n - i);
}

void OverStraight(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0x00FFFFFFu | alphaMask));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alphaLane = _mm_set1_epi32(static_cast<int>(alphaMask));
    const __m128i set = _mm_set1_epi32(static_cast<int>(setMask));
    const __m128i full = _mm_set1_epi32(255);
    auto blend = [&](__m128i s, __m128i d) __attribute__((always_inline)) {
        // Alpha is taken from s before the fragment's alpha lane is replaced by 255 or 0.
        const __m128i a = _mm_srli_epi32(s, 24);
        __m128i aLow, aHigh, inverseLow, inverseHigh;
        SpreadPerPixel(a, aLow, aHigh);
        SpreadPerPixel(_mm_sub_epi32(full, a), inverseLow, inverseHigh);
        // s * a + d * (255 - a) stays within 255 * 255, so 16-bit lanes hold it.
        const __m128i fragment = _mm_or_si128(_mm_and_si128(s, colour), alphaLane);
        // In the alpha lane with the mask set, source alpha 128 over stored 64 gives 255 * 128 +
        // 64 * 127 = 40768, which divides to 160.
        const __m128i low = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(fragment, zero), aLow),
                                                 _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverseLow)));
        const __m128i high = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(fragment, zero), aHigh),
                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverseHigh)));
        return _mm_or_si128(_mm_packus_epi16(low, high), set);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i alpha = _mm_and_si128(s, opaque);
        if (AllSet(_mm_cmpeq_epi32(alpha, opaque))) {
            Store(dst + i, _mm_or_si128(_mm_and_si128(s, keep), set));
            continue;
        }
        // Only alpha is compared, so colour left in fully transparent pixels doesn't force a
        // blend.
        if (AllSet(_mm_cmpeq_epi32(alpha, zero))) {
            if (setMask) Store(dst + i, _mm_or_si128(Load(dst + i), set));
            continue;
        }
        Store(dst + i, blend(s, Load(dst + i)));
    }
    if (i < n) StoreFew(dst + i, blend(LoadFew(src + i, n - i), LoadFew(dst + i, n - i)), n - i);
}

void OverConstant(Pixels::PixelWord* dst, std::uint32_t straight, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask) {
    const std::uint32_t a = straight >> 24;
    // A transparent colour at most ORs setMask into the row, so the plain loop does.
    if (a == 0) {
        Portable::OverConstant(dst, straight, n, alphaMask, setMask);
        return;
    }
    if (a == 255) {
        Fill(dst, (straight & (0x00FFFFFFu | alphaMask)) | setMask, n);
        return;
    }
    const std::uint32_t s = (straight & 0x00FFFFFFu) | alphaMask;
    // Products reach 65025, beyond a signed short. The cast keeps the bits, and the lanes are
    // later treated as unsigned.
    auto channel = [s, a](int shift) { return static_cast<short>(((s >> shift) & 0xFF) * a); };
    // The fragment's terms (channel * alpha) and the stored weight, in each pixel's channel lanes.
    const __m128i terms = _mm_setr_epi16(channel(0), channel(8), channel(16), channel(24), channel(0), channel(8),
                                         channel(16), channel(24));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i set = _mm_set1_epi32(static_cast<int>(setMask));
    const __m128i zero = _mm_setzero_si128();
    auto blend = [&](__m128i d) __attribute__((always_inline)) {
        // Unlike those of TermsOf, these terms hold no rounding half, because Div255 adds it;
        // including it twice would shift the result.
        const __m128i low = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), terms));
        const __m128i high = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), terms));
        return _mm_or_si128(_mm_packus_epi16(low, high), set);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(dst + i, blend(Load(dst + i)));
    if (i < n) StoreFew(dst + i, blend(LoadFew(dst + i, n - i)), n - i);
}

void Fill(Pixels::PixelWord* dst, std::uint32_t value, int n) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    int i = 0;
    // Sixteen pixels a turn for long rows, then four, then one by one.
    for (; i + 16 <= n; i += 16) {
        Store(dst + i, v);
        Store(dst + i + 4, v);
        Store(dst + i + 8, v);
        Store(dst + i + 12, v);
    }
    for (; i + 4 <= n; i += 4) Store(dst + i, v);
    for (; i < n; ++i) dst[i] = value;
}

void Scale(Pixels::PixelWord* colors, int n, std::uint32_t factors) {
    const __m128i zero = _mm_setzero_si128();
    // The four factor bytes are widened and repeated for two pixels, so the same register serves
    // both halves.
    const __m128i f = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i c = Load(colors + i);
        const __m128i low = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), f));
        const __m128i high = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), f));
        Store(colors + i, _mm_packus_epi16(low, high));
    }
    Portable::Scale(colors + i, n - i, factors);
}

void ScaleColour(Pixels::PixelWord* out, const Pixels::PixelWord* in, int n, std::uint32_t factor) {
    // The channels stay in their words, doubled, as two 16-bit lanes each: r and b, g and a.
    // round(c * f / 65536) = (floor(2c * f / 65536) + 1) / 2, the high half of 2c * f averaged with
    // 0. Alpha goes through a factor of 65535, which gives it back unchanged.
    const __m128i zero = _mm_setzero_si128();
    // Twice 255: keeps one doubled channel in each 16-bit lane and clears the bits of its
    // neighbour.
    const __m128i doubled = _mm_set1_epi16(0x01FE);
    // Only 16 bits of the factor survive here, so it must stay below 65536; 65536 itself would
    // become 0.
    const __m128i rb = _mm_set1_epi16(static_cast<short>(factor));
    // Even lanes scale g, odd lanes carry alpha. Alpha 200 doubles to 400, the high half of 400 *
    // 65535 is 399, and averaging with 0 rounds up to 200.
    const __m128i ga = _mm_set1_epi32(static_cast<int>(0xFFFF0000u | factor));
    auto scale = [&](__m128i c) __attribute__((always_inline)) {
        // Each 16-bit lane holds two channels: a shift left by 1 doubles the lower one, a shift
        // right by 7 brings the upper one down already doubled.
        const __m128i low = _mm_and_si128(_mm_slli_epi16(c, 1), doubled);
        const __m128i high = _mm_and_si128(_mm_srli_epi16(c, 7), doubled);
        const __m128i scaledLow = _mm_avg_epu16(_mm_mulhi_epu16(low, rb), zero);
        const __m128i scaledHigh = _mm_avg_epu16(_mm_mulhi_epu16(high, ga), zero);
        return _mm_or_si128(scaledLow, _mm_slli_epi16(scaledHigh, 8));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i a = Load(in + i), b = Load(in + i + 4);
        Store(out + i, scale(a));
        Store(out + i + 4, scale(b));
    }
    for (; i + 4 <= n; i += 4) Store(out + i, scale(Load(in + i)));
    if (i < n) StoreFew(out + i, scale(LoadFew(in + i, n - i)), n - i);
}

void Lerp(Pixels::PixelWord* out, const Pixels::PixelWord* a, const Pixels::PixelWord* b, int n, std::uint32_t w) {
    const __m128i zero = _mm_setzero_si128();
    // At w = 256 the left weight is 0 and the result is exactly b.
    const __m128i right = _mm_set1_epi16(static_cast<short>(w)), left = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i half = _mm_set1_epi16(128);
    auto mix = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, left), _mm_mullo_epi16(y, right)), half),
                              8);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i x = Load(a + i), y = Load(b + i);
        const __m128i low = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        Store(out + i, _mm_packus_epi16(low, high));
    }
    Portable::Lerp(out + i, a + i, b + i, n - i, w);
}

void FilterAcross(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n) {
    const __m128i zero = _mm_setzero_si128();
    const int i = FilterFours(out, taps, n, [&](const Tap& tap) {
        // Two single-texel loads, because left and right may be far apart; left goes first to meet
        // its weights.
        const __m128i texels = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[tap.left])),
                                                  _mm_cvtsi32_si128(static_cast<int>(row[tap.right])));
        return Weighted(_mm_unpacklo_epi8(texels, zero), tap);
    });
    Portable::FilterAcross(out + i, row, taps + i, n - i);
}

void Expand(std::uint16_t* expanded, const Pixels::PixelWord* row, const std::int32_t* indices, int count) {
    const __m128i zero = _mm_setzero_si128();
    int k = 0;
    // Neighbouring texels (no wrap in between) four at a time.
    while (k + 4 <= count && indices[k + 3] == indices[k] + 3 && indices[k + 1] == indices[k] + 1 &&
           indices[k + 2] == indices[k] + 2) {
        // The check above has shown that all four texels are wanted, so the 16-byte load reads
        // nothing outside them.
        const __m128i texels = Load(row + indices[k]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(expanded + k * 4), _mm_unpacklo_epi8(texels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(expanded + k * 4 + 8), _mm_unpackhi_epi8(texels, zero));
        k += 4;
    }
    // After the first break in the run, the rest goes two at a time, even if later indices are
    // neighbours again.
    for (; k + 2 <= count; k += 2) {
        const __m128i texels = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[indices[k]])),
                                                  _mm_cvtsi32_si128(static_cast<int>(row[indices[k + 1]])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(expanded + k * 4), _mm_unpacklo_epi8(texels, zero));
    }
    // At most one texel is left here.
    Portable::Expand(expanded + k * 4, row, indices + k, count - k);
}

void FilterPairs(Pixels::PixelWord* out, const std::uint16_t* expanded, const Tap* taps, int n) {
    const int i = FilterFours(out, taps, n, [&](const Tap& tap) {
        const std::uint16_t* pair = expanded + static_cast<std::ptrdiff_t>(tap.left) * 4;
        // The texels are already 16 bits wide, so a tap costs one load and no unpacking. The load
        // is unaligned because a pair can start at any texel.
        return Weighted(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pair)), tap);
    });
    Portable::FilterPairs(out + i, expanded, taps + i, n - i);
}

void FilterNeighbours(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n) {
    const __m128i zero = _mm_setzero_si128();
    // Both texels in one 8-byte load.
    const int i = FilterFours(out, taps, n, [&](const Tap& tap) {
        // The load covers left and left + 1, so left must not be the last texel of the row.
        const __m128i texels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + tap.left));
        return Weighted(_mm_unpacklo_epi8(texels, zero), tap);
    });
    Portable::FilterNeighbours(out + i, row, taps + i, n - i);
}

// SSE2 has no instruction that loads from several indices at once, so the portable loop does the
// work.
void Gather(Pixels::PixelWord* out, const Pixels::PixelWord* row, const std::int32_t* indices, int n) {
    Portable::Gather(out, row, indices, n);
}

}  // namespace Sse2
#endif

}  // namespace Engine::PixelKernels
