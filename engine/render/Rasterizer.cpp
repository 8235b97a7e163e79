#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// Colours travel packed: r in the low byte, a in the high one (Color32's memory order on a
// little-endian machine). Two channels at a time go through one multiply (r and b, g and a).
constexpr std::uint32_t LaneMask = 0x00FF00FFu;
constexpr std::uint32_t OpaqueBlack = 0xFF000000u;
constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFFu;
static_assert(sizeof(Color32) == 4);
static_assert(std::endian::native == std::endian::little, "packed colours assume a little-endian machine");

inline std::uint32_t Pack(Color32 c) { return std::bit_cast<std::uint32_t>(c); }
inline Color32 Unpack(std::uint32_t v) { return std::bit_cast<Color32>(v); }
inline std::uint32_t AlphaOf(std::uint32_t c) { return c >> 24; }

// Sets n pixels to one colour, four at a time (a plain fill stores them one by one).
void FillPixels(Color32* row, std::size_t n, Color32 color) {
    typedef std::uint32_t U32x4 __attribute__((vector_size(16)));
    const std::uint32_t v = Pack(color);
    const U32x4 four = {v, v, v, v};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) std::memcpy(static_cast<void*>(row + i), &four, sizeof four);
    for (; i < n; ++i) std::memcpy(static_cast<void*>(row + i), &v, sizeof v);
}
// 0..255 to a factor 0..256 (255 becomes exactly 256).
inline std::uint32_t Factor(std::uint32_t value) { return value + (value >> 7); }

constexpr std::uint32_t LaneHalf = 0x00800080u;

// Every channel times f / 256, rounded, f in 0..256.
[[gnu::always_inline]] inline std::uint32_t Scale(std::uint32_t c, std::uint32_t f) {
    std::uint32_t rb = (((c & LaneMask) * f + LaneHalf) >> 8) & LaneMask;
    std::uint32_t ga = ((((c >> 8) & LaneMask) * f + LaneHalf) >> 8) & LaneMask;
    return rb | (ga << 8);
}

// One channel (0..255) times f / 256, rounded.
inline std::uint32_t ScaleChannel(std::uint32_t value, std::uint32_t f) { return (value * f + 128) >> 8; }

// Each channel by its own factor.
[[gnu::always_inline]] inline std::uint32_t ScaleEach(std::uint32_t c, std::uint32_t fr, std::uint32_t fg, std::uint32_t fb, std::uint32_t fa) {
    return ScaleChannel(c & 0xFF, fr) | ScaleChannel((c >> 8) & 0xFF, fg) << 8 |
           ScaleChannel((c >> 16) & 0xFF, fb) << 16 | ScaleChannel(c >> 24, fa) << 24;
}

// Bilinear filtering four texels at once, 16 bits a channel (GCC vector extensions: SSE2 on x86-64).
typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
typedef std::uint16_t U16x4 __attribute__((vector_size(8)));
typedef std::uint8_t U8x8 __attribute__((vector_size(8)));
typedef std::uint8_t U8x4 __attribute__((vector_size(4)));

typedef std::uint32_t U32x2 __attribute__((vector_size(8)));

// Built in vector registers: going through memory stalls on the narrow stores.
[[gnu::always_inline]] inline U16x8 Widen(std::uint32_t a, std::uint32_t b) {
    const U32x2 packed = {a, b};
    return __builtin_convertvector(reinterpret_cast<U8x8>(packed), U16x8);
}

// Two neighbouring texels, 16 bits a channel, in one load.
[[gnu::always_inline]] inline U16x8 LoadPair(const Color32* p) {
    U8x8 bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return __builtin_convertvector(bytes, U16x8);
}

// Across, then up; the same weights for every channel keep each one at or below its alpha.
[[gnu::always_inline]] inline std::uint32_t Bilerp(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01,
                                                   std::uint32_t t11, std::uint32_t wx, std::uint32_t wy) {
    const auto ix = static_cast<std::uint16_t>(256 - wx), jx = static_cast<std::uint16_t>(wx);
    // [bottom | top] after the horizontal step.
    const U16x8 rows = (Widen(t00, t01) * ix + Widen(t10, t11) * jx + 128) >> 8;
    const auto iy = static_cast<std::uint16_t>(256 - wy), jy = static_cast<std::uint16_t>(wy);
    const U16x4 total = (__builtin_shufflevector(rows, rows, 0, 1, 2, 3) * iy +
                         __builtin_shufflevector(rows, rows, 4, 5, 6, 7) * jy + 128) >>
                        8;
    const U8x4 bytes = __builtin_convertvector(total, U8x4);
    std::uint32_t out;
    std::memcpy(&out, &bytes, sizeof out);
    return out;
}

// Per filter weight w (0..255): 256 - w in the low four lanes, w in the high four.
struct WeightTable {
    alignas(16) std::uint16_t lanes[256][8];
};
constexpr WeightTable MakeWeights() {
    WeightTable t{};
    for (int w = 0; w < 256; ++w)
        for (int i = 0; i < 8; ++i) t.lanes[w][i] = static_cast<std::uint16_t>(i < 4 ? 256 - w : w);
    return t;
}
constexpr WeightTable Weights = MakeWeights();

[[gnu::always_inline]] inline U16x8 WeightsOf(std::uint32_t w) {
    U16x8 lanes;
    std::memcpy(&lanes, Weights.lanes[w], sizeof lanes);
    return lanes;
}

