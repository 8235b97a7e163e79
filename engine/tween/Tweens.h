#pragma once

// The tween library: value tweens, sequences and the calls that reach all of them.
//
//   Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3f)
//       .SetEase(Ease::InOutSine).SetDelay(0.1f).OnComplete([&] { shown = true; });
//   co_await DOMove(transform, target, 0.2f).ToTask();

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace Engine {
class Object;

namespace Detail {
void RegisterTween(const std::shared_ptr<TweenCore>& tween);
double CheckedTweenDuration(float duration);
}  // namespace Detail
}  // namespace Engine

namespace Engine::Tweens {

// Tweens a value from what `getter` reads when the tween starts to `endValue` over `duration`
// seconds, writing it through `setter` every frame; eases OutQuad unless told otherwise. The value
// type comes from `endValue`: float, double, Vector2, Vector3 or Color. A getter or setter that throws
// is logged and kills the tween. Empty functions throw ArgumentNullException, a negative duration
// ArgumentOutOfRangeException.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T endValue, float duration) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    auto tween = std::make_shared<Engine::Detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue,
                                                                 Engine::Detail::CheckedTweenDuration(duration));
    Engine::Detail::RegisterTween(tween);
    return Tween(std::move(tween));
}

// An empty sequence to build with Append, Join, Insert...
Engine::Sequence Sequence();

// Kills every top-level tween (and sequence) whose target is `target`; returns how many.
int Kill(const Object* target, bool complete = false);
// Kills every top-level tween and sequence; returns how many.
int KillAll(bool complete = false);
// Top-level tweens and sequences not killed yet (paused and kept complete ones included; tweens
// inside a sequence count as part of it).
int ActiveCount();

}  // namespace Engine::Tweens
