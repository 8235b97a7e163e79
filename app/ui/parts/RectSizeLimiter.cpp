/*
 * Clamps the rectangle's size delta on each limited side; LateUpdate repeats this, so a size
 * enlarged later is cut again.
 */
#include "app/ui/parts/RectSizeLimiter.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

void RectSizeLimiter::Limit() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    if (!rect) return;
    Engine::Vector2 size = rect->sizeDelta();
    const Engine::Vector2 before = size;
    if (maxWidth > 0) size.x = std::min(size.x, maxWidth);
    if (maxHeight > 0) size.y = std::min(size.y, maxHeight);
    // Writes only on a real change, so a rectangle that already fits is not set again.
    if (size.x != before.x || size.y != before.y) rect->SetSizeDelta(size);
}

}  // namespace Tamsine::UI