// Bilerp of the texels at p, p + 1, p + stride and p + stride + 1: the same arithmetic with the
// neighbours loaded in pairs and the weights from a table.
[[gnu::always_inline]] inline std::uint32_t BilerpAt(const Color32* p, std::int64_t stride, std::uint32_t wx,
                                                     std::uint32_t wy) {
    const U16x8 across = WeightsOf(wx);
    const U16x8 bottom = LoadPair(p) * across, top = LoadPair(p + stride) * across;
    // [bottom | top] after the horizontal step.
    const U16x8 rows = (__builtin_shufflevector(bottom, top, 0, 1, 2, 3, 8, 9, 10, 11) +
                        __builtin_shufflevector(bottom, top, 4, 5, 6, 7, 12, 13, 14, 15) + 128) >>
                       8;
    const U16x8 up = rows * WeightsOf(wy);
    const U16x4 total =
        (__builtin_shufflevector(up, up, 0, 1, 2, 3) + __builtin_shufflevector(up, up, 4, 5, 6, 7) + 128) >> 8;
    const U8x4 bytes = __builtin_convertvector(total, U8x4);
    std::uint32_t out;
    std::memcpy(&out, &bytes, sizeof out);
    return out;
}

// 255 * 65536 / a, for dividing premultiplied channels by their alpha.
constexpr std::array<std::uint32_t, 256> MakeReciprocals() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
}
constexpr std::array<std::uint32_t, 256> Reciprocals = MakeReciprocals();

inline std::uint32_t Premultiply(Color32 c) {
    std::uint32_t a = c.a;
    if (a == 255) return Pack(c);
    if (a == 0) return 0;
    // Exact rounding of v * a / 255 without a division.
    auto mul = [a](std::uint32_t v) {
        const std::uint32_t x = v * a + 128;
        return (x + (x >> 8)) >> 8;
    };
    return mul(c.r) | mul(c.g) << 8 | mul(c.b) << 16 | a << 24;
}

[[gnu::always_inline]] inline std::uint32_t Unpremultiply(std::uint32_t c) {
    std::uint32_t a = AlphaOf(c);
    if (a == 255) return c;
    if (a == 0) return 0;
    const std::uint32_t k = Reciprocals[a];
    auto div = [k](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * k + 32768) >> 16); };
    return div(c & 0xFF) | div((c >> 8) & 0xFF) << 8 | div((c >> 16) & 0xFF) << 16 | a << 24;
}

// Straight float colour (clamped) to premultiplied packed.
inline std::uint32_t PremultiplyColor(const Color& c) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    auto channel = [a](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255.0f));
    };
    std::uint32_t a8 = static_cast<std::uint32_t>(std::lround(a * 255.0f));
    return std::min(channel(c.r), a8) | std::min(channel(c.g), a8) << 8 | std::min(channel(c.b), a8) << 16 | a8 << 24;
}

inline Color StraightColor(std::uint32_t premultiplied) {
    Color32 c = Unpack(Unpremultiply(premultiplied));
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

std::int64_t WrapIndex(std::int64_t index, std::int64_t size, TextureWrapMode mode) {
    if (index >= 0 && index < size) return index;
    switch (mode) {
        case TextureWrapMode::Clamp:
            return index < 0 ? 0 : size - 1;
        case TextureWrapMode::Mirror: {
            std::int64_t period = 2 * size;
            std::int64_t m = index % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default: {
            std::int64_t m = index % size;
            return m < 0 ? m + size : m;
        }
    }
}

// --- premultiplied texels, kept per texture until its pixels change

struct CachedTexels {
    std::weak_ptr<const Object> owner;
    std::uint32_t updateCount = 0;
    int width = 0;
    int height = 0;
    // Empty when every texel is opaque: the texture's own pixels are then already premultiplied.
    std::vector<Color32> premultiplied;
    int lastUsedFrame = 0;
};

constexpr int CacheKeepFrames = 120;

std::unordered_map<const Texture*, CachedTexels>& TexelCache() {
    static auto* cache = new std::unordered_map<const Texture*, CachedTexels>;
    return *cache;
}

void Rebuild(CachedTexels& entry, const Texture& texture, std::span<const Color32> pixels) {
    entry.owner = texture.weak_from_this();
    entry.updateCount = texture.updateCount();
    entry.width = texture.width();
    entry.height = texture.height();
    bool opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 255; });
    if (opaque) {
        std::vector<Color32>().swap(entry.premultiplied);
        return;
    }
    entry.premultiplied.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) entry.premultiplied[i] = Unpack(Premultiply(pixels[i]));
}

// The texture's texels premultiplied, or null for a destroyed texture.
const Color32* PremultipliedTexels(const Texture& texture, std::vector<Color32>& uncached) {
    if (!texture.IsAlive()) return nullptr;
    std::span<const Color32> pixels = texture.pixelBuffer();
    if (texture.weak_from_this().expired()) {
        // Not owned by a shared_ptr: nothing tells when it goes, so it is not cached.
        uncached.resize(pixels.size());
        bool opaque = true;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            uncached[i] = Unpack(Premultiply(pixels[i]));
            opaque = opaque && pixels[i].a == 255;
        }
        return opaque ? pixels.data() : uncached.data();
    }
    CachedTexels& entry = TexelCache()[&texture];
    auto owner = entry.owner.lock();
    if (owner.get() != &texture || entry.updateCount != texture.updateCount() || entry.width != texture.width() ||
        entry.height != texture.height())
        Rebuild(entry, texture, pixels);
    entry.lastUsedFrame = Time::frameCount();
    return entry.premultiplied.empty() ? pixels.data() : entry.premultiplied.data();
}

// An attribute over the triangle: value at the centre of pixel (x, y) = base + dx * x + dy * y.
struct Plane {
    double base = 0;
    double dx = 0;
    double dy = 0;
    double At(int x, int y) const { return base + dx * x + dy * y; }
};

struct Edge {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t bias = 0;
};

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// 28.4 fixed point; far-away coordinates are pulled in so that the edge products stay in 64 bits.
inline std::int64_t ToFixed(float value) {
    constexpr double limit = 16777216.0;
    double v = std::isfinite(value) ? std::clamp(static_cast<double>(value), -limit, limit) : 0.0;
    return std::llround(v * 16.0);
}

