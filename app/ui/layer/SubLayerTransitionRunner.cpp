/*
 * Turns transition flags into position, scale and opacity tweens and plays them on the screen's
 * root and canvas group. TransitionAsync sets up the tweens and hands over to Run, which awaits
 * Drive; Drive calls Step once a frame until the tweens have ended. They all share the tween
 * fields, so a new transition cancels the old loop before it overwrites them. The runner must be
 * owned by a shared_ptr, because TransitionAsync calls shared_from_this.
 */
#include "app/ui/layer/SubLayerTransitionRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/Tweener.h"

namespace Tamsine {

namespace {

using Brivel::Tween::TweenType;

template <class V>
void MakeTweenOfRunner(SubLayerTransitionRunner::TweenParam<V>& tween, double now, V start, V end, TweenType ease,
               float duration) {
    tween.active = true;
    tween.addTime = now;
    tween.start = start;
    tween.end = end;
    tween.ease = ease;
    tween.duration = duration;
}

// The eased fraction of the tween at `now`, held within [0, 1] so overshooting curves stop at the end.
// The time is held too: past the end an out-curve such as OutQuart would fall back short of 1.
template <class V>
float EasedFractionOfRunner(const SubLayerTransitionRunner::TweenParam<V>& tween, double now) {
    // The negated test also catches a duration that is not a number, along with zero and negative
    // ones. The tween then stands at its end from the first step.
    if (!(tween.duration > 0)) return 1;
    // A tween added at 10.0 with a duration of 0.2 has t = 0.25 at 10.05. The times are subtracted
    // as doubles and narrowed afterwards, so a long-running clock costs no precision.
    const auto t = std::clamp(static_cast<float>((now - tween.addTime) / tween.duration), 0.0f, 1.0f);
    return std::clamp(Brivel::Tween::Tweener::Ease(tween.ease, t), 0.0f, 1.0f);
}

float LerpTransitionRunner(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

SubLayerTransitionRunner::SubLayerTransitionRunner(Engine::RectTransform* root, Engine::CanvasGroup* group,
                                                   float inDuration, float outDuration)
    : rootObject(root), canvasGroup(group), inDuration(inDuration), outDuration(outDuration) {
    // Read once, so a transition stopped halfway does not change the rest place: the next one
    // still ends at the original position and scale.
    if (root) {
        defaultPosition = root->anchoredPosition();
        defaultScale = root->localScale();
    }
}

Engine::Task<void> SubLayerTransitionRunner::TransitionAsync(TransitionType type, bool show,
                                                             Engine::CancellationToken token) {
    if (type == TransitionType::None || token.IsCancellationRequested()) {
        finished = true;
        isShow = show;
        return Engine::Tasks::CompletedTask();
    }
    // The old loop sees this when its frame wait ends, and leaves. Otherwise two loops would step
    // the same tween fields.
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    cts = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({token}));
    // The code below makes only the tweens its flags ask for, so a slide left over from the last
    // transition would go on running without this reset.
    positionTweenParam.active = scaleTweenParam.active = alphaTweenParam.active = false;

    const double now = Engine::Time::time();
    const float duration = show ? inDuration : outDuration;
    if (HasAny(type, TransitionType::Top | TransitionType::Bottom | TransitionType::Left | TransitionType::Right)) {
        Engine::Vector3 rest{defaultPosition.x, defaultPosition.y, 0};
        // Sides add up: Top | Right starts a showing screen 20 units right of and 20 above its
        // rest place, and hiding runs the same way back. Opposite sides cancel out.
        Engine::Vector3 offset = rest;
        if (HasAny(type, TransitionType::Right)) offset.x += SlideDistance;
        if (HasAny(type, TransitionType::Left)) offset.x -= SlideDistance;
        if (HasAny(type, TransitionType::Top)) offset.y += SlideDistance;
        if (HasAny(type, TransitionType::Bottom)) offset.y -= SlideDistance;
        if (show)
            MakeTweenOfRunner(positionTweenParam, now, offset, rest, TweenType::Linear, duration);
        else
            MakeTweenOfRunner(positionTweenParam, now, rest, offset, TweenType::Linear, duration);
    }
    // Without a canvas group the screen cannot fade: it still moves and scales.
    const bool canFade = canvasGroup.Get() != nullptr;
    // A slide also fades, in half the time: with a duration of 0.3 the opacity is done after 0.15.
    if (canFade && HasAny(type, TransitionType::Top | TransitionType::Bottom | TransitionType::Left | TransitionType::Right)) {
        if (show)
            MakeTweenOfRunner(alphaTweenParam, now, 0.0f, 1.0f, TweenType::Linear, duration * 0.5f);
        else
            MakeTweenOfRunner(alphaTweenParam, now, 1.0f, 0.0f, TweenType::Linear, duration * 0.5f);
    }
    // The scale tween always runs, so every transition lasts its whole duration.
    Engine::Vector3 collapsed = defaultScale;
    // With neither flag the scale starts and ends at rest, and the tween only keeps the time. A
    // rest scale of (1, 1, 1) with Vertical collapses to (1, 0, 1).
    if (HasAny(type, TransitionType::Vertical))
        collapsed.y = 0;
    else if (HasAny(type, TransitionType::Horizontal))
        collapsed.x = 0;
    if (show)
        MakeTweenOfRunner(scaleTweenParam, now, collapsed, defaultScale, TweenType::InQuart, duration);
    else
        MakeTweenOfRunner(scaleTweenParam, now, defaultScale, collapsed, TweenType::OutQuart, duration);
    // Must follow the slide's opacity tween, which it replaces: Left | Fade fades over the whole
    // duration, not half of it.
    if (canFade && HasAny(type, TransitionType::Fade)) {
        if (show)
            MakeTweenOfRunner(alphaTweenParam, now, 0.0f, 1.0f, TweenType::Linear, duration);
        else
            MakeTweenOfRunner(alphaTweenParam, now, 1.0f, 0.0f, TweenType::Linear, duration);
    }
    return Run(shared_from_this(), show, cts->Token());
}

// Static, with the shared_ptr taken by value, so the coroutine itself keeps the runner alive while
// it waits.
Engine::Task<void> SubLayerTransitionRunner::Run(std::shared_ptr<SubLayerTransitionRunner> self, bool show,
                                                 Engine::CancellationToken token) {
    Engine::Task<void> driving = self->Drive(token);
    co_await driving;
    // Drive returns normally on cancellation too, so a stopped transition also records its
    // direction here.
    self->isShow = show;
}

Engine::Task<void> SubLayerTransitionRunner::Drive(Engine::CancellationToken token) {
    finished = false;
    while (!finished) {
        const double now = Engine::Time::time();
        // Stepping comes before the end test, with the same `now`. IsFinished needs a time
        // strictly past the end, so the frame that ends the loop has already applied the end
        // values.
        Step(now);
        if (positionTweenParam.IsFinished(now) && scaleTweenParam.IsFinished(now) && alphaTweenParam.IsFinished(now))
            finished = true;
        // Also awaited after the last step, so the task completes one frame after the end values
        // were applied, while `finished` is already true.
        Engine::Task<void> frame = Engine::Tasks::NextFrame();
        co_await frame;
        // Stopped by a newer transition or the screen's end: leave Finished as it is.
        if (token.IsCancellationRequested()) co_return;
    }
}

void SubLayerTransitionRunner::Step(double now) {
    if (Engine::RectTransform* root = rootObject.Get()) {
        if (positionTweenParam.active) {
            const float f = EasedFractionOfRunner(positionTweenParam, now);
            root->SetAnchoredPosition({LerpTransitionRunner(positionTweenParam.start.x, positionTweenParam.end.x, f),
                                       LerpTransitionRunner(positionTweenParam.start.y, positionTweenParam.end.y, f)});
        }
        if (scaleTweenParam.active) {
            const float f = EasedFractionOfRunner(scaleTweenParam, now);
            root->SetLocalScale({LerpTransitionRunner(scaleTweenParam.start.x, scaleTweenParam.end.x, f),
                                 LerpTransitionRunner(scaleTweenParam.start.y, scaleTweenParam.end.y, f), 1});
        }
    }
    // Kept apart from the root's tweens: the opacity still runs when the root is gone.
    if (alphaTweenParam.active)
        if (Engine::CanvasGroup* group = canvasGroup.Get())
            group->SetAlpha(LerpTransitionRunner(alphaTweenParam.start, alphaTweenParam.end,
                                                 EasedFractionOfRunner(alphaTweenParam, now)));
}

}  // namespace Tamsine
