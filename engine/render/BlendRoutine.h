#pragma once

#include <cstdint>

#include "engine/core/Color32.h"
#include "engine/render/BlendState.h"
#include "engine/render/PixelMath.h"

namespace Engine {

// How one draw's fragments meet its target: the routine for one blend state and one target
// format (RGBA8, or RGB8 whose alpha reads as 1 and is stored as 255). Fragments are packed 8-bit
// colours, straight or premultiplied; a premultiplied fragment stands for the straight colour
// P / a with alpha a, so P is exactly its colour times its alpha.
//
// The general routine takes each pixel through the state's formula (BlendState) in floats and
// rounds once to the nearest level. The common states have fast paths in exact integer arithmetic
// that give the same bytes:
//  - over (colour SrcAlpha / OneMinusSrcAlpha with Add, alpha One or Zero / OneMinusSrcAlpha with
//    Add, or any alpha on an RGB8 target): stored = P + round(stored * (255 - a) / 255), or from
//    a straight fragment round((s * a + stored * (255 - a)) / 255), per channel;
//  - replace (blending off, or One / Zero): the straight fragment is stored.
class BlendRoutine {
public:
    BlendRoutine(const BlendState& state, bool targetHasAlpha);

    const BlendState& state() const { return state_; }
    bool targetHasAlpha() const { return hasAlpha_; }
    bool composesOver() const { return kind_ == Kind::Over; }
    bool replaces() const { return kind_ == Kind::Replace; }
    // For the over kernels (PixelKernels): whether the fragment's alpha adds to the stored alpha,
    // and the bits every result gets (opaque alpha on RGB8).
    std::uint32_t alphaMask() const { return alphaMask_; }
    std::uint32_t setMask() const { return setMask_; }

    // Blends n fragments into `row`. A 0 in `keep` (when given) discards that fragment: its pixel
    // stays as it was.
    void Blend(Color32* row, const Pixels::PixelWord* fragments, AlphaForm form, const std::uint8_t* keep, int n) const;
    // One straight fragment over a whole run.
    void BlendConstant(Color32* row, Color32 straight, int n) const;

    // The general routine, for any state.
    static void BlendGeneral(const BlendState& state, bool targetHasAlpha, Color32* row,
                             const Pixels::PixelWord* fragments, AlphaForm form, const std::uint8_t* keep, int n);

private:
    enum class Kind { Over, Replace, General };

    BlendState state_;
    bool hasAlpha_;
    Kind kind_ = Kind::General;
    std::uint32_t alphaMask_ = 0xFF000000u;
    std::uint32_t setMask_ = 0;
};

}  // namespace Engine