float BlendFactor(BlendMode mode, float source, float sourceAlpha, float dest, float destAlpha, bool alphaChannel) {
    switch (mode) {
        case BlendMode::Zero: return 0;
        case BlendMode::One: return 1;
        case BlendMode::DstColor: return dest;
        case BlendMode::SrcColor: return source;
        case BlendMode::OneMinusDstColor: return 1 - dest;
        case BlendMode::SrcAlpha: return sourceAlpha;
        case BlendMode::OneMinusSrcColor: return 1 - source;
        case BlendMode::DstAlpha: return destAlpha;
        case BlendMode::OneMinusDstAlpha: return 1 - destAlpha;
        case BlendMode::SrcAlphaSaturate: return alphaChannel ? 1.0f : std::min(sourceAlpha, 1 - destAlpha);
        case BlendMode::OneMinusSrcAlpha: return 1 - sourceAlpha;
    }
    return 0;
}

// --- span kernels

enum class Sampling { White, Point, Bilinear };

// Texture coordinates along a span in 16.16 fixed point texels.
struct TexelWalk {
    const Color32* texels = nullptr;
    std::int64_t width = 1;
    std::int64_t height = 1;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    std::int64_t U = 0, V = 0, dU = 0, dV = 0;

    void Step() {
        U += dU;
        V += dV;
    }
};

TexelWalk MakeWalk(const Color32* texels, int width, int height, TextureWrapMode wrap, bool bilinear, double u,
                   double v, double dudx, double dvdx) {
    const double offset = bilinear ? 0.5 : 0.0;
    auto fixed = [](double value) {
        // 2^40 texels: far repeats stay in 64 bits.
        return std::llround(std::clamp(value * 65536.0, -1099511627776.0, 1099511627776.0));
    };
    TexelWalk walk;
    walk.texels = texels;
    walk.width = width;
    walk.height = height;
    walk.wrap = wrap;
    walk.U = fixed(u * width - offset);
    walk.V = fixed(v * height - offset);
    walk.dU = fixed(dudx * width);
    walk.dV = fixed(dvdx * height);
    return walk;
}

[[gnu::always_inline]] inline std::uint32_t SamplePoint(const TexelWalk& w) {
    std::int64_t tx = w.U >> 16, ty = w.V >> 16;
    if (tx < 0 || tx >= w.width) tx = WrapIndex(tx, w.width, w.wrap);
    if (ty < 0 || ty >= w.height) ty = WrapIndex(ty, w.height, w.wrap);
    return Pack(w.texels[ty * w.width + tx]);
}

[[gnu::always_inline]] inline std::uint32_t SampleBilinear(const TexelWalk& w) {
    const std::int64_t tx = w.U >> 16, ty = w.V >> 16;
    const auto wx = static_cast<std::uint32_t>((w.U >> 8) & 255);
    const auto wy = static_cast<std::uint32_t>((w.V >> 8) & 255);
    if (tx >= 0 && tx < w.width - 1 && ty >= 0 && ty < w.height - 1) {
        const Color32* p = w.texels + ty * w.width + tx;
        const std::uint32_t t00 = Pack(p[0]), t10 = Pack(p[1]), t01 = Pack(p[w.width]), t11 = Pack(p[w.width + 1]);
        // Inside a flat area (a stretched panel, a solid shape) there is nothing to filter.
        if (t00 == t10 && t00 == t01 && t00 == t11) return t00;
        return Bilerp(t00, t10, t01, t11, wx, wy);
    }
    const std::int64_t xa = WrapIndex(tx, w.width, w.wrap), xb = WrapIndex(tx + 1, w.width, w.wrap);
    const std::int64_t ya = WrapIndex(ty, w.height, w.wrap), yb = WrapIndex(ty + 1, w.height, w.wrap);
    return Bilerp(Pack(w.texels[ya * w.width + xa]), Pack(w.texels[ya * w.width + xb]),
                  Pack(w.texels[yb * w.width + xa]), Pack(w.texels[yb * w.width + xb]), wx, wy);
}

// A flat vertex colour as premultiplied factors 0..256.
struct Tinting {
    enum class Kind { None, Uniform, PerChannel };
    Kind kind = Kind::None;
    std::uint32_t r = 256, g = 256, b = 256, a = 256;
};

Tinting FlatTint(const Color& c) {
    auto factor = [](float value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 256.0f + 0.5f);
    };
    Tinting t;
    t.a = factor(c.a);
    t.r = factor(c.r * c.a);
    t.g = factor(c.g * c.a);
    t.b = factor(c.b * c.a);
    if (t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256)
        t.kind = Tinting::Kind::None;
    else if (t.r == t.a && t.g == t.a && t.b == t.a)
        t.kind = Tinting::Kind::Uniform;
    else
        t.kind = Tinting::Kind::PerChannel;
    return t;
}

void ApplyTint(const Tinting& t, std::uint32_t* source, int n) {
    if (t.kind == Tinting::Kind::Uniform)
        for (int i = 0; i < n; ++i) source[i] = Scale(source[i], t.a);
    else if (t.kind == Tinting::Kind::PerChannel)
        for (int i = 0; i < n; ++i) source[i] = ScaleEach(source[i], t.r, t.g, t.b, t.a);
}

