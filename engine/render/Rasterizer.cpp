/*
 * Draws triangles, quads and rectangles into 32-bit pixel memory on the CPU, one row at a time. A
 * quad is first tried as an axis-aligned rectangle fed from a shared cache of scaled rows; what
 * that path declines is split into two triangles. A triangle is snapped to sixteenths of a pixel,
 * its attributes become planes, and each row's span is solved from integer edge inequalities. A
 * span is blended in one pass or goes through buffers that later spans reuse, so one rasteriser
 * serves one draw at a time. A deferred clear must be settled before pixels are touched.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/BlendRoutine.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/PixelMath.h"
#include "engine/render/ScaledRows.h"
#include "engine/render/TexelFilter.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace RasterSpans {
namespace {

using Pixels::PixelWord;

constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFFu;
// Slots of a float pass's results by texel: 2^12.
constexpr int MemoBitsOfRaster = 12;

// An attribute over the triangle: value at the centre of pixel (x, y) = base + dx * x + dy * y.
struct Plane {
    double base = 0;
    double dx = 0;
    double dy = 0;
    double At(int x, int y) const { return base + dx * x + dy * y; }
};

// The attribute planes of a triangle, from its unsnapped corners.
class PlaneBuilder {
public:
    // Keeps corner a and the two edges leaving it; det_ is twice the signed area they span. Of()
    // must be given its values in this same corner order.
    PlaneBuilder(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
        : px0_(a.position.x), py0_(a.position.y) {
        e1x_ = b.position.x - px0_;
        e1y_ = b.position.y - py0_;
        e2x_ = c.position.x - px0_;
        e2y_ = c.position.y - py0_;
        det_ = e1x_ * e2y_ - e2x_ * e1y_;
    }

    // Solves for the gradient by Cramer's rule. With corners (0, 0), (10, 0), (0, 10) and values
    // 0, 1, 0, det_ is 100, dx is 1 * 10 / 100 = 0.1, dy is 0 and base is 0.05, the value at the
    // centre of pixel 0.
    Plane Of(double a0, double a1, double a2) const {
        Plane p;
        // A triangle without area has no gradient, so its first value is used everywhere; dividing
        // would spread infinities or NaN into the texel walk.
        if (det_ == 0 || !std::isfinite(det_)) {
            p.base = a0;
            return p;
        }
        p.dx = ((a1 - a0) * e2y_ - (a2 - a0) * e1y_) / det_;
        p.dy = ((a2 - a0) * e1x_ - (a1 - a0) * e2x_) / det_;
        // Moves the origin from the corner to the centre of pixel (0, 0), so At() can take whole
        // pixel indices without adding a half each time.
        p.base = a0 - p.dx * (px0_ - 0.5) - p.dy * (py0_ - 0.5);
        return p;
    }

private:
    double px0_, py0_, e1x_ = 0, e1y_ = 0, e2x_ = 0, e2y_ = 0, det_ = 0;
};

// A directed triangle side in subpixels: it starts at (ax, ay) and runs by (dx, dy). `bias` is the
// least value of the edge function that counts as inside, 0 or 1.
struct Edge {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t bias = 0;
};

// C++ division drops towards zero, which would shift spans at negative coordinates. For -7 / 2 the
// quotient is -3 with a remainder and the signs differ, so the result becomes -4. `b` may be
// negative but not zero.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
// Rounding up is rounding down mirrored: CeilDiv(7, 2) is -FloorDiv(-7, 2) = 4.
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// 28.4 fixed point; far-away coordinates are pulled in so that the edge products stay in 64 bits.
inline std::int64_t ToSubpixels(float value) {
    // 2^24 pixels is 2^28 subpixels, so the difference of two coordinates is at most 2^29 and a
    // product of two differences at most 2^58, which leaves room for adding two of them.
    constexpr double limit = 16777216.0;
    // NaN and both infinities become 0 before the clamp, because converting a NaN to an integer is
    // undefined. A value of 2.53 gives 40.48 and is snapped to 40.
    double v = std::isfinite(value) ? std::clamp(static_cast<double>(value), -limit, limit) : 0.0;
    return Pixels::RoundToInt64(v * 16.0);
}

// --- fragment colours

enum class Sampling { White, Point, Bilinear };

// A flat vertex colour as 8-bit factors for premultiplied texels (colour times alpha, and alpha)
// or for straight ones (colour, and alpha).
struct Tint {
    std::uint32_t premultiplied = OpaqueWhite;
    std::uint32_t straight = OpaqueWhite;
    // Testing the premultiplied word is enough: all its bytes are 255 only if alpha and every
    // colour level round to 255 too, so the straight factors are white as well.
    bool none() const { return premultiplied == OpaqueWhite; }
    std::uint32_t alpha() const { return premultiplied >> 24; }
};

// Alpha is clamped before it multiplies the colour, while ToUnorm8 clamps each product. Colour (1,
// 0.5, 0) at alpha 0.5 gives premultiplied factors 128, 64, 0, 128 and straight factors 255, 128,
// 0, 128.
Tint TintOf(const Color& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    auto level = [](float v) { return static_cast<std::uint32_t>(Pixels::ToUnorm8(v)); };
    Tint t;
    t.premultiplied = level(c.r * a) | level(c.g * a) << 8 | level(c.b * a) << 16 | level(a) << 24;
    t.straight = level(c.r) | level(c.g) << 8 | level(c.b) << 16 | level(a) << 24;
    return t;
}

// Each channel times its factor / 255.
[[gnu::always_inline]] inline std::uint32_t ScaleByFactors(std::uint32_t c, std::uint32_t f) {
    // Uses the same rounding as PixelKernels::Scale, so a span tinted pixel by pixel gets the same
    // bytes as one tinted as a whole row. 200 by a factor of 128 gives 100.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Pixels::MulDiv255((c >> shift) & 0xFF, (f >> shift) & 0xFF) << shift;
    return out;
}

// --- span walks

// The steps [first, last) of a span.
struct StepRange {
    int first = 0;
    int last = 0;
};

// The steps i in [0, n) at which (c + i * dc) >> 16 lies in [lo, hi].
StepRange StepsWithin(std::int64_t c, std::int64_t dc, std::int64_t lo, std::int64_t hi, int n) {
    // An empty interval gives no steps, which happens for instance when a bilinear sample needs
    // two texels and the texture is one wide.
    if (hi < lo || n <= 0) return {};
    // The interval in 16.16 fixed point; `high` is the last value whose whole part is still hi.
    // With c = -65536, dc = 32768, lo = 0 and hi = 2, high is 196607, the first step is 2 and the
    // last 7, so the result is [2, 8) when n allows it.
    const std::int64_t low = lo * 65536, high = (hi + 1) * 65536 - 1;
    std::int64_t first = 0, last = n - 1;
    if (dc == 0) {
        // A coordinate that stands still is inside for the whole span or for none of it.
        if (c < low || c > high) return {};
    } else if (dc > 0) {
        first = std::max(first, CeilDiv(low - c, dc));
        last = std::min(last, FloorDiv(high - c, dc));
    } else {
        // Walking backwards the upper bound is met first, so the two bounds change places.
        // Dividing by the negative step also turns the inequalities round.
        first = std::max(first, CeilDiv(high - c, dc));
        last = std::min(last, FloorDiv(low - c, dc));
    }
    // Compared before narrowing to int: the quotients may be far outside int range, but a range
    // that passes lies within 0 and n.
    if (first > last) return {};
    return {static_cast<int>(first), static_cast<int>(last + 1)};
}

// Where along a span every texel a sample reads lies inside the texture, so no wrapping is needed.
template <Sampling sampling>
StepRange InteriorSteps(const Texels::Walk& w, int n) {
    // A bilinear sample also reads the next texel across and the next row up, so its base texel
    // has to stop one short of the far edges.
    const std::int64_t reach = sampling == Sampling::Bilinear ? 1 : 0;
    const StepRange across = StepsWithin(w.U, w.dU, 0, w.width - 1 - reach, n);
    const StepRange up = StepsWithin(w.V, w.dV, 0, w.height - 1 - reach, n);
    // Both coordinates are linear in the step, so each is inside over one unbroken run and the
    // overlap is one run too. An empty overlap becomes {0, 0}, which makes WalkSpan send the whole
    // span through its wrapping tail.
    const StepRange both{std::max(across.first, up.first), std::min(across.last, up.last)};
    return both.first < both.last ? both : StepRange{};
}

// Calls each(i, texel) along the span. The part of the span that stays inside the texture samples
// without wrapping, its walk kept in locals (stores through the pixel rows may alias any member).
template <Sampling sampling, typename Each>
[[gnu::always_inline]] inline void WalkSpan(const Texels::Walk& walk, int n, Each&& each) {
    // Splits the span into a wrapping head, an interior that indexes the texture directly, and a
    // wrapping tail. Together they visit every step from 0 to n - 1 once, in order.
    const StepRange inside = InteriorSteps<sampling>(walk, n);
    auto wrapped = [&each](Texels::Walk w, int from, int to) {
        for (int i = from; i < to; ++i, w.Step())
            each(i, sampling == Sampling::Point ? Texels::SamplePoint(w) : Texels::SampleBilinear(w));
        return w;
    };
    // The head hands back its walk, so the interior carries on from exactly the fixed-point
    // position the stepping reached.
    Texels::Walk edge = wrapped(walk, 0, inside.first);
    const Color32* const texels = walk.texels;
    const std::int64_t width = walk.width, dU = walk.dU, dV = walk.dV;
    std::int64_t U = edge.U, V = edge.V;
    // Only valid for interior steps, as the address is not range-checked. The whole part selects
    // the texel and the top 8 bits of the fraction are the weight: U = 0x28000 means texel 2 with
    // weight 128.
    auto bilinear = [ texels, width ](std::int64_t u, std::int64_t v) __attribute__((always_inline)) {
        return Texels::BilerpAt(texels + (v >> 16) * width + (u >> 16), width,
                                static_cast<std::uint32_t>((u >> 8) & 255), static_cast<std::uint32_t>((v >> 8) & 255));
    };
    int i = inside.first;
    if constexpr (sampling == Sampling::Point) {
        for (; i < inside.last; ++i, U += dU, V += dV) each(i, Pixels::Pack(texels[(V >> 16) * width + (U >> 16)]));
    } else {
        // Two at a time: both samples are read before either pixel is written.
        for (; i + 1 < inside.last; i += 2, U += 2 * dU, V += 2 * dV) {
            const std::uint32_t first = bilinear(U, V), second = bilinear(U + dU, V + dV);
            each(i, first);
            each(i + 1, second);
        }
        for (; i < inside.last; ++i, U += dU, V += dV) each(i, bilinear(U, V));
    }
    // The interior advanced only its local copies, so the position is written back before the tail
    // steps on from it.
    edge.U = U;
    edge.V = V;
    wrapped(edge, inside.last, n);
}

// Chooses the sampler once per span; inside WalkSpan it is a compile-time choice, so no texel pays
// for the switch. `out` needs room for n words.
void SampleSpan(Sampling sampling, const Texels::Walk& walk, PixelWord* out, int n) {
    auto store = [out](int i, std::uint32_t texel) __attribute__((always_inline)) { out[i] = texel; };
    switch (sampling) {
        case Sampling::White: PixelKernels::Fill(out, OpaqueWhite, n); break;
        case Sampling::Point: WalkSpan<Sampling::Point>(walk, n, store); break;
        case Sampling::Bilinear: WalkSpan<Sampling::Bilinear>(walk, n, store); break;
    }
}

// The common draw (texels times a flat colour composed "over") in one pass: premultiplied texels
// tinted, or straight texels as they are.
template <Sampling sampling, bool straight, bool tinted>
void OverSpanKernel(PixelWord* row, int n, const Texels::Walk& walk, std::uint32_t factors, std::uint32_t alphaMask,
                    std::uint32_t setMask) {
    // The flags are template parameters, so each combination gets a loop without per-pixel tests
    // of them. The walk passes in only the position and the texel; the row is read and written
    // here.
    WalkSpan<sampling>(
        walk, n, [=](int i, std::uint32_t texel) __attribute__((always_inline)) {
            // With straight colour an alpha of 0 means no contribution, whatever the colour bytes
            // hold, so only alpha is tested.
            if constexpr (straight) {
                if ((texel >> 24) != 0) row[i] = PixelKernels::OverStraightPixel(row[i], texel, alphaMask, setMask);
            } else {
                // With premultiplied colour the whole word must be zero to skip: a fragment with
                // alpha 0 but some colour still adds light to the target.
                const std::uint32_t fragment = tinted ? ScaleByFactors(texel, factors) : texel;
                if (fragment != 0) row[i] = PixelKernels::OverPremultipliedPixel(row[i], fragment, alphaMask, setMask);
            }
        });
}

}  // namespace
}  // namespace RasterSpans

// The target borrows the texture's memory, so the texture has to outlive it and keep the same
// storage while it is drawn into. The scissor starts as the whole texture.
RenderTarget RenderTarget::Of(Texture& texture, bool opaque) {
    RenderTarget target;
    // Takes the storage without settling a pending clear; SettleClear decides later whether that
    // clear is carried out or dropped.
    target.pixels = texture.pixelsAsStored().data();
    target.width = texture.width();
    target.height = texture.height();
    target.scissor = RectInt(0, 0, texture.width(), texture.height());
    target.opaque = opaque;
    target.texture = &texture;
    return target;
}

// Working memory kept from draw to draw, so that spans stop allocating once it has grown.
// `fragments` and `coverage` hold one target row from construction on; the others grow when first
// needed.
struct Rasterizer::Scratch {
    std::vector<std::uint32_t> fragments;
    std::vector<std::uint8_t> coverage;
    std::vector<Fragment> shaded;
    std::vector<Color32> uncachedTexels;
    // The axis-aligned path: the texel coordinate of each row (the rows are ScaledRowCache's).
    std::vector<std::int64_t> rows;
    // A float pass's fragments that run through it, by place in the span.
    std::vector<int> shadedAt;
    // The results of a pass that reads only texel and colour, by texel (and its form), for the
    // draw whose generation the key holds.
    std::vector<std::uint64_t> memoKeys;
    // The packed straight result belonging to the key in the same slot; meaningful only when that
    // key matches in full.
    std::vector<std::uint32_t> memoValues;
    // Raised for each memoised triangle, so older entries stop matching without the table being
    // cleared.
    std::uint32_t memoGeneration = 0;
};

// Everything that stays constant over one triangle, filled by DrawTriangle and read by DrawSpan.
// It points at the caller's state and at a blend routine on DrawTriangle's stack, so it must not
// outlive that call.
struct Rasterizer::Setup {
    const RasterState* state = nullptr;
    bool textured = false;
    // The texture's own pixels, and premultiplied (null when no span can need them).
    const Color32* straightTexels = nullptr;
    const Color32* premultipliedTexels = nullptr;
    int textureWidth = 1;
    int textureHeight = 1;
    bool bilinear = false;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    // Normalised texture coordinates.
    RasterSpans::Plane u, v;
    // Straight colour, 0..1.
    RasterSpans::Plane r, g, b, a;
    // While this is true the four colour planes above are left unset and `flat` and `tint` hold
    // the colour.
    bool flatColor = true;
    Color flat;
    RasterSpans::Tint tint;
    // Set only when the state has a clip rectangle.
    RasterSpans::Plane clipX, clipY;
    // The second texture-coordinate set, for a float pass.
    bool hasUv1 = false;
    RasterSpans::Plane uv1[4];
    const BlendRoutine* blend = nullptr;
    // A float pass's shortcuts (MaterialPass::keepsClearTexelsClear, ShadesTexelAndColorOnly).
    bool skipClearTexels = false;
    bool memoByTexel = false;
};

// Cuts the scissor down to the target here, so the drawing code can clip to the scissor alone and
// stay within the pixel memory. A scissor from x 80 to 130 on a target 100 wide becomes 80 to 100.
Rasterizer::Rasterizer(const RenderTarget& target) : target_(target), scratch_(std::make_unique<Scratch>()) {
    RectInt full(0, 0, target.width, target.height);
    int xMin = std::max(full.xMin(), target.scissor.xMin());
    int yMin = std::max(full.yMin(), target.scissor.yMin());
    int xMax = std::min(full.xMax(), target.scissor.xMax());
    int yMax = std::min(full.yMax(), target.scissor.yMax());
    // A scissor that misses the target becomes zero-sized instead of negative.
    target_.scissor = RectInt(xMin, yMin, std::max(0, xMax - xMin), std::max(0, yMax - yMin));
    // One full row is the longest span the scissor can let through, so these two buffers need no
    // size check while drawing.
    std::size_t width = static_cast<std::size_t>(std::max(1, target.width));
    scratch_->fragments.resize(width);
    scratch_->coverage.resize(width);
}

Rasterizer::~Rasterizer() = default;

// Must run before the first read or write of target pixels. Passing true is a promise that the
// draw overwrites every pixel independently of what was there; for a partial or blended draw it
// would lose the cleared background.
void Rasterizer::SettleClear(bool drawReplacesEveryPixel) {
    Texture* texture = target_.texture;
    if (!texture || !texture->hasDeferredClear()) return;
    if (drawReplacesEveryPixel)
        texture->DiscardDeferredClear();
    else
        texture->pixelBuffer();
}

void Rasterizer::Clear(Color32 color) {
    // Keeps the rule that an opaque target stores alpha 255.
    if (target_.opaque) color.a = 255;
    const RectInt& s = target_.scissor;
    Texture* texture = target_.texture;
    // Only a clear of the complete texture can be deferred, and only while the target still points
    // at the texture's current storage; otherwise the clear would be recorded for memory this
    // target does not draw into.
    if (texture && texture->IsAlive() && s.xMin() == 0 && s.yMin() == 0 && s.width() == texture->width() &&
        s.height() == texture->height() && texture->pixelsAsStored().data() == target_.pixels) {
        texture->DeferClear(color);
        return;
    }
    // An earlier deferred clear has to land first, since this one leaves pixels outside the
    // scissor as they are and they must show the earlier colour.
    SettleClear(false);
    for (int y = s.yMin(); y < s.yMax(); ++y) {
        auto* row = reinterpret_cast<Pixels::PixelWord*>(target_.pixels + static_cast<std::size_t>(y) * target_.width);
        PixelKernels::Fill(row + s.xMin(), Pixels::Pack(color), s.xMax() - s.xMin());
    }
}

// Zeroes the stencil inside the scissor only; a target without a stencil plane has nothing to do.
// The plane has one byte per pixel and the same row length as the colours.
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
    const std::size_t count = vertices.size();
    std::size_t i = 0;
    // One or two indices left over at the end do not form a triangle and are ignored.
    while (i + 2 < indices.size()) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // (a, b, c) then (c, d, a): the two halves of a quad.
        if (i + 5 < indices.size() && indices[i + 3] == c && indices[i + 5] == a && a < count && b < count &&
            c < count && indices[i + 4] < count) {
            // Indices 0, 1, 2, 2, 3, 0 arrive here as corners 0, 1, 2, 3. Seeing both halves
            // together is what gives the axis-aligned path its chance.
            DrawQuad(vertices[a], vertices[b], vertices[c], vertices[indices[i + 4]], state);
            i += 6;
            continue;
        }
        // A triangle naming a vertex outside the span is left out, and the walk goes on with the
        // next three indices.
        if (a < count && b < count && c < count) DrawTriangle(vertices[a], vertices[b], vertices[c], state);
        i += 3;
    }
}

void Rasterizer::DrawRect(const Rect& pixels, const RasterState& state, Color color, const Rect& uv) {
    RasterVertex corners[4];
    // The corners go round the rectangle, with positions and texture coordinates in the same
    // order. DrawQuad relies on this, as its two triangles share the diagonal from the third
    // corner to the first.
    const Vector2 positions[4] = {{pixels.xMin(), pixels.yMin()},
                                  {pixels.xMin(), pixels.yMax()},
                                  {pixels.xMax(), pixels.yMax()},
                                  {pixels.xMax(), pixels.yMin()}};
    const Vector2 uvs[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = positions[i];
        corners[i].uv = uvs[i];
        corners[i].color = color;
        // The clip position is the pixel position itself, so for these rectangles state.clipRect
        // is measured in target pixels.
        corners[i].clipPosition = positions[i];
    }
    DrawQuad(corners[0], corners[1], corners[2], corners[3], state);
}

void Rasterizer::DrawQuad(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterVertex& d,
                          const RasterState& state) {
    const RasterVertex* const corners[4] = {&a, &b, &c, &d};
    // True means the quad is dealt with, even if no pixel was drawn; only false may lead to the
    // triangles, or a quad would be blended twice.
    if (DrawAxisAligned(corners, state)) return;
    DrawTriangle(a, b, c, state);
    DrawTriangle(c, d, a, state);
}

namespace RasterSpans {
namespace {

// The corners go round an axis-aligned rectangle and every attribute follows the same axes: the
// first coordinate of each changes only along x, the second only along y.
bool FollowsAxes(const RasterVertex* const (&q)[4], bool checkClip) {
    // Equality is exact on purpose: a quad turned by the slightest angle goes to the triangles.
    // Clip positions matter only when there is a rectangle to clip against.
    auto sameX = [&](int i, int j) {
        return q[i]->position.x == q[j]->position.x && q[i]->uv.x == q[j]->uv.x &&
               (!checkClip || q[i]->clipPosition.x == q[j]->clipPosition.x);
    };
    auto sameY = [&](int i, int j) {
        return q[i]->position.y == q[j]->position.y && q[i]->uv.y == q[j]->uv.y &&
               (!checkClip || q[i]->clipPosition.y == q[j]->clipPosition.y);
    };
    // The first side may run along y or along x, so both ways round are accepted, mirrored quads
    // included.
    return (sameX(0, 1) && sameY(1, 2) && sameX(2, 3) && sameY(3, 0)) ||
           (sameY(0, 1) && sameX(1, 2) && sameY(2, 3) && sameX(3, 0));
}

// The columns [first, last) at which a plane that changes only along x lies in [low, high], or the
// rows for one that changes only along y; stepped as the span code steps it.
void WithinRange(const Plane& p, bool alongX, int from, int to, int fixed, float low, float high, int& first,
                 int& last) {
    // Starts as an inverted range, which stays empty if nothing qualifies: from 3 to 10 without a
    // hit gives first = 10 and last = 3.
    first = to;
    last = from;
    // Columns add dx step by step and rows are evaluated afresh, just as DrawSpan does for its
    // clip test. Another formula could round differently and move a boundary pixel.
    double value = alongX ? p.At(from, fixed) : p.At(fixed, from);
    for (int i = from; i < to; ++i) {
        const float f = static_cast<float>(alongX ? value : p.At(fixed, i));
        if (f >= low && f <= high) {
            first = std::min(first, i);
            last = i + 1;
        }
        if (alongX) value += p.dx;
    }
}

}  // namespace
}  // namespace RasterSpans

// The fast path for unrotated quads of one colour. Returns false, before touching any pixel, when
// the draw needs something only DrawSpan does: a pass, coverage output, a mask, stencil, soft
// clipping or varying colour. Returns true once the quad is finished, even if it was entirely
// clipped away.
bool Rasterizer::DrawAxisAligned(const RasterVertex* const (&q)[4], const RasterState& state) {
    using namespace RasterSpans;
    const RectInt& scissor = target_.scissor;
    if (state.pass || !state.colorWrite || state.coverageOut || state.maskCoverage) return false;
    if (state.stencilMode != StencilMode::Off && target_.stencil) return false;
    if (state.hasClipRect && (state.clipSoftness.x > 0 || state.clipSoftness.y > 0)) return false;
    if (!(q[0]->color == q[1]->color && q[1]->color == q[2]->color && q[2]->color == q[3]->color)) return false;
    if (!FollowsAxes(q, state.hasClipRect)) return false;
    if (scissor.width() <= 0 || scissor.height() <= 0 || !target_.pixels) return true;

    // Pixel centres inside the rectangle, with the triangles' fill rule: left and top edges in.
    const std::int64_t fx0 = ToSubpixels(std::min(q[0]->position.x, q[2]->position.x));
    const std::int64_t fx1 = ToSubpixels(std::max(q[0]->position.x, q[2]->position.x));
    const std::int64_t fy0 = ToSubpixels(std::min(q[0]->position.y, q[2]->position.y));
    const std::int64_t fy1 = ToSubpixels(std::max(q[0]->position.y, q[2]->position.y));
    // Column i is in when its centre 16 * i + 8 is at or right of fx0 and left of fx1. A rectangle
    // from 2.5 to 5.5 has fx0 = 40 and fx1 = 88, giving x0 = 2 and x1 = 5: columns 2, 3 and 4.
    int x0 = static_cast<int>(std::max<std::int64_t>(CeilDiv(fx0 - 8, 16), scissor.xMin()));
    int x1 = static_cast<int>(std::min<std::int64_t>(CeilDiv(fx1 - 8, 16), scissor.xMax()));
    // With y up the tie goes the other way: a centre on the lower edge is out and one on the top
    // edge is in. From 2.5 to 5.5 this gives y0 = 3 and y1 = 6, so rows 3, 4 and 5.
    int y0 = static_cast<int>(std::max<std::int64_t>(FloorDiv(fy0 - 8, 16) + 1, scissor.yMin()));
    int y1 = static_cast<int>(std::min<std::int64_t>(FloorDiv(fy1 - 8, 16) + 1, scissor.yMax()));
    if (x0 >= x1 || y0 >= y1) return true;

    // Three corners are enough, since FollowsAxes has shown that the fourth lies on the same
    // planes.
    const PlaneBuilder planes(*q[0], *q[1], *q[2]);
    if (state.hasClipRect) {
        const Rect& r = state.clipRect;
        int first = 0, last = 0;
        // Clip x does not vary by row, so one row decides the columns for all of them; the rows
        // are then found the same way at one column.
        WithinRange(planes.Of(q[0]->clipPosition.x, q[1]->clipPosition.x, q[2]->clipPosition.x), true, x0, x1, y0,
                    r.xMin(), r.xMax(), first, last);
        x0 = first;
        x1 = last;
        WithinRange(planes.Of(q[0]->clipPosition.y, q[1]->clipPosition.y, q[2]->clipPosition.y), false, y0, y1, x0,
                    r.yMin(), r.yMax(), first, last);
        y0 = first;
        y1 = last;
        if (x0 >= x1 || y0 >= y1) return true;
    }

    const BlendRoutine blend(state.blend, !target_.opaque);
    const Color colour = q[0]->color * state.colorScale;
    const Tint tint = TintOf(colour);
    const int n = x1 - x0;
    // Measured after scissor and clipping, because only a rectangle that still covers every pixel
    // may discard a deferred clear.
    const bool wholeTarget = x0 == 0 && y0 == 0 && x1 == target_.width && y1 == target_.height;
    auto rowAt = [this, x0](int y) {
        return target_.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.width) + x0;
    };

    Texels::Source source;
    bool textured = state.texture != nullptr;
    const bool bilinearFilter = textured && !state.pointSampling && state.texture->filterMode() != FilterMode::Point;
    if (textured) {
        // Without usable texels nothing is drawn, and true keeps the triangles from trying again.
        if (!Texels::Acquire(*state.texture, source, false, scratch_->uncachedTexels)) return true;
        // An all-white texture contributes nothing to the product, so the rectangle is filled as a
        // plain colour.
        textured = !source.white;
    }

    if (!textured) {
        // One colour: filled when it replaces what is there, else blended as one fragment.
        const Color32 fragment = Pixels::Unpack(tint.straight);
        const bool opaque = fragment.a == 255 && (blend.composesOver() || blend.replaces());
        // The old pixels, and with them a pending clear, are irrelevant only if the whole target
        // is covered by a colour that does not depend on what lies beneath.
        SettleClear(wholeTarget && (opaque || blend.replaces()));
        for (int y = y0; y < y1; ++y) blend.BlendConstant(rowAt(y), fragment, n);
        return true;
    }

    // Texel coordinates as the span walks step them: across from the first column, and per row.
    const Plane u = planes.Of(q[0]->uv.x, q[1]->uv.x, q[2]->uv.x);
    const Plane v = planes.Of(q[0]->uv.y, q[1]->uv.y, q[2]->uv.y);
    // Texel centres lie at halves, so bilinear sampling shifts by half a texel to make the whole
    // part name the left texel. A position of 3.0 becomes 2.5, an even mix of texels 2 and 3.
    const double offset = bilinearFilter ? 0.5 : 0.0;
    // Describes how any texel row becomes a row of this rectangle, including which texture and
    // which update of it. The vertical position is not part of it; each row passes that to RowAt.
    ScaledRows::Mapping mapping;
    mapping.texture = state.texture;
    mapping.instanceId = state.texture->GetInstanceID();
    mapping.updateCount = state.texture->updateCount();
    mapping.width = source.width;
    mapping.height = source.height;
    mapping.wrap = state.texture->wrapMode();
    mapping.bilinear = bilinearFilter;
    mapping.tinted = !tint.none();
    // The first column's texel position and the step per pixel, in 16.16. A 64-texel texture over
    // 128 pixels starting at x = 0 steps by 32768, half a texel, and with bilinear sampling starts
    // at -16384, a quarter texel before the first centre.
    mapping.U0 = Texels::ToFixed(u.At(x0, y0) * source.width - offset);
    mapping.dU = Texels::ToFixed(u.dx * source.width);
    mapping.columns = n;
    auto& rows = scratch_->rows;
    // All vertical positions are worked out first, because the check for premultiplied texels
    // below has to look at every row before any is drawn.
    rows.resize(static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y)
        rows[static_cast<std::size_t>(y - y0)] = Texels::ToFixed(v.At(x0, y) * source.height - offset);
    ScaledRowCache& cache = ScaledRowCache::Shared();
    cache.Begin(mapping);
    if (!source.premultiplied &&
        std::any_of(rows.begin(), rows.end(), [&cache](std::int64_t V) { return cache.NeedsPremultiplied(V); }) &&
        !Texels::Acquire(*state.texture, source, true, scratch_->uncachedTexels))
        return true;

    // The source and the tint must both be opaque for the old pixels not to show through.
    const bool opaque = source.opaque && tint.alpha() == 255 && (blend.composesOver() || blend.replaces());
    SettleClear(wholeTarget && (opaque || blend.replaces()));
    PixelWord* const fragments = scratch_->fragments.data();
    // An opaque row over (or replacing) is the row itself; a transparent one over changes nothing.
    const bool opaqueRowsCopy = tint.none() && (blend.replaces() || (blend.composesOver() && blend.alphaMask() != 0));
    const bool transparentRowsSkip = tint.none() && blend.composesOver();
    for (int y = y0; y < y1; ++y) {
        const ScaledRowCache::Row row = cache.RowAt(rows[static_cast<std::size_t>(y - y0)], source);
        // The copy also requires that "over" stores the fragment's alpha: with an alpha mask of 0
        // and no set mask an opaque fragment leaves alpha 0 behind, which copying 255 would not
        // match.
        if (row.opaque && opaqueRowsCopy) {
            std::memcpy(static_cast<void*>(rowAt(y)), row.pixels, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            continue;
        }
        if (row.transparent && transparentRowsSkip) continue;
        const PixelWord* fragmentRow = row.pixels;
        // The row is tinted in the scratch buffer, not in place, because its pixels belong to the
        // cache and may serve another row or draw.
        if (!tint.none()) {
            std::memcpy(fragments, row.pixels, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            PixelKernels::Scale(fragments, n, tint.premultiplied);
            fragmentRow = fragments;
        }
        // No coverage is passed: hard clipping has already been done by narrowing the rectangle,
        // so every pixel in the row is fully covered.
        blend.Blend(rowAt(y), fragmentRow, row.form, nullptr, n);
    }
    return true;
}

// Snaps the corners, prepares the planes and texels once, then solves each row for its span and
// hands it to DrawSpan. The early returns come before the deferred clear is settled, so a triangle
// that draws nothing leaves it pending.
void Rasterizer::DrawTriangle(const RasterVertex& va, const RasterVertex& vb, const RasterVertex& vc,
                              const RasterState& state) {
    using namespace RasterSpans;
    const RectInt& scissor = target_.scissor;
    if (scissor.width() <= 0 || scissor.height() <= 0 || !target_.pixels) return;
    // With colour off and no coverage output, only a stencil mode that writes can have an effect;
    // a mere test, or a target without stencil, leaves nothing to do.
    if (!state.colorWrite && !state.coverageOut &&
        (state.stencilMode == StencilMode::Off || state.stencilMode == StencilMode::Test || !target_.stencil))
        return;

    const RasterVertex* v[3] = {&va, &vb, &vc};
    // Coverage is decided entirely on these snapped integers, so two triangles sharing corners
    // compute the same edge exactly.
    std::int64_t fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = ToSubpixels(v[i]->position.x);
        fy[i] = ToSubpixels(v[i]->position.y);
    }
    // Twice the signed area in subpixels, positive when the corners run counter-clockwise.
    // Snapping can flatten a thin triangle to 0, and then it covers no pixel.
    std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    if (area == 0) return;
    if (area < 0) {
        // Either winding draws (mirrored sprites turn their triangles over).
        std::swap(v[1], v[2]);
        // The snapped corners must swap together with v, because the edges are taken from one and
        // the attribute planes from the other.
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
    }

    // Rows and columns whose pixel centres (16 * i + 8) can lie inside.
    std::int64_t minX = std::min({fx[0], fx[1], fx[2]}), maxX = std::max({fx[0], fx[1], fx[2]});
    std::int64_t minY = std::min({fy[0], fy[1], fy[2]}), maxY = std::max({fy[0], fy[1], fy[2]});
    // Unlike the rectangle path, both ends are inclusive here. This box only limits the work; the
    // edges decide which centres are really in. Corners from 40 to 88 give columns 2 to 5.
    std::int64_t x0 = std::max<std::int64_t>(CeilDiv(minX - 8, 16), scissor.xMin());
    std::int64_t x1 = std::min<std::int64_t>(FloorDiv(maxX - 8, 16), scissor.xMax() - 1);
    std::int64_t y0 = std::max<std::int64_t>(CeilDiv(minY - 8, 16), scissor.yMin());
    std::int64_t y1 = std::min<std::int64_t>(FloorDiv(maxY - 8, 16), scissor.yMax() - 1);
    if (x0 > x1 || y0 > y1) return;

    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        Edge& e = edges[i];
        // The sides follow the counter-clockwise order, so the inside lies where every edge
        // function is positive.
        e.dx = fx[j] - fx[i];
        e.dy = fy[j] - fy[i];
        e.ax = fx[i];
        e.ay = fy[i];
        // Top-left rule for counter-clockwise triangles, y up: left edges run down, top edges run left.
        bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx < 0);
        // Edge values are integers, so requiring at least 1 excludes a centre lying exactly on the
        // edge and 0 includes it. Two triangles sharing a side see it in opposite directions, so
        // just one of them owns such a centre and it is not blended twice.
        e.bias = topLeft ? 0 : 1;
    }

    Setup setup;
    setup.state = &state;
    // Read after the swap, so that c0, c1 and c2 match the corner order given to PlaneBuilder.
    const Color c0 = v[0]->color * state.colorScale, c1 = v[1]->color * state.colorScale,
                c2 = v[2]->color * state.colorScale;
    setup.flatColor = c0 == c1 && c1 == c2;
    setup.flat = c0;
    setup.tint = TintOf(c0);
    if (state.texture) {
        Texels::Source source;
        const bool bilinear = !state.pointSampling && state.texture->filterMode() != FilterMode::Point;
        // Mixing or tinting needs premultiplied texels; in straight form the colour hidden in
        // clear texels would bleed into their neighbours. A plain point-sampled draw can do with
        // the texture's own pixels.
        const bool tinted = !setup.flatColor || !setup.tint.none();
        if (!Texels::Acquire(*state.texture, source, bilinear || tinted, scratch_->uncachedTexels)) return;
        if (!source.white) {
            setup.textured = true;
            setup.textureWidth = source.width;
            setup.textureHeight = source.height;
            setup.bilinear = bilinear;
            setup.wrap = state.wrap.value_or(state.texture->wrapMode());
            setup.straightTexels = source.straight;
            setup.premultipliedTexels = source.premultiplied;
        }
    }
    const BlendRoutine blend(state.blend, !target_.opaque);
    // Points at the local above, which stays alive until the last DrawSpan call below.
    setup.blend = &blend;

    // Built from the unsnapped corners, so textures and gradients keep their exact position even
    // though coverage is snapped.
    const PlaneBuilder planes(*v[0], *v[1], *v[2]);
    setup.u = planes.Of(v[0]->uv.x, v[1]->uv.x, v[2]->uv.x);
    setup.v = planes.Of(v[0]->uv.y, v[1]->uv.y, v[2]->uv.y);
    if (!setup.flatColor) {
        setup.r = planes.Of(c0.r, c1.r, c2.r);
        setup.g = planes.Of(c0.g, c1.g, c2.g);
        setup.b = planes.Of(c0.b, c1.b, c2.b);
        setup.a = planes.Of(c0.a, c1.a, c2.a);
    }
    if (state.hasClipRect) {
        setup.clipX = planes.Of(v[0]->clipPosition.x, v[1]->clipPosition.x, v[2]->clipPosition.x);
        setup.clipY = planes.Of(v[0]->clipPosition.y, v[1]->clipPosition.y, v[2]->clipPosition.y);
    }
    if (state.pass && state.context && !state.pass->shadesColors()) {
        // Only a pass working on float fragments reads the second coordinates, so other draws do
        // not pay for their planes.
        setup.hasUv1 = true;
        for (int i = 0; i < 4; ++i) setup.uv1[i] = planes.Of(v[0]->uv1[i], v[1]->uv1[i], v[2]->uv1[i]);
        // Skipping is right only under "over", where a clear fragment leaves the target alone;
        // another blend could still change it.
        setup.skipClearTexels = state.pass->keepsClearTexelsClear() && blend.composesOver();
        // Results are looked up by texel alone, so the vertex colour must be the same across the
        // whole triangle.
        setup.memoByTexel = setup.flatColor && state.pass->ShadesTexelAndColorOnly(*state.context);
        if (setup.memoByTexel) {
            Scratch& scratch = *scratch_;
            // The table of 4096 slots is made on first use; zeroed keys match no draw, because the
            // generation is raised to at least 1 before it is used.
            if (scratch.memoKeys.empty()) {
                scratch.memoKeys.assign(std::size_t{1} << MemoBitsOfRaster, 0);
                scratch.memoValues.assign(std::size_t{1} << MemoBitsOfRaster, 0);
            }
            // Generation 0 marks empty slots; after 2^31 draws the table starts over.
            if (++scratch.memoGeneration >= (1u << 31)) {
                // Clearing only the keys is enough, as a value is not read unless its key matches.
                std::fill(scratch.memoKeys.begin(), scratch.memoKeys.end(), 0);
                scratch.memoGeneration = 1;
            }
        }
    }
    // A triangle does not replace every pixel, so a pending clear is carried out before the first
    // span reads the target.
    SettleClear(false);

    for (std::int64_t y = y0; y <= y1; ++y) {
        // The row's pixel centre in subpixels; row 2 is tested at 40.
        const std::int64_t py = 16 * y + 8;
        std::int64_t spanStart = x0, spanEnd = x1;
        bool empty = false;
        for (const Edge& e : edges) {
            // E(px) = dx * (py - ay) - dy * (px - ax) >= bias, solved for the column.
            const std::int64_t rowValue = e.dx * (py - e.ay) + e.dy * e.ax;
            // The edge function is now rowValue + a * px with px = 16 * x + 8, so 16 * a * x has
            // to reach bias - rowValue - 8 * a. A left edge from (40, 160) down to (40, 0) has a =
            // 160 and rowValue = -6400, giving n = 5120 and a span starting at column 2.
            const std::int64_t a = -e.dy;
            // A horizontal side does not depend on the column: the row passes it as a whole or is
            // dropped.
            if (a == 0) {
                if (rowValue < e.bias) empty = true;
                continue;
            }
            // A positive a bounds the span from the left; dividing by a negative one turns the
            // inequality round and bounds it from the right.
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

// Draws columns xs to xe, both included, of one row. Plain draws finish in the single-pass switch;
// the rest collect their fragments in scratch, let a pass recolour them, work out coverage, and
// then write coverage, stencil or colour. `form` records throughout whether the fragments are
// straight or premultiplied, and each step that changes the form must update it.
void Rasterizer::DrawSpan(const Setup& s, int y, int xs, int xe) {
    using namespace RasterSpans;
    const RasterState& state = *s.state;
    const BlendRoutine& blend = *s.blend;
    const int n = xe - xs + 1;
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.width);
    std::uint8_t* stencilRow = target_.stencil ? target_.stencil + rowStart : nullptr;
    const bool stencilTest = stencilRow && state.stencilMode != StencilMode::Off;
    // Decides whether the coverage step runs; without it a null pointer stands for full coverage
    // everywhere.
    const bool needCoverage = state.hasClipRect || state.maskCoverage || stencilTest;
    Sampling sampling = !s.textured ? Sampling::White : s.bilinear ? Sampling::Bilinear : Sampling::Point;
    // The walk starts without texels, since its fixed-point position first has to show whether
    // bilinear sampling can be reduced to single texels.
    Texels::Walk walk = s.textured ? Texels::MakeWalk(nullptr, s.textureWidth, s.textureHeight, s.wrap, s.bilinear,
                                                      s.u.At(xs, y), s.v.At(xs, y), s.u.dx, s.v.dx)
                                   : Texels::Walk();
    // Bilinear samples that land on texel corners read one texel each.
    if (sampling == Sampling::Bilinear && Texels::LandsOnTexels(walk)) sampling = Sampling::Point;
    // One texel per fragment and nothing tinting it: the texture's own pixels, exactly.
    const bool straightTexels = sampling == Sampling::Point && s.flatColor && s.tint.none();
    // Premultiplied texels are there whenever they are chosen for a textured span: DrawTriangle
    // asks for them if the draw is bilinear or tinted, and otherwise the straight ones are used.
    walk.texels = straightTexels ? s.straightTexels : s.premultipliedTexels;
    Color32* const targetRow = target_.pixels + rowStart + xs;
    auto* const storedRow = reinterpret_cast<PixelWord*>(targetRow);

    // The common draw (texels times a flat colour composed "over") in one pass.
    if (!state.pass && !needCoverage && !state.coverageOut && state.colorWrite && blend.composesOver() && s.flatColor) {
        // Each case returns, so what follows is only for draws that need a step between sampling
        // and blending.
        const std::uint32_t am = blend.alphaMask(), sm = blend.setMask(), f = s.tint.premultiplied;
        switch (sampling) {
            case Sampling::White: blend.BlendConstant(targetRow, Pixels::Unpack(s.tint.straight), n); return;
            case Sampling::Point:
                if (straightTexels)
                    OverSpanKernel<Sampling::Point, true, false>(storedRow, n, walk, f, am, sm);
                else if (s.tint.none())
                    OverSpanKernel<Sampling::Point, false, false>(storedRow, n, walk, f, am, sm);
                else
                    OverSpanKernel<Sampling::Point, false, true>(storedRow, n, walk, f, am, sm);
                return;
            case Sampling::Bilinear:
                if (s.tint.none())
                    OverSpanKernel<Sampling::Bilinear, false, false>(storedRow, n, walk, f, am, sm);
                else
                    OverSpanKernel<Sampling::Bilinear, false, true>(storedRow, n, walk, f, am, sm);
                return;
        }
    }

    // 1. Fragments: straight where each is one texel (or the vertex colour alone), else
    // premultiplied. A float pass gets the texel and the vertex colour apart.
    const bool floatPass = state.pass && state.context && !state.pass->shadesColors();
    PixelWord* const fragments = scratch_->fragments.data();
    // Evaluated from the planes at each pixel instead of accumulated, and not clamped; the
    // conversion to bytes clamps it later.
    auto vertexColour = [&](int i) {
        return s.flatColor ? s.flat
                           : Color(static_cast<float>(s.r.At(xs + i, y)), static_cast<float>(s.g.At(xs + i, y)),
                                   static_cast<float>(s.b.At(xs + i, y)), static_cast<float>(s.a.At(xs + i, y)));
    };
    AlphaForm form = AlphaForm::Premultiplied;
    // Without a texture the fragment is the vertex colour itself, kept straight so that nothing is
    // rounded by premultiplying.
    if (sampling == Sampling::White) {
        form = AlphaForm::Straight;
        if (s.flatColor) {
            PixelKernels::Fill(fragments, s.tint.straight, n);
        } else {
            for (int i = 0; i < n; ++i) {
                const Color c = vertexColour(i);
                fragments[i] = Pixels::Pack(Color32(Pixels::ToUnorm8(c.r), Pixels::ToUnorm8(c.g), Pixels::ToUnorm8(c.b),
                                                    Pixels::ToUnorm8(c.a)));
            }
        }
    } else {
        SampleSpan(sampling, walk, fragments, n);
        if (straightTexels) {
            form = AlphaForm::Straight;
        } else if (!floatPass) {
            // Tinted by the vertex colour (a float pass takes it on its own).
            if (s.flatColor)
                PixelKernels::Scale(fragments, n, s.tint.premultiplied);
            else
                for (int i = 0; i < n; ++i)
                    fragments[i] = ScaleByFactors(fragments[i], TintOf(vertexColour(i)).premultiplied);
        }
    }

    // 2. Colour: a material pass, on the 8-bit colours or on float fragments.
    if (state.pass && state.context) {
        // A pass on 8-bit colours gets the buffer as both input and output and is told its form,
        // which stays the same afterwards.
        if (!floatPass) {
            const std::span<Color32> colors(reinterpret_cast<Color32*>(fragments), static_cast<std::size_t>(n));
            state.pass->ShadeColors(*state.context, colors, colors, form);
        } else {
            auto& shaded = scratch_->shaded;
            // Only grows, so it may be longer than this span; the pass is therefore given just the
            // first m entries.
            if (shaded.size() < static_cast<std::size_t>(n)) shaded.resize(static_cast<std::size_t>(n));
            double u = s.u.At(xs, y), v = s.v.At(xs, y);
            Vector4 uv1PerPixelX, uv1PerPixelY;
            double uv1[4] = {0, 0, 0, 0};
            if (s.hasUv1)
                for (int k = 0; k < 4; ++k) {
                    uv1[k] = s.uv1[k].At(xs, y);
                    // The planes are linear, so the change per pixel is constant and one pair of
                    // values serves the whole span.
                    uv1PerPixelX[k] = static_cast<float>(s.uv1[k].dx);
                    uv1PerPixelY[k] = static_cast<float>(s.uv1[k].dy);
                }
            // Clear texels a pass keeps clear change nothing "over"; a pass that reads only the
            // texel and a flat colour gives a texel met before in this draw what it gave then.
            const bool skipClear = s.skipClearTexels && sampling != Sampling::White;
            const bool memo = s.memoByTexel;
            // Such a pass reads no uv1: it is not stepped.
            const bool trackUv1 = s.hasUv1 && !memo;
            // The key holds the texel in bits 0 to 31, the form in bit 32 and the generation
            // above. The form is needed because spans of one triangle can differ in it, and equal
            // bytes then mean different colours.
            const std::uint64_t keyBase = (static_cast<std::uint64_t>(scratch_->memoGeneration) << 33) |
                                          (static_cast<std::uint64_t>(form == AlphaForm::Straight) << 32);
            std::uint64_t* const memoKeys = scratch_->memoKeys.data();
            std::uint32_t* const memoValues = scratch_->memoValues.data();
            // Multiplies and keeps the top 12 bits, giving slots 0 to 4095. Texels may share a
            // slot; the full key comparison tells them apart and the later one simply takes it
            // over.
            auto slotOf = [](std::uint32_t texel) { return (texel * 2654435761u) >> (32 - MemoBitsOfRaster); };
            auto& shadedAt = scratch_->shadedAt;
            if (shadedAt.size() < static_cast<std::size_t>(n)) shadedAt.resize(static_cast<std::size_t>(n));
            // Fragments that need the pass are packed at the front of `shaded`, and shadedAt
            // remembers which pixel each came from.
            int m = 0;
            for (int i = 0; i < n; ++i, u += s.u.dx, v += s.v.dx) {
                const std::uint32_t texel = fragments[i];
                if (skipClear && (texel >> 24) == 0) {
                    // Zero is clear in either form, which matters because the buffer counts as
                    // straight after this step.
                    fragments[i] = 0;
                    // A skipped pixel must still advance the coordinates, or all later fragments
                    // would read those of an earlier pixel.
                    if (trackUv1)
                        for (int k = 0; k < 4; ++k) uv1[k] += s.uv1[k].dx;
                    continue;
                }
                // Only spans already finished can give a hit: the table is filled after Shade, so
                // a new texel repeated within one span is shaded each time.
                if (memo && memoKeys[slotOf(texel)] == (keyBase | texel)) {
                    fragments[i] = memoValues[slotOf(texel)];
                    continue;
                }
                shadedAt[static_cast<std::size_t>(m)] = i;
                // The record is reused from earlier spans, so whatever a pass may read has to be
                // set again here.
                Fragment& f = shaded[static_cast<std::size_t>(m++)];
                if (trackUv1) {
                    // Members, not operator[]: this runs for every fragment.
                    f.uv1 = Vector4(static_cast<float>(uv1[0]), static_cast<float>(uv1[1]), static_cast<float>(uv1[2]),
                                    static_cast<float>(uv1[3]));
                    for (int k = 0; k < 4; ++k) uv1[k] += s.uv1[k].dx;
                }
                f.uv1PerPixelX = uv1PerPixelX;
                f.uv1PerPixelY = uv1PerPixelY;
                const Color32 c = Pixels::Unpack(texel);
                f.color = vertexColour(i);
                f.texel = sampling == Sampling::White   ? Color::white()
                          : form == AlphaForm::Straight ? Color(c)
                                                        : Pixels::StraightColor(c);
                f.uv = {static_cast<float>(u), static_cast<float>(v)};
                // The default result is the plain tinted texel, which stands if the pass leaves it
                // untouched.
                f.result = f.texel * f.color;
            }
            if (m > 0)
                state.pass->Shade(*state.context, std::span<Fragment>(shaded.data(), static_cast<std::size_t>(m)));
            // Puts the results back at their pixels; skipped and remembered fragments already hold
            // their final value.
            for (int k = 0; k < m; ++k) {
                const Color& r = shaded[static_cast<std::size_t>(k)].result;
                const int i = shadedAt[static_cast<std::size_t>(k)];
                const std::uint32_t result = Pixels::Pack(
                    Color32(Pixels::ToUnorm8(r.r), Pixels::ToUnorm8(r.g), Pixels::ToUnorm8(r.b), Pixels::ToUnorm8(r.a)));
                if (memo) {
                    // The buffer still holds the sampled texel at this point, so it must be read
                    // before the result overwrites it.
                    const std::uint32_t texel = fragments[i];
                    memoKeys[slotOf(texel)] = keyBase | texel;
                    memoValues[slotOf(texel)] = result;
                }
                fragments[i] = result;
            }
            // Whatever form the texels came in, the pass received and returned straight colours.
            form = AlphaForm::Straight;
        }
    }

    // 3. Coverage: clip rectangle, sprite masks, stencil.
    std::uint8_t* coverage = needCoverage ? scratch_->coverage.data() : nullptr;
    if (coverage) {
        // Starts fully covered; the clip, mask and stencil steps that follow can only lower a
        // pixel.
        std::fill(coverage, coverage + n, std::uint8_t{255});
        if (state.hasClipRect) {
            const Rect& r = state.clipRect;
            const float softX = state.clipSoftness.x, softY = state.clipSoftness.y;
            double cx = s.clipX.At(xs, y), cy = s.clipY.At(xs, y);
            for (int i = 0; i < n; ++i, cx += s.clipX.dx, cy += s.clipY.dx) {
                const float px = static_cast<float>(cx), py = static_cast<float>(cy);
                // All four borders are inclusive, matching WithinRange in the rectangle path.
                if (px < r.xMin() || px > r.xMax() || py < r.yMin() || py > r.yMax()) {
                    coverage[i] = 0;
                    continue;
                }
                if (softX > 0 || softY > 0) {
                    // Coverage rises linearly from the border over the soft distance, and the two
                    // axes multiply. One unit inside with a softness of 4 gives 0.25, stored as 64
                    // if the other axis is at full strength.
                    float fx = softX > 0 ? std::min(1.0f, std::min(px - r.xMin(), r.xMax() - px) / softX) : 1.0f;
                    float fy = softY > 0 ? std::min(1.0f, std::min(py - r.yMin(), r.yMax() - py) / softY) : 1.0f;
                    coverage[i] = Pixels::ToUnorm8(fx * fy);
                }
            }
        }
        // Any nonzero mask byte counts as inside, and visibleInsideMask says which side is kept.
        if (state.maskCoverage) {
            const std::uint8_t* mask = state.maskCoverage + rowStart + xs;
            for (int i = 0; i < n; ++i)
                if ((mask[i] != 0) != state.visibleInsideMask) coverage[i] = 0;
        }
        if (stencilTest) {
            // Decrement looks for the value Increment left behind. With a reference of 2,
            // Increment finds 2 and writes 3, and Decrement finds 3 and restores 2.
            const std::uint8_t want = state.stencilMode == StencilMode::Decrement
                                          ? static_cast<std::uint8_t>(state.stencilRef + 1)
                                          : state.stencilRef;
            for (int i = 0; i < n; ++i)
                if (stencilRow[xs + i] != want) coverage[i] = 0;
        }
        // Partial coverage fades the fragment: its alpha, and a premultiplied colour with it.
        const bool premultiplied = form == AlphaForm::Premultiplied;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t c = coverage[i];
            // Full coverage changes nothing, and pixels with none are left to the later steps,
            // which look at the coverage themselves.
            if (c == 255 || c == 0) continue;
            // A premultiplied fragment scales all four channels, a straight one only its alpha.
            // Coverage 128 gives factors 0x80808080 or 0x80FFFFFF, and either takes an alpha of
            // 200 to 100.
            fragments[i] = ScaleByFactors(fragments[i], premultiplied ? c * 0x01010101u : 0x00FFFFFFu | c << 24);
        }
    }

    // 4. Writes other than colour.
    if (state.coverageOut) {
        // Rounded down and compared strictly: a cutoff of 0.5 becomes 127, so alpha 128 passes and
        // 127 does not. A cutoff of 0 still demands some alpha.
        const std::uint32_t cutoff =
            static_cast<std::uint32_t>(std::clamp(std::floor(state.coverageCutoff * 255.0f), 0.0f, 255.0f));
        // Pixels are only ever set to 1 here, so several draws can add up in one mask; emptying it
        // is up to its owner.
        std::uint8_t* out = state.coverageOut + rowStart + xs;
        for (int i = 0; i < n; ++i)
            if ((!coverage || coverage[i]) && Pixels::AlphaOf(fragments[i]) > cutoff) out[i] = 1;
        // A coverage draw ends here and changes neither stencil nor colour.
        return;
    }
    // Written after shading and coverage, so fully transparent or masked-out fragments leave the
    // stencil alone.
    if (stencilRow && (state.stencilMode == StencilMode::Increment || state.stencilMode == StencilMode::Decrement)) {
        const std::uint8_t value = state.stencilMode == StencilMode::Increment
                                       ? static_cast<std::uint8_t>(state.stencilRef + 1)
                                       : state.stencilRef;
        for (int i = 0; i < n; ++i)
            if ((!coverage || coverage[i]) && Pixels::AlphaOf(fragments[i]) > 0) stencilRow[xs + i] = value;
    }
    // Comes after the stencil write, so a draw with colour off can still shape the stencil.
    if (!state.colorWrite) return;

    // 5. Blending.
    blend.Blend(targetRow, fragments, form, coverage, n);
}

// Trims both process-wide stores that drawing fills, the texels and the scaled rows, so it affects
// every rasteriser.
void Rasterizer::TrimTextureCache() {
    Texels::TrimCache();
    ScaledRowCache::Shared().Trim();
}

// Reports the texel cache alone; the scaled rows are not counted.
std::size_t Rasterizer::textureCacheSize() { return Texels::cacheSize(); }

}  // namespace Engine
