/*
 * Flies a particle root along a two-segment curve, then calls back and lets the game object go.
 * SetPointAndPlay stores the callback, places and shows the root, and starts a path tween over the
 * points that PathPoints computes. The tween's completion leads to OnFlightEnded, which runs the
 * callback and schedules the destruction; OnDestroy kills the tween.
 */
#include "app/ui/widget/TrailEffect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/PathTweens.h"

namespace Tamsine::UI {

namespace {
constexpr int PathResolutionOfTrail = 10;
}

std::vector<Engine::Vector3> TrailEffect::PathPoints(Engine::Vector3 start, Engine::Vector3 target) const {
    const float c = std::clamp(curvePoint, 0.0f, 1.0f);
    // Halfway between the turn and the target: a curvePoint of 0.3 gives 0.3 + 0.7 * 0.5 = 0.65.
    const float c2 = std::clamp(curvePoint + (1 - curvePoint) * 0.5f, 0.0f, 1.0f);
    const auto along = [&](float t) { return start + (target - start) * t; };
    const Engine::Vector3 bulge(amplitude, 0, 0);
    const Engine::Vector3 turn = along(c);
    return {turn + bulge, start, Engine::Vector3(start.x + amplitude, start.y, turn.z),
            target, along(c2) + bulge, target};
}

void TrailEffect::SetPointAndPlay(Engine::Vector3 startPos, Engine::Vector3 targetPos,
                                  std::function<void()> onFinish) {
    onFinishEffect = std::move(onFinish);
    if (!particleRoot) return;
    particleRoot->SetPosition(startPos);
    particleRoot->gameObject()->SetActive(true);
    pathTween.Kill();
    pathTween = Engine::DOBezierPath(particleRoot.Get(), PathPoints(startPos, targetPos), duration,
                                     PathResolutionOfTrail)
                    .SetEase(easing)
                    .OnComplete([self = Engine::ObjectRef<TrailEffect>(this)] {
                        if (self) self->OnFlightEnded();
                    });
}

void TrailEffect::OnFlightEnded() {
    // The callback may destroy the effect itself.
    Engine::ObjectRef<Engine::GameObject> owner(gameObject());
    // Calls a copy, so the callable outlives this effect if the call destroys it.
    if (auto finished = onFinishEffect) finished();
    if (owner && !owner->IsBeingDestroyed()) Engine::Object::Destroy(owner.Get(), DestroyDelaySec);
}

void TrailEffect::OnDestroy() { pathTween.Kill(); }

}  // namespace Tamsine::UI
