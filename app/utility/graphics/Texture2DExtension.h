#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Texture2D.h"

namespace Engine {
class Texture;
}

namespace Tamsine {

class Texture2DExtension {
public:
    // A texture edge, as the texture numbers its rows: Top is row 0, which in this engine is the
    // picture's bottom row.
    enum class Direction { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    ENGINE_ENUM_IN_CLASS(Direction, Top, Bottom, Left, Right)

    // `tex` stretched to width x height by a blit into a temporary render target (given back
    // whatever happens), read back into a new texture with mip chain. The render target active
    // before is active again afterwards.
    static std::shared_ptr<Engine::Texture2D> ResizeTexture(const Engine::Texture& tex, int width, int height);

    // The mean colour of one edge, each sampled pixel laid over white, alpha 1: every step-th
    // pixel from the first, step = (length - 1) / sampleCount but at least 1. `defColor` for a
    // missing, destroyed or unreadable texture, or a sampleCount below 1;
    // ArgumentOutOfRangeException for a direction outside the four.
    static Engine::Color GetColor(const Engine::Texture2D* tex, Engine::Color defColor, int sampleCount,
                                  Direction direction);
};

}  // namespace Tamsine
