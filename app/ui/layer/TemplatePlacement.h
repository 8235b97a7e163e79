#pragma once

// Placing the scene objects of a screen template built in code.

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::TemplatePlacement {

inline Engine::RectTransform* RectOf(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// Moves an existing object to X Y W H from its parent's top-left corner, y down.
inline Engine::GameObject* MoveTopLeft(Engine::GameObject* go, float x, float y, float width, float height) {
    auto* rect = RectOf(go);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({x, -y});
    return go;
}

// A new object at X Y W H from the parent's top-left corner, y down.
inline Engine::GameObject* PlaceTopLeft(const char* name, Engine::Transform* parent, float x, float y, float width,
                                        float height) {
    return MoveTopLeft(Engine::GameObject::CreateUI(name, parent), x, y, width, height);
}

// A new object of that size, centred on its parent at the offset.
inline Engine::GameObject* Centered(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                    Engine::Vector2 offset = {}) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    RectOf(go)->SetSizeDelta(size);
    RectOf(go)->SetAnchoredPosition(offset);
    return go;
}

// A new object over the whole parent.
inline Engine::GameObject* Stretched(const char* name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(RectOf(go));
    return go;
}

}  // namespace Tamsine::UI::TemplatePlacement