// Premultiplied "over" into a straight-alpha pixel, stored back straight.
[[gnu::always_inline]] inline void BlendOverStraight(Color32& stored, std::uint32_t src) {
    const std::uint32_t sa = AlphaOf(src);
    if (sa == 0) return;
    const std::uint32_t dst = Pack(stored);
    const std::uint32_t da = AlphaOf(dst);
    if (sa == 255 || da == 0) {
        stored = Unpack(Unpremultiply(src));
        return;
    }
    const std::uint32_t inverse = 256 - Factor(sa);
    if (da == 255) {
        stored = Unpack(((src + Scale(dst, inverse)) & 0x00FFFFFFu) | OpaqueBlack);
        return;
    }
    const std::uint32_t dstPremultiplied = Scale(dst, Factor(da)) & 0x00FFFFFFu;
    const std::uint32_t outAlpha = std::min<std::uint32_t>(255, sa + (da * inverse >> 8));
    const std::uint32_t color = ((src & 0x00FFFFFFu) + Scale(dstPremultiplied, inverse)) & 0x00FFFFFFu;
    stored = Unpack(Unpremultiply(color | outAlpha << 24));
}

template <Tinting::Kind tint>
[[gnu::always_inline]] inline std::uint32_t Tint(std::uint32_t src, const Tinting& t) {
    if constexpr (tint == Tinting::Kind::Uniform)
        return Scale(src, t.a);
    else if constexpr (tint == Tinting::Kind::PerChannel)
        return ScaleEach(src, t.r, t.g, t.b, t.a);
    else
        return src;
}

template <bool opaque>
[[gnu::always_inline]] inline void Over(Color32& stored, std::uint32_t src) {
    if constexpr (opaque) {
        const std::uint32_t sa = AlphaOf(src);
        if (sa == 0) return;
        stored = Unpack(sa == 255 ? src : (src + Scale(Pack(stored), 256 - Factor(sa))) | OpaqueBlack);
    } else {
        BlendOverStraight(stored, src);
    }
}

// One premultiplied colour over a run (an untextured quad). Neighbours usually hold the same colour,
// so a pixel equal to the one before it takes the same result.
template <bool opaque>
void ConstantOver(Color32* row, int n, std::uint32_t src) {
    const std::uint32_t sa = AlphaOf(src);
    if (sa == 0 || n <= 0) return;
    if (sa == 255) {
        // Opaque colour replaces, on either kind of target (premultiplied and straight agree).
        FillPixels(row, static_cast<std::size_t>(n), Unpack(src));
        return;
    }
    Color32 before = row[0];
    Over<opaque>(row[0], src);
    Color32 after = row[0];
    for (int i = 1; i < n; ++i) {
        if (row[i] == before) {
            row[i] = after;
            continue;
        }
        before = row[i];
        Over<opaque>(row[i], src);
        after = row[i];
    }
}

// The steps [first, last) of a span.
struct StepRange {
    int first = 0;
    int last = 0;
};

// The steps i in [0, n) at which (c + i * dc) >> 16 lies in [lo, hi].
StepRange StepsWithin(std::int64_t c, std::int64_t dc, std::int64_t lo, std::int64_t hi, int n) {
    if (hi < lo || n <= 0) return {};
    const std::int64_t low = lo * 65536, high = (hi + 1) * 65536 - 1;
    std::int64_t first = 0, last = n - 1;
    if (dc == 0) {
        if (c < low || c > high) return {};
    } else if (dc > 0) {
        first = std::max(first, CeilDiv(low - c, dc));
        last = std::min(last, FloorDiv(high - c, dc));
    } else {
        first = std::max(first, CeilDiv(high - c, dc));
        last = std::min(last, FloorDiv(low - c, dc));
    }
    if (first > last) return {};
    return {static_cast<int>(first), static_cast<int>(last + 1)};
}

// Where along a span every texel a sample reads lies inside the texture, so no wrapping is needed.
template <Sampling sampling>
StepRange InteriorSteps(const TexelWalk& w, int n) {
    const std::int64_t reach = sampling == Sampling::Bilinear ? 1 : 0;
    const StepRange across = StepsWithin(w.U, w.dU, 0, w.width - 1 - reach, n);
    const StepRange up = StepsWithin(w.V, w.dV, 0, w.height - 1 - reach, n);
    const StepRange both{std::max(across.first, up.first), std::min(across.last, up.last)};
    return both.first < both.last ? both : StepRange{};
}

// Calls each(i, texel) along the span. The part of the span that stays inside the texture samples
// without wrapping, its walk kept in locals (stores through the pixel rows may alias any member).
template <Sampling sampling, typename Each>
[[gnu::always_inline]] inline void WalkSpan(const TexelWalk& walk, int n, Each&& each) {
    if constexpr (sampling == Sampling::White) {
        for (int i = 0; i < n; ++i) each(i, OpaqueWhite);
    } else {
        const StepRange inside = InteriorSteps<sampling>(walk, n);
        TexelWalk edge = walk;
        auto wrapped = [&each](TexelWalk w, int from, int to) {
            for (int i = from; i < to; ++i, w.Step())
                each(i, sampling == Sampling::Point ? SamplePoint(w) : SampleBilinear(w));
            return w;
        };
        edge = wrapped(edge, 0, inside.first);
        const Color32* const texels = walk.texels;
        const std::int64_t width = walk.width, dU = walk.dU, dV = walk.dV;
        std::int64_t U = edge.U, V = edge.V;
        auto bilinear = [texels, width](std::int64_t u, std::int64_t v) __attribute__((always_inline)) {
            return BilerpAt(texels + (v >> 16) * width + (u >> 16), width, static_cast<std::uint32_t>((u >> 8) & 255),
                            static_cast<std::uint32_t>((v >> 8) & 255));
        };
        int i = inside.first;
        if constexpr (sampling == Sampling::Point) {
            for (; i < inside.last; ++i, U += dU, V += dV) each(i, Pack(texels[(V >> 16) * width + (U >> 16)]));
        } else {
            // Two at a time: both samples are read before either pixel is written.
            for (; i + 1 < inside.last; i += 2, U += 2 * dU, V += 2 * dV) {
                const std::uint32_t first = bilinear(U, V), second = bilinear(U + dU, V + dV);
                each(i, first);
                each(i + 1, second);
            }
            for (; i < inside.last; ++i, U += dU, V += dV) each(i, bilinear(U, V));
        }
        edge.U = U;
        edge.V = V;
        wrapped(edge, inside.last, n);
    }
}

