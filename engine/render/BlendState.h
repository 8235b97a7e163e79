#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Engine {

// Blend factors, numbered as shader parameters carry them (e.g. "_BlendSrcCol" = 5).
enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};
ENGINE_ENUM(BlendMode, Zero, One, DstColor, SrcColor, OneMinusDstColor, SrcAlpha, OneMinusSrcColor, DstAlpha,
            OneMinusDstAlpha, SrcAlphaSaturate, OneMinusSrcAlpha)

// How the two weighted terms combine. Min and Max take the smaller or larger of the unweighted
// fragment and stored values, ignoring the factors.
enum class BlendOp { Add = 0, Subtract = 1, ReverseSubtract = 2, Min = 3, Max = 4 };
ENGINE_ENUM(BlendOp, Add, Subtract, ReverseSubtract, Min, Max)

// How 8-bit colours on their way to a target carry alpha: straight (colour and alpha apart) or
// premultiplied (each colour channel already times alpha, so never above it).
enum class AlphaForm : std::uint8_t { Straight, Premultiplied };

// The GPU's blend state. With blending on, a pixel becomes
//   colour = colorOp(fragment.rgb * srcColor, stored.rgb * dstColor)
//   alpha  = alphaOp(fragment.a * srcAlpha, stored.a * dstAlpha)
// (Add: s + d, Subtract: s - d, ReverseSubtract: d - s), clamped to 0..1 and stored in 8 bits
// rounded to the nearest level. The fragment is the straight colour the shader returns; on a
// target without alpha (the screen) stored alpha reads as 1 and alpha is never written. With
// blending off the fragment replaces the pixel. SrcAlphaSaturate is min(fragment.a, 1 - stored.a)
// on colour and 1 on alpha.
struct BlendState {
    bool enabled = true;
    BlendMode srcColor = BlendMode::SrcAlpha;
    BlendMode dstColor = BlendMode::OneMinusSrcAlpha;
    BlendMode srcAlpha = BlendMode::One;
    BlendMode dstAlpha = BlendMode::OneMinusSrcAlpha;
    BlendOp colorOp = BlendOp::Add;
    BlendOp alphaOp = BlendOp::Add;

    // Compositing "over": what the built-in sprite and UI shaders use.
    static constexpr BlendState Alpha() { return {}; }
    static constexpr BlendState Off() { return {false}; }
    static constexpr BlendState Factors(BlendMode srcColor, BlendMode dstColor, BlendMode srcAlpha, BlendMode dstAlpha,
                                        BlendOp colorOp = BlendOp::Add, BlendOp alphaOp = BlendOp::Add) {
        return {true, srcColor, dstColor, srcAlpha, dstAlpha, colorOp, alphaOp};
    }

    bool IsAlpha() const { return *this == Alpha(); }
    // The fragment ends up stored as it is, whatever was there: blending off, or One, Zero with Add.
    bool Replaces() const {
        return !enabled || (srcColor == BlendMode::One && dstColor == BlendMode::Zero && srcAlpha == BlendMode::One &&
                            dstAlpha == BlendMode::Zero && colorOp == BlendOp::Add && alphaOp == BlendOp::Add);
    }
    friend bool operator==(const BlendState&, const BlendState&) = default;
};

}  // namespace Engine
