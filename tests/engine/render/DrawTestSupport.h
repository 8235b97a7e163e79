/*
 * Creates textures, sprites and cameras with predictable output and compares single pixels against
 * expected colours. Solid makes a texture that SpriteOf can wrap, and MakeCamera supplies a camera
 * that can draw into a given target. EXPECT_PIXEL reads a pixel with PixelAt and passes it to
 * Near, whose failure message is written by Describe.
 */
#pragma once

// Builders and pixel probes shared by the drawing tests.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace DrawTest {

inline std::shared_ptr<Engine::Texture2D> Solid(int width, int height, Engine::Color32 color,
                                                Engine::FilterMode filter = Engine::FilterMode::Point) {
    auto texture = Engine::Texture2D::Create(width, height);
    auto pixels = texture->pixelBuffer();
    std::fill(pixels.begin(), pixels.end(), color);
    texture->SetFilterMode(filter);
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    // Comes last, after the pixels and sampling settings are in place.
    texture->Apply();
    return texture;
}

// A sprite over the whole texture, pivot in the middle.
inline std::shared_ptr<Engine::Sprite> SpriteOf(const std::shared_ptr<Engine::Texture2D>& texture,
                                                float pixelsPerUnit = 1, Engine::Vector2 pivot = {0.5f, 0.5f},
                                                Engine::Vector4 border = {}) {
    return Engine::Sprite::Create(
        texture, Engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        pivot, pixelsPerUnit, border);
}

// An orthographic camera looking along +z from z = -10; `size` world units from the centre to the
// top edge.
inline Engine::Camera* MakeCamera(const char* name, float size, std::shared_ptr<Engine::RenderTexture> target = nullptr,
                                  Engine::Vector2 at = {0, 0}) {
    // A null target leaves the camera drawing to the screen. The transparent background lets tests
    // tell untouched pixels from black ones by their alpha.
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, -10});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(size);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Engine::Color::clear());
    camera->SetTargetTexture(std::move(target));
    return camera;
}

// Pixels are stored row by row, so (30, 40) in a 100 wide texture is index 4030. There is no range
// check: x and y must lie inside the texture.
inline Engine::Color32 PixelAt(const Engine::Texture& texture, int x, int y) {
    return texture.pixelBuffer()[static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) +
                                 static_cast<std::size_t>(x)];
}

inline std::string Describe(Engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

inline ::testing::AssertionResult Near(Engine::Color32 got, Engine::Color32 want, int tolerance) {
    // Works on ints so that a difference can go negative before abs. The limit is inclusive: with
    // tolerance 1, 127 matches 128 and 126 does not.
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    // One channel out of range is enough to fail, alpha included.
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got " << Describe(got) << ", want " << Describe(want);
    return ::testing::AssertionSuccess();
}

// The pixel at (x, y) (row 0 the bottom row) within `tolerance` levels of `want` on every channel.
#define EXPECT_PIXEL(texture, x, y, want, tolerance) \
    EXPECT_TRUE(::DrawTest::Near(::DrawTest::PixelAt((texture), (x), (y)), (want), (tolerance))) << "at (" << (x) << ", " << (y) << ")"

}  // namespace DrawTest
