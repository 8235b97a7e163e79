/*
 * Plays a short drop on a rectangle when its object is enabled, and stops it when the object is
 * destroyed.
 */
#include "app/ui/challenge/LikeRewardTimerEffect.h"

#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"

namespace Tamsine::UI::Challenge {

void LikeRewardTimerEffect::OnEnable() {
    Engine::RectTransform* target = rect ? rect.Get() : static_cast<Engine::RectTransform*>(transform());
    const Engine::Vector3 start = target->localPosition();
    Engine::Vector3 raised = start;
    // With local y 10 and height 80, the drop starts at 50 and ends back at 10.
    raised.y += target->rect().height() / 2;
    target->SetLocalPosition(raised);
    movement.Kill();
    movement = Engine::DOLocalMove(target, start, MoveDuration);
}

void LikeRewardTimerEffect::OnDestroy() { movement.Kill(); }

}  // namespace Tamsine::UI::Challenge
