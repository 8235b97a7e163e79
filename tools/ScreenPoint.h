#pragma once

// Where an object of the UI shows on the screen, for the probes that press what a user sees.

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tools {

// The middle of the object's rectangle (its position when it has none), in screen pixels.
inline Engine::Vector2 ScreenPointOf(Engine::Transform* transform) {
    Engine::Canvas* canvas = transform->gameObject()->GetComponentInParent<Engine::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    const Engine::Camera* camera =
        canvas && canvas->renderMode() != Engine::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
    // The middle of its rectangle, wherever its pivot is.
    Engine::Vector3 at = transform->position();
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(transform)) {
        const Engine::Vector2 centre = rect->rect().center();
        at = transform->TransformPoint({centre.x, centre.y, 0});
    }
    return Engine::RectTransformUtility::WorldToScreenPoint(camera, at);
}

}  // namespace Tools
