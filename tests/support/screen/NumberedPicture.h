#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"

namespace ScreenText {

// A small picture tinted by its number, so that pictures standing side by side in a shot tell apart.
inline std::shared_ptr<Engine::Texture2D> NumberedPicture(int number) {
    constexpr int Width = 30, Height = 40;
    auto texture = Engine::Texture2D::Create(Width, Height);
    const float hue = static_cast<float>(number % 6) / 6.0f;
    std::vector<Engine::Color> pixels;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const float shade = 0.55f + 0.4f * static_cast<float>(y) / Height;
            pixels.emplace_back(shade * (0.6f + 0.4f * std::cos(6.28f * hue)),
                                shade * (0.7f + 0.3f * std::sin(6.28f * hue)), shade * 0.9f, 1);
        }
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

}  // namespace ScreenText
