#pragma once

#include <cstdint>

#include "engine/scene/GameObject.h"

namespace Engine::Detail {

// Kinds of component that the canvas and layout walks up the hierarchy look for.
enum UiKind : std::uint32_t {
    CanvasKind = 1u << 0,
    CanvasGroupKind = 1u << 1,
    LayoutGroupKind = 1u << 2,
    LayoutControllerKind = 1u << 3,
};

// Which of those `go` has, enabled or not; worked out once per change of its components.
std::uint32_t UiKindsOf(const GameObject& go);

inline bool HasUiKind(const GameObject& go, UiKind kind) { return (UiKindsOf(go) & kind) != 0; }

}  // namespace Engine::Detail