// Bilinear sampling that lands on texel corners along the whole span (a texture drawn texel on
// pixel) gives the nearest texel exactly.
Sampling Simplified(Sampling sampling, const TexelWalk& w) {
    if (sampling == Sampling::Bilinear && (w.dU & 0xFFFF) == 0 && (w.dV & 0xFFFF) == 0 && (w.U & 0xFF00) == 0 &&
        (w.V & 0xFF00) == 0)
        return Sampling::Point;
    return sampling;
}

void SampleSpan(Sampling sampling, const TexelWalk& walk, std::uint32_t* out, int n) {
    auto store = [out](int i, std::uint32_t texel) __attribute__((always_inline)) { out[i] = texel; };
    switch (Simplified(sampling, walk)) {
        case Sampling::White: std::fill(out, out + n, OpaqueWhite); break;
        case Sampling::Point: WalkSpan<Sampling::Point>(walk, n, store); break;
        case Sampling::Bilinear: WalkSpan<Sampling::Bilinear>(walk, n, store); break;
    }
}

template <Sampling sampling, Tinting::Kind tint, bool opaque>
void OverSpanKernel(Color32* row, int n, const TexelWalk& walk, const Tinting& t) {
    WalkSpan<sampling>(walk, n, [row, t](int i, std::uint32_t texel) __attribute__((always_inline)) {
        Over<opaque>(row[i], Tint<tint>(texel, t));
    });
}

template <Sampling sampling, Tinting::Kind tint>
void OverSpanTinted(bool opaque, Color32* row, int n, const TexelWalk& walk, const Tinting& t) {
    if (opaque)
        OverSpanKernel<sampling, tint, true>(row, n, walk, t);
    else
        OverSpanKernel<sampling, tint, false>(row, n, walk, t);
}

template <Sampling sampling>
void OverSpanSampled(const Tinting& t, bool opaque, Color32* row, int n, const TexelWalk& walk) {
    switch (t.kind) {
        case Tinting::Kind::None: OverSpanTinted<sampling, Tinting::Kind::None>(opaque, row, n, walk, t); break;
        case Tinting::Kind::Uniform: OverSpanTinted<sampling, Tinting::Kind::Uniform>(opaque, row, n, walk, t); break;
        case Tinting::Kind::PerChannel:
            OverSpanTinted<sampling, Tinting::Kind::PerChannel>(opaque, row, n, walk, t);
            break;
    }
}

void OverSpan(Sampling sampling, const Tinting& t, bool opaque, Color32* row, int n, const TexelWalk& walk) {
    switch (Simplified(sampling, walk)) {
        case Sampling::White: {
            // Untextured: one colour for the whole span.
            std::uint32_t src = OpaqueWhite;
            if (t.kind == Tinting::Kind::Uniform)
                src = Tint<Tinting::Kind::Uniform>(OpaqueWhite, t);
            else if (t.kind == Tinting::Kind::PerChannel)
                src = Tint<Tinting::Kind::PerChannel>(OpaqueWhite, t);
            if (opaque)
                ConstantOver<true>(row, n, src);
            else
                ConstantOver<false>(row, n, src);
            break;
        }
        case Sampling::Point: OverSpanSampled<Sampling::Point>(t, opaque, row, n, walk); break;
        case Sampling::Bilinear: OverSpanSampled<Sampling::Bilinear>(t, opaque, row, n, walk); break;
    }
}

}  // namespace

RenderTarget RenderTarget::Of(Texture& texture, bool opaque) {
    RenderTarget target;
    target.pixels = texture.pixelBuffer().data();
    target.width = texture.width();
    target.height = texture.height();
    target.scissor = RectInt(0, 0, texture.width(), texture.height());
    target.opaque = opaque;
    return target;
}

struct Rasterizer::Scratch {
    std::vector<std::uint32_t> source;
    std::vector<std::uint8_t> coverage;
    std::vector<Fragment> fragments;
    std::vector<Color32> colors;
    std::vector<Color32> uncachedTexels;
};

struct Rasterizer::Setup {
    const RasterState* state = nullptr;
    const Color32* texels = nullptr;
    int textureWidth = 1;
    int textureHeight = 1;
    bool bilinear = false;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    // Normalised texture coordinates.
    Plane u, v;
    // Straight colour, 0..1.
    Plane r, g, b, a;
    bool flatColor = true;
    Color flat;
    Plane clipX, clipY;
    BlendState blend;
};

Rasterizer::Rasterizer(const RenderTarget& target) : target_(target), scratch_(std::make_unique<Scratch>()) {
    RectInt full(0, 0, target.width, target.height);
    int xMin = std::max(full.xMin(), target.scissor.xMin());
    int yMin = std::max(full.yMin(), target.scissor.yMin());
    int xMax = std::min(full.xMax(), target.scissor.xMax());
    int yMax = std::min(full.yMax(), target.scissor.yMax());
    target_.scissor = RectInt(xMin, yMin, std::max(0, xMax - xMin), std::max(0, yMax - yMin));
    std::size_t width = static_cast<std::size_t>(std::max(1, target.width));
    scratch_->source.resize(width);
    scratch_->coverage.resize(width);
}

Rasterizer::~Rasterizer() = default;

void Rasterizer::Clear(Color32 color) {
    if (target_.opaque) color.a = 255;
    const RectInt& s = target_.scissor;
    for (int y = s.yMin(); y < s.yMax(); ++y) {
        Color32* row = target_.pixels + static_cast<std::size_t>(y) * target_.width;
        FillPixels(row + s.xMin(), static_cast<std::size_t>(s.xMax() - s.xMin()), color);
    }
}

