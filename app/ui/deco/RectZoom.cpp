/*
 * Scales the target by shared pinch events and moves it by drags, within limits worked out from
 * its current scale. Both handlers read scale and position back from the target, so no zoom state
 * is kept here. They do nothing until SetEnable(true).
 */
#include "app/ui/deco/RectZoom.h"

#include <algorithm>

#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

void RectZoom::Awake() {
    Input::ScreenInput::Pinch()
        .Observable()
        .Subscribe([this](const Input::PinchEventData& data) { OnPinch(data); })
        .AddTo(subscriptions_);
}

void RectZoom::OnDestroy() { subscriptions_.Dispose(); }

void RectZoom::OnPinch(const Input::PinchEventData& data) {
    Engine::RectTransform* target = targetRect.Get();
    if (!isEnable_ || !target) return;
    const Engine::Vector3 scale = target->localScale();
    const float step = data.delta / 100.0f;
    // std::clamp needs ordered bounds, so a maxScale below 1 counts as 1. A delta of 50 adds 0.5
    // to each axis.
    const float top = std::max(1.0f, maxScale);
    target->SetLocalScale({std::clamp(scale.x + step, 1.0f, top), std::clamp(scale.y + step, 1.0f, top), scale.z});
}

void RectZoom::OnDrag(Engine::PointerEventData& eventData) {
    Engine::RectTransform* target = targetRect.Get();
    if (!isEnable_ || !target) return;
    const Engine::Vector2 position = target->anchoredPosition();
    const Engine::Vector2 size = target->rect().size();
    const Engine::Vector3 scale = target->localScale();
    const float reachX = std::max(0.0f, (size.x * scale.x - size.x) / 2);
    const float x = std::clamp(position.x + eventData.delta().x, -reachX, reachX);
    // With height 400 and scale 2, y runs from -400 to 0; at scale 1 both bounds are -200 and the
    // picture cannot move vertically. Below scale 1 the bounds swap order, hence the min and max.
    const float lowY = -(size.y * scale.y) / 2;
    const float highY = (size.y * scale.y) / 2 - size.y;
    const float y = std::clamp(position.y + eventData.delta().y, std::min(lowY, highY), std::max(lowY, highY));
    target->SetAnchoredPosition({x, y});
}

}  // namespace Tamsine::UI
