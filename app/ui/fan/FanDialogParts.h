#pragma once

// The parts the fan club dialogs share, built in code.

#include "app/ui/control/ExButton.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::FanDialogParts {

constexpr Engine::Color InkColor{0.2f, 0.2f, 0.25f, 1};
constexpr Engine::Color SubInkColor{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color AccentColor{1, 0.36f, 0.54f, 1};
constexpr Engine::Color QuietColor{0.93f, 0.92f, 0.95f, 1};

inline Engine::RectTransform* RectOf(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// The whole screen under the dialog's curtain.
inline Engine::GameObject* Screen(const char* name, Engine::Transform* parent) {
    Engine::GameObject* screen = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(RectOf(screen));
    return screen;
}

// A white panel of the size given in the screen's centre, taking the touches on it.
inline Engine::GameObject* Panel(Engine::Transform* screen, Engine::Vector2 size) {
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", screen);
    RectOf(panel)->SetSizeDelta(size);
    auto* image = panel->AddComponent<Engine::Image>();
    image->SetColor({1, 1, 1, 1});
    image->SetRaycastTarget(true);
    return panel;
}

// A child over its parent less the insets (left, bottom) and (right, top) as offsets.
inline void Inset(Engine::GameObject* go, Engine::Vector2 min, Engine::Vector2 max) {
    Brivel::RectTransformExtension::Stretch(RectOf(go));
    RectOf(go)->SetOffsetMin(min);
    RectOf(go)->SetOffsetMax(max);
}

inline ExButton* Button(const char* name, Engine::Transform* parent, Engine::Color fill) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(fill);
    image->SetRaycastTarget(true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    return button;
}

}  // namespace Tamsine::UI::FanDialogParts