void Rasterizer::ClearStencil() {
    if (!target_.stencil) return;
    const RectInt& s = target_.scissor;
    for (int y = s.yMin(); y < s.yMax(); ++y) {
        std::uint8_t* row = target_.stencil + static_cast<std::size_t>(y) * target_.width;
        std::fill(row + s.xMin(), row + s.xMax(), std::uint8_t{0});
    }
}

void Rasterizer::DrawTriangles(std::span<const RasterVertex> vertices, std::span<const std::uint32_t> indices,
                               const RasterState& state) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        DrawTriangle(vertices[a], vertices[b], vertices[c], state);
    }
}

void Rasterizer::DrawRect(const Rect& pixels, const RasterState& state, Color color, const Rect& uv) {
    RasterVertex corners[4];
    const Vector2 positions[4] = {{pixels.xMin(), pixels.yMin()},
                                  {pixels.xMin(), pixels.yMax()},
                                  {pixels.xMax(), pixels.yMax()},
                                  {pixels.xMax(), pixels.yMin()}};
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = positions[i];
        corners[i].uv = uvs[i];
        corners[i].color = color;
        corners[i].clipPosition = positions[i];
    }
    DrawTriangle(corners[0], corners[1], corners[2], state);
    DrawTriangle(corners[2], corners[3], corners[0], state);
}

void Rasterizer::DrawTriangle(const RasterVertex& va, const RasterVertex& vb, const RasterVertex& vc,
                              const RasterState& state) {
    const RectInt& scissor = target_.scissor;
    if (scissor.width() <= 0 || scissor.height() <= 0 || !target_.pixels) return;
    if (!state.colorWrite && !state.coverageOut &&
        (state.stencilMode == StencilMode::Off || state.stencilMode == StencilMode::Test || !target_.stencil))
        return;

    const RasterVertex* v[3] = {&va, &vb, &vc};
    std::int64_t fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = ToFixed(v[i]->position.x);
        fy[i] = ToFixed(v[i]->position.y);
    }
    std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    if (area == 0) return;
    if (area < 0) {
        // Either winding draws (mirrored sprites turn their triangles over).
        std::swap(v[1], v[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
    }

    // Rows and columns whose pixel centres (16 * i + 8) can lie inside.
    std::int64_t minX = std::min({fx[0], fx[1], fx[2]}), maxX = std::max({fx[0], fx[1], fx[2]});
    std::int64_t minY = std::min({fy[0], fy[1], fy[2]}), maxY = std::max({fy[0], fy[1], fy[2]});
    std::int64_t x0 = std::max<std::int64_t>(CeilDiv(minX - 8, 16), scissor.xMin());
    std::int64_t x1 = std::min<std::int64_t>(FloorDiv(maxX - 8, 16), scissor.xMax() - 1);
    std::int64_t y0 = std::max<std::int64_t>(CeilDiv(minY - 8, 16), scissor.yMin());
    std::int64_t y1 = std::min<std::int64_t>(FloorDiv(maxY - 8, 16), scissor.yMax() - 1);
    if (x0 > x1 || y0 > y1) return;

    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        Edge& e = edges[i];
        e.dx = fx[j] - fx[i];
        e.dy = fy[j] - fy[i];
        e.ax = fx[i];
        e.ay = fy[i];
        // Top-left rule for counter-clockwise triangles, y up: left edges run down, top edges run left.
        bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx < 0);
        e.bias = topLeft ? 0 : 1;
    }

    Setup setup;
    setup.state = &state;
    if (state.texture) {
        setup.texels = PremultipliedTexels(*state.texture, scratch_->uncachedTexels);
        if (!setup.texels) return;
        setup.textureWidth = state.texture->width();
        setup.textureHeight = state.texture->height();
        setup.bilinear = !state.pointSampling && state.texture->filterMode() != FilterMode::Point;
        setup.wrap = state.texture->wrapMode();
    }
    setup.blend = state.blend;

    // Attribute planes from the unsnapped positions.
    const double px0 = v[0]->position.x, py0 = v[0]->position.y;
    const double e1x = v[1]->position.x - px0, e1y = v[1]->position.y - py0;
    const double e2x = v[2]->position.x - px0, e2y = v[2]->position.y - py0;
    const double det = e1x * e2y - e2x * e1y;
    auto plane = [&](double a0, double a1, double a2) {
        Plane p;
        if (det == 0 || !std::isfinite(det)) {
            p.base = a0;
            return p;
        }
        p.dx = ((a1 - a0) * e2y - (a2 - a0) * e1y) / det;
        p.dy = ((a2 - a0) * e1x - (a1 - a0) * e2x) / det;
        p.base = a0 - p.dx * (px0 - 0.5) - p.dy * (py0 - 0.5);
        return p;
    };
    setup.u = plane(v[0]->uv.x, v[1]->uv.x, v[2]->uv.x);
    setup.v = plane(v[0]->uv.y, v[1]->uv.y, v[2]->uv.y);
    const Color c0 = v[0]->color * state.colorScale, c1 = v[1]->color * state.colorScale,
                c2 = v[2]->color * state.colorScale;
    setup.flatColor = c0 == c1 && c1 == c2;
    setup.flat = c0;
    if (!setup.flatColor) {
        setup.r = plane(c0.r, c1.r, c2.r);
        setup.g = plane(c0.g, c1.g, c2.g);
        setup.b = plane(c0.b, c1.b, c2.b);
        setup.a = plane(c0.a, c1.a, c2.a);
    }
    if (state.hasClipRect) {
        setup.clipX = plane(v[0]->clipPosition.x, v[1]->clipPosition.x, v[2]->clipPosition.x);
        setup.clipY = plane(v[0]->clipPosition.y, v[1]->clipPosition.y, v[2]->clipPosition.y);
    }

    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::int64_t py = 16 * y + 8;
        std::int64_t spanStart = x0, spanEnd = x1;
        bool empty = false;
        for (const Edge& e : edges) {
            // E(px) = dx * (py - ay) - dy * (px - ax) >= bias, solved for the column.
            const std::int64_t rowValue = e.dx * (py - e.ay) + e.dy * e.ax;
            const std::int64_t a = -e.dy;
            if (a == 0) {
                if (rowValue < e.bias) empty = true;
                continue;
            }
            const std::int64_t n = e.bias - rowValue - 8 * a;
            if (a > 0)
                spanStart = std::max(spanStart, CeilDiv(n, 16 * a));
            else
                spanEnd = std::min(spanEnd, FloorDiv(n, 16 * a));
        }
        if (empty || spanStart > spanEnd) continue;
        DrawSpan(setup, static_cast<int>(y), static_cast<int>(spanStart), static_cast<int>(spanEnd));
    }
}

