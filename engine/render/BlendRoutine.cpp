/*
 * Blends rows of packed fragments into stored pixels according to a blend state. The constructor
 * sorts the state into one of three kinds; Blend and BlendConstant switch on it, sending over to
 * PixelKernels, replacement to a plain store and the rest to per-pixel float arithmetic. The two
 * masks are set along with the kind and tell the kernels how to treat alpha. Blending leaves the
 * instance unchanged, and BlendGeneral can be used without one.
 */
#include "engine/render/BlendRoutine.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/PixelMath.h"

namespace Engine {
namespace BlendMath {
namespace {

constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;

// `source` and `stored` are the channel being weighted, so the colour factors differ per channel.
// For alpha the caller passes alpha in both places, and SrcColor then means the same as SrcAlpha.
// Values outside the enum weigh 0.
float FactorOf(BlendMode mode, float source, float sourceAlpha, float stored, float storedAlpha, bool alphaChannel) {
    switch (mode) {
        case BlendMode::Zero: return 0;
        case BlendMode::One: return 1;
        case BlendMode::DstColor: return stored;
        case BlendMode::SrcColor: return source;
        case BlendMode::OneMinusDstColor: return 1 - stored;
        case BlendMode::SrcAlpha: return sourceAlpha;
        case BlendMode::OneMinusSrcColor: return 1 - source;
        case BlendMode::DstAlpha: return storedAlpha;
        case BlendMode::OneMinusDstAlpha: return 1 - storedAlpha;
        case BlendMode::SrcAlphaSaturate: return alphaChannel ? 1.0f : std::min(sourceAlpha, 1 - storedAlpha);
        case BlendMode::OneMinusSrcAlpha: return 1 - sourceAlpha;
    }
    return 0;
}

// Takes both the raw and the weighted values because Min and Max ignore the factors; an unknown
// operation adds.
float Combine(BlendOp op, float source, float sourceTerm, float stored, float storedTerm) {
    switch (op) {
        case BlendOp::Add: return sourceTerm + storedTerm;
        case BlendOp::Subtract: return sourceTerm - storedTerm;
        case BlendOp::ReverseSubtract: return storedTerm - sourceTerm;
        case BlendOp::Min: return std::min(source, stored);
        case BlendOp::Max: return std::max(source, stored);
    }
    return sourceTerm + storedTerm;
}

// The straight colour a fragment stands for.
Color FragmentColor(std::uint32_t fragment, AlphaForm form) {
    // The result stays in floats rather than going through Unpremultiply, so the formula rounds to
    // 8 bits just once, at the end.
    const Color32 c = Pixels::Unpack(fragment);
    if (form == AlphaForm::Premultiplied) return Pixels::StraightColor(c);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The stored form of a fragment that replaces the pixel: premultiplied ones go back to straight
// through the one unpremultiply rounding.
std::uint32_t Replacement(std::uint32_t fragment, AlphaForm form, bool hasAlpha) {
    const std::uint32_t straight = form == AlphaForm::Premultiplied ? Pixels::Unpremultiply(fragment) : fragment;
    return hasAlpha ? straight : straight | OpaqueAlpha;
}

// With BlendState::Alpha(), fragment red 1 at alpha 0.5 over stored red 51 gives 1 * 0.5 + 0.2 *
// 0.5 = 0.6, stored as 153; stored alpha 255 gives 0.5 + 1 * 0.5 = 1 and stays 255.
Color32 BlendPixel(const BlendState& b, bool hasAlpha, Color s, Color32 stored) {
    const Color d(stored.r / 255.0f, stored.g / 255.0f, stored.b / 255.0f, hasAlpha ? stored.a / 255.0f : 1.0f);
    auto colour = [&](float sc, float dc) {
        const float fs = FactorOf(b.srcColor, sc, s.a, dc, d.a, false);
        const float fd = FactorOf(b.dstColor, sc, s.a, dc, d.a, false);
        return Pixels::ToUnorm8(Combine(b.colorOp, sc, sc * fs, dc, dc * fd));
    };
    // Alpha starts at 255, which is what a target without alpha keeps.
    Color32 out(colour(s.r, d.r), colour(s.g, d.g), colour(s.b, d.b), 255);
    if (hasAlpha) {
        const float fs = FactorOf(b.srcAlpha, s.a, s.a, d.a, d.a, true);
        const float fd = FactorOf(b.dstAlpha, s.a, s.a, d.a, d.a, true);
        out.a = Pixels::ToUnorm8(Combine(b.alphaOp, s.a, s.a * fs, d.a, d.a * fd));
    }
    return out;
}

}  // namespace
}  // namespace BlendMath

BlendRoutine::BlendRoutine(const BlendState& state, bool targetHasAlpha) : state_(state), hasAlpha_(targetHasAlpha) {
    setMask_ = hasAlpha_ ? 0 : BlendMath::OpaqueAlpha;
    const bool colourOver = state.enabled && state.srcColor == BlendMode::SrcAlpha &&
                            state.dstColor == BlendMode::OneMinusSrcAlpha && state.colorOp == BlendOp::Add;
    const bool alphaOver = state.dstAlpha == BlendMode::OneMinusSrcAlpha && state.alphaOp == BlendOp::Add &&
                           (state.srcAlpha == BlendMode::One || state.srcAlpha == BlendMode::Zero);
    if (state.Replaces()) {
        kind_ = Kind::Replace;
    } else if (colourOver && (alphaOver || !hasAlpha_)) {
        kind_ = Kind::Over;
        // With One the fragment's alpha adds to the stored one; with Zero the mask is 0 and it
        // only scales the stored one down. Stored alpha 255 under a fragment of alpha 51 becomes
        // 51 + 204 = 255 with One, but 204 with Zero.
        alphaMask_ = !hasAlpha_ || state.srcAlpha == BlendMode::One ? BlendMath::OpaqueAlpha : 0;
    }
}

void BlendRoutine::Blend(Color32* row, const Pixels::PixelWord* fragments, AlphaForm form, const std::uint8_t* keep,
                         int n) const {
    auto* stored = reinterpret_cast<Pixels::PixelWord*>(row);
    switch (kind_) {
        case Kind::Over: {
            auto over = [&](int from, int to) {
                if (form == AlphaForm::Premultiplied)
                    PixelKernels::OverPremultiplied(stored + from, fragments + from, to - from, alphaMask_, setMask_);
                else
                    PixelKernels::OverStraight(stored + from, fragments + from, to - from, alphaMask_, setMask_);
            };
            if (!keep) {
                over(0, n);
                return;
            }
            // The runs of kept fragments.
            for (int i = 0; i < n;) {
                while (i < n && !keep[i]) ++i;
                // With keep 0 1 1 0 1 the kernel gets 1 to 3 and then 4 to 5, ends excluded;
                // trailing zeros leave an empty run, which is skipped below.
                const int start = i;
                while (i < n && keep[i]) ++i;
                if (i > start) over(start, i);
            }
            return;
        }
        case Kind::Replace:
            for (int i = 0; i < n; ++i)
                if (!keep || keep[i]) stored[i] = BlendMath::Replacement(fragments[i], form, hasAlpha_);
            return;
        case Kind::General: BlendGeneral(state_, hasAlpha_, row, fragments, form, keep, n); return;
    }
}

void BlendRoutine::BlendConstant(Color32* row, Color32 straight, int n) const {
    auto* stored = reinterpret_cast<Pixels::PixelWord*>(row);
    const std::uint32_t fragment = Pixels::Pack(straight);
    switch (kind_) {
        case Kind::Over: PixelKernels::OverConstant(stored, fragment, n, alphaMask_, setMask_); return;
        // The constant is already straight, so it needs no unpremultiply step, only the opaque
        // bits on a target without alpha.
        case Kind::Replace: PixelKernels::Fill(stored, fragment | setMask_, n); return;
        case Kind::General: {
            // The first pixel is read before the loop, so an empty run must leave here.
            if (n <= 0) return;
            const Color s = BlendMath::FragmentColor(fragment, AlphaForm::Straight);
            // Neighbours usually hold the same colour and then take the same result.
            Color32 before = row[0], after = BlendMath::BlendPixel(state_, hasAlpha_, s, row[0]);
            row[0] = after;
            for (int i = 1; i < n; ++i) {
                // `before` holds the stored colour as it was before blending, and row[i] is not
                // yet overwritten, so the two compare alike. Stored colours A A A B cost two
                // blends.
                if (row[i] != before) {
                    before = row[i];
                    after = BlendMath::BlendPixel(state_, hasAlpha_, s, row[i]);
                }
                row[i] = after;
            }
            return;
        }
    }
}

void BlendRoutine::BlendGeneral(const BlendState& state, bool targetHasAlpha, Color32* row,
                                const Pixels::PixelWord* fragments, AlphaForm form, const std::uint8_t* keep, int n) {
    // Blending off must go through Replacement, since BlendPixel does not look at `enabled` and
    // would apply the factors regardless.
    const bool replaces = state.Replaces();
    auto* stored = reinterpret_cast<Pixels::PixelWord*>(row);
    for (int i = 0; i < n; ++i) {
        if (keep && !keep[i]) continue;
        if (replaces)
            stored[i] = BlendMath::Replacement(fragments[i], form, targetHasAlpha);
        else
            row[i] = BlendMath::BlendPixel(state, targetHasAlpha, BlendMath::FragmentColor(fragments[i], form), row[i]);
    }
}

}  // namespace Engine
