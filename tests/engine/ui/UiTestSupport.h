#pragma once

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Rect.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace UiTest {

inline Engine::RectTransform* RT(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// A UI object of `size` centred in its parent (anchors and pivot in the middle).
inline Engine::GameObject* Node(const char* name, Engine::Transform* parent, Engine::Vector2 size = {100, 100},
                               Engine::Vector2 position = {0, 0}) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RT(go)->SetSizeDelta(size);
    RT(go)->SetAnchoredPosition(position);
    return go;
}

// An overlay canvas on a screen of `width` x `height` pixels at scale 1: canvas units are pixels and
// the canvas's local origin is the screen's centre.
inline Engine::Canvas* OverlayCanvas(int width, int height, const char* name = "Canvas") {
    Engine::Screen::SetResolution(width, height);
    Engine::GameObject* go = Engine::GameObject::CreateUI(name);
    return go->AddComponent<Engine::Canvas>();
}

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "actual " << actual << " expected " << expected;
}

inline void ExpectNear(Engine::Vector2 actual, Engine::Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "actual " << actual << " expected " << expected;
}

inline void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << actual << " vs " << expected;
}

// The rect of `t` in world space as (xMin, yMin, width, height), from its corners.
inline Engine::Rect WorldRect(const Engine::RectTransform* t) {
    std::array<Engine::Vector3, 4> c = t->GetWorldCorners();
    return Engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// A sprite over a whole `width` x `height` texture.
inline std::shared_ptr<Engine::Sprite> MakeSprite(int width, int height, Engine::Vector4 border = {},
                                                  float pixelsPerUnit = 100) {
    auto texture = Engine::Texture2D::Create(width, height);
    return Engine::Sprite::Create(texture,
                                  Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                  {0.5f, 0.5f}, pixelsPerUnit, border);
}

}  // namespace UiTest
