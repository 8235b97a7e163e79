/*
 * Connects the public tween calls to the single TweenManager, checking the thread and arguments on
 * the way in.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

namespace Detail {

void RegisterTween(const std::shared_ptr<TweenCore>& tween) {
    ENGINE_ASSERT_MAIN_THREAD("Tweens::To");
    TweenManager::Instance().Add(tween);
}

double CheckedTweenDuration(float duration) {
    // Written as a negated comparison so that NaN is rejected along with negative values. Zero
    // passes, and such a tween ends at its first step.
    if (!(duration >= 0) || std::isinf(duration))
        throw ArgumentOutOfRangeException("duration", "A tween's duration must be zero or positive.");
    return SecondsFromFloat(duration);
}

}  // namespace Detail

namespace Tweens {

int Kill(const Object* target, bool complete) {
    ENGINE_ASSERT_MAIN_THREAD("Tweens::Kill");
    // A null target matches nothing; it does not stand for tweens without a target.
    if (!target) return 0;
    return Detail::TweenManager::Instance().KillTarget(*target, complete);
}

int KillAll(bool complete) {
    ENGINE_ASSERT_MAIN_THREAD("Tweens::KillAll");
    return Detail::TweenManager::Instance().KillAll(complete);
}

int ActiveCount() { return Detail::TweenManager::Instance().ActiveCount(); }

}  // namespace Tweens
}  // namespace Engine