void Rasterizer::DrawSpan(const Setup& s, int y, int xs, int xe) {
    const RasterState& state = *s.state;
    const int n = xe - xs + 1;
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.width);
    std::uint8_t* stencilRow = target_.stencil ? target_.stencil + rowStart : nullptr;
    const bool stencilTest = stencilRow && state.stencilMode != StencilMode::Off;
    const bool needCoverage = state.hasClipRect || state.maskCoverage || stencilTest;
    const Sampling sampling = !s.texels ? Sampling::White : s.bilinear ? Sampling::Bilinear : Sampling::Point;
    const TexelWalk walk = s.texels ? MakeWalk(s.texels, s.textureWidth, s.textureHeight, s.wrap, s.bilinear,
                                               s.u.At(xs, y), s.v.At(xs, y), s.u.dx, s.v.dx)
                                    : TexelWalk();
    const Tinting tint = s.flatColor ? FlatTint(s.flat) : Tinting();

    // The common draw (texture times a flat colour, blended over) in one pass.
    if (!state.pass && !needCoverage && !state.coverageOut && state.colorWrite && s.blend.IsAlpha() && s.flatColor) {
        OverSpan(sampling, tint, target_.opaque, target_.pixels + rowStart + xs, n, walk);
        return;
    }

    // 1. Texels, premultiplied.
    std::uint32_t* source = scratch_->source.data();
    SampleSpan(sampling, walk, source, n);

    // 2. Colour: the renderer's own drawing or a material pass.
    const bool premultipliedPass = state.pass && state.context && state.pass->shadesPremultiplied();
    if (state.pass && state.context && !premultipliedPass) {
        auto& fragments = scratch_->fragments;
        if (fragments.size() < static_cast<std::size_t>(n)) fragments.resize(static_cast<std::size_t>(n));
        double u = s.u.At(xs, y), v = s.v.At(xs, y);
        for (int i = 0; i < n; ++i, u += s.u.dx, v += s.v.dx) {
            Fragment& f = fragments[static_cast<std::size_t>(i)];
            f.texel = StraightColor(source[i]);
            f.color = s.flatColor ? s.flat
                                  : Color(static_cast<float>(s.r.At(xs + i, y)), static_cast<float>(s.g.At(xs + i, y)),
                                          static_cast<float>(s.b.At(xs + i, y)), static_cast<float>(s.a.At(xs + i, y)));
            f.uv = {static_cast<float>(u), static_cast<float>(v)};
            f.result = f.texel * f.color;
        }
        state.pass->Shade(*state.context, std::span<Fragment>(fragments.data(), static_cast<std::size_t>(n)));
        for (int i = 0; i < n; ++i) source[i] = PremultiplyColor(fragments[static_cast<std::size_t>(i)].result);
    } else if (s.flatColor) {
        ApplyTint(tint, source, n);
    } else {
        // Straight colours interpolated in 8.16 fixed point (0..256), premultiplied per pixel.
        auto fixedAt = [&](const Plane& p) {
            return static_cast<std::int32_t>(std::lround(std::clamp(p.At(xs, y), 0.0, 1.0) * 256.0 * 65536.0));
        };
        auto step = [](const Plane& p) { return static_cast<std::int32_t>(std::lround(p.dx * 256.0 * 65536.0)); };
        std::int32_t R = fixedAt(s.r), G = fixedAt(s.g), B = fixedAt(s.b), A = fixedAt(s.a);
        const std::int32_t dR = step(s.r), dG = step(s.g), dB = step(s.b), dA = step(s.a);
        auto channel = [](std::int32_t value) {
            return static_cast<std::uint32_t>(std::clamp(value >> 16, 0, 256));
        };
        for (int i = 0; i < n; ++i, R += dR, G += dG, B += dB, A += dA) {
            const std::uint32_t fa = channel(A);
            const std::uint32_t fr = ScaleChannel(channel(R), fa), fg = ScaleChannel(channel(G), fa),
                                fb = ScaleChannel(channel(B), fa);
            source[i] = ScaleEach(source[i], fr, fg, fb, fa);
        }
    }
    if (premultipliedPass) {
        auto& colors = scratch_->colors;
        if (colors.size() < static_cast<std::size_t>(n)) colors.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) colors[static_cast<std::size_t>(i)] = Unpack(source[i]);
        state.pass->ShadePremultiplied(*state.context, std::span<Color32>(colors.data(), static_cast<std::size_t>(n)));
        for (int i = 0; i < n; ++i) source[i] = Pack(colors[static_cast<std::size_t>(i)]);
    }

    // 3. Coverage: clip rectangle, sprite masks, stencil.
    std::uint8_t* coverage = needCoverage ? scratch_->coverage.data() : nullptr;
    if (coverage) {
        std::fill(coverage, coverage + n, std::uint8_t{255});
        if (state.hasClipRect) {
            const Rect& r = state.clipRect;
            const float softX = state.clipSoftness.x, softY = state.clipSoftness.y;
            double cx = s.clipX.At(xs, y), cy = s.clipY.At(xs, y);
            for (int i = 0; i < n; ++i, cx += s.clipX.dx, cy += s.clipY.dx) {
                const float px = static_cast<float>(cx), py = static_cast<float>(cy);
                if (px < r.xMin() || px > r.xMax() || py < r.yMin() || py > r.yMax()) {
                    coverage[i] = 0;
                    continue;
                }
                if (softX > 0 || softY > 0) {
                    float fx = softX > 0 ? std::min(1.0f, std::min(px - r.xMin(), r.xMax() - px) / softX) : 1.0f;
                    float fy = softY > 0 ? std::min(1.0f, std::min(py - r.yMin(), r.yMax() - py) / softY) : 1.0f;
                    coverage[i] = static_cast<std::uint8_t>(std::lround(fx * fy * 255.0f));
                }
            }
        }
        if (state.maskCoverage) {
            const std::uint8_t* mask = state.maskCoverage + rowStart + xs;
            for (int i = 0; i < n; ++i)
                if ((mask[i] != 0) != state.visibleInsideMask) coverage[i] = 0;
        }
        if (stencilTest) {
            const std::uint8_t want = state.stencilMode == StencilMode::Decrement
                                          ? static_cast<std::uint8_t>(state.stencilRef + 1)
                                          : state.stencilRef;
            for (int i = 0; i < n; ++i)
                if (stencilRow[xs + i] != want) coverage[i] = 0;
        }
    }

    // 4. Writes other than colour.
    if (state.coverageOut) {
        const std::uint32_t cutoff =
            static_cast<std::uint32_t>(std::clamp(std::floor(state.coverageCutoff * 255.0f), 0.0f, 255.0f));
        std::uint8_t* out = state.coverageOut + rowStart + xs;
        for (int i = 0; i < n; ++i)
            if ((!coverage || coverage[i]) && AlphaOf(source[i]) > cutoff) out[i] = 1;
        return;
    }
    if (stencilRow && (state.stencilMode == StencilMode::Increment || state.stencilMode == StencilMode::Decrement)) {
        const std::uint8_t value = state.stencilMode == StencilMode::Increment
                                       ? static_cast<std::uint8_t>(state.stencilRef + 1)
                                       : state.stencilRef;
        for (int i = 0; i < n; ++i)
            if ((!coverage || coverage[i]) && AlphaOf(source[i]) > 0) stencilRow[xs + i] = value;
    }
    if (!state.colorWrite) return;
    if (coverage) {
        for (int i = 0; i < n; ++i)
            if (coverage[i] != 255) source[i] = coverage[i] ? Scale(source[i], Factor(coverage[i])) : 0;
    }

    // 5. Blending.
    Color32* const targetRow = target_.pixels + rowStart + xs;
    auto load = [targetRow](int i) { return Pack(targetRow[i]); };
    auto store = [targetRow](int i, std::uint32_t value) { targetRow[i] = Unpack(value); };

    if (s.blend.IsAlpha()) {
        if (target_.opaque) {
            for (int i = 0; i < n; ++i) {
                const std::uint32_t src = source[i];
                const std::uint32_t sa = AlphaOf(src);
                if (sa == 0) continue;
                if (sa == 255) {
                    store(i, src);
                    continue;
                }
                store(i, (src + Scale(load(i), 256 - Factor(sa))) | OpaqueBlack);
            }
        } else {
            for (int i = 0; i < n; ++i) BlendOverStraight(targetRow[i], source[i]);
        }
        return;
    }
    if (!s.blend.enabled) {
        for (int i = 0; i < n; ++i) {
            if (coverage && !coverage[i]) continue;
            std::uint32_t out = Unpremultiply(source[i]);
            store(i, target_.opaque ? out | OpaqueBlack : out);
        }
        return;
    }
    const BlendState& b = s.blend;
    for (int i = 0; i < n; ++i) {
        if (coverage && !coverage[i]) continue;
        const Color src = StraightColor(source[i]);
        const Color32 d8 = Unpack(load(i));
        const Color dst(d8.r / 255.0f, d8.g / 255.0f, d8.b / 255.0f, d8.a / 255.0f);
        auto mix = [&](float sc, float dc, BlendMode sm, BlendMode dm, bool alpha) {
            float fs = BlendFactor(sm, sc, src.a, dc, dst.a, alpha);
            float fd = BlendFactor(dm, sc, src.a, dc, dst.a, alpha);
            return sc * fs + dc * fd;
        };
        Color out(mix(src.r, dst.r, b.srcColor, b.dstColor, false), mix(src.g, dst.g, b.srcColor, b.dstColor, false),
                  mix(src.b, dst.b, b.srcColor, b.dstColor, false), mix(src.a, dst.a, b.srcAlpha, b.dstAlpha, true));
        Color32 result(out);
        if (target_.opaque) result.a = 255;
        store(i, Pack(result));
    }
}

void Rasterizer::TrimTextureCache() {
    auto& cache = TexelCache();
    const int frame = Time::frameCount();
    for (auto it = cache.begin(); it != cache.end();) {
        auto owner = it->second.owner.lock();
        bool gone = !owner || owner.get() != it->first || owner->IsDestroyed();
        if (gone || frame - it->second.lastUsedFrame > CacheKeepFrames)
            it = cache.erase(it);
        else
            ++it;
    }
}

std::size_t Rasterizer::textureCacheSize() { return TexelCache().size(); }

}  // namespace Engine
