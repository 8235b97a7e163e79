/*
 * Starts a detached wait when the component awakes, then runs a linear tween that takes the canvas
 * group's alpha to zero. The component can be destroyed during the wait and the group during the
 * tween, so each is held by a reference that is checked before use.
 */
#include "app/ui/widget/HideTimer.h"

#include "engine/core/Object.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Tamsine::UI {

void HideTimer::Awake() { HideLater().Forget(); }

Engine::Task<void> HideTimer::HideLater() {
    Engine::ObjectRef<HideTimer> self(this);
    Engine::Task<void> waiting = Engine::Tasks::Delay(hideTimerSec, GetCancellationTokenOnDestroy());
    co_await waiting;
    // After the suspension `this` may be gone, so members are reached through the checked
    // reference only.
    HideTimer* timer = self.Get();
    if (!timer) co_return;
    Engine::CanvasGroup* group = timer->GetComponent<Engine::CanvasGroup>();
    if (!group) co_return;
    Engine::ObjectRef<Engine::CanvasGroup> target(group);
    timer->fade = Engine::Tweens::To<float>([target] { return target ? target->alpha() : 0.0f; },
                                            [target](float alpha) {
                                                if (Engine::CanvasGroup* alive = target.Get()) alive->SetAlpha(alpha);
                                            },
                                            0.0f, timer->fadeTimerSec)
                      .SetEase(Engine::Ease::Linear)
                      .SetLink(timer);
}

void HideTimer::OnDestroy() {
    if (fade) fade.Kill();
}

}  // namespace Tamsine::UI
