/*
 * Measures a rectangle by switching its object on for a moment, forcing a layout pass if a fitter
 * drives its size, and restoring the object's own active flag afterwards.
 */
#include "framework/ui/RectTransformExtension.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Brivel::UI {

Engine::Vector2 RectTransformExtension::GetActualRectSize(Engine::RectTransform* rect) {
    if (!rect) throw Engine::ArgumentNullException("rect");
    auto* go = rect->gameObject();
    const bool wasActive = go->activeSelf();
    go->SetActive(true);
    // Must come before sizeDelta is read, or the size from before the fitter's last change would
    // be returned.
    if (rect->GetComponent<Engine::ContentSizeFitter>()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    const Engine::Vector2 size = rect->sizeDelta();
    go->SetActive(wasActive);
    return size;
}

}  // namespace Brivel::UI
