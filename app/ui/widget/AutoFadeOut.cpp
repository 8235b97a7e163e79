/*
 * Runs a fade in, a wait and a fade out as one coroutine under a cancellation token. A new show
 * cancels the token before it, so an overtaken show stops short of deactivating the object the
 * newer one uses.
 */
#include "app/ui/widget/AutoFadeOut.h"

#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

Engine::CanvasGroup* AutoFadeOut::Group() {
    if (!canvasGroup) {
        auto* group = GetComponent<Engine::CanvasGroup>();
        canvasGroup = group ? group : gameObject()->AddComponent<Engine::CanvasGroup>();
    }
    return canvasGroup.Get();
}

void AutoFadeOut::Awake() {
    // A notice laid out inactive wakes when its first show activates it; that show keeps it.
    if (!waking) gameObject()->SetActive(false);
    Group()->SetAlpha(0);
}

Engine::Task<void> AutoFadeOut::FadeTo(float alpha, Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    Engine::Tween fade = Engine::DOFade(Group(), alpha, fadeSec);
    // A cancellation stops the fade where it is.
    auto stop = token.Register([fade]() mutable { fade.Kill(); });
    Engine::Task<void> faded = fade.ToTask();
    co_await faded;
    // Asked again after the wait, so that a fade cut short by a cancellation throws here instead
    // of letting Show go on to its next step.
    token.ThrowIfCancellationRequested();
}

Engine::Task<void> AutoFadeOut::Show() {
    if (showCancellation) showCancellation->Cancel();
    showCancellation = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    const Engine::CancellationToken token = showCancellation->Token();
    // Held apart from `this`, so that the last line can still test whether the object exists after
    // the waits.
    Engine::ObjectRef<Engine::GameObject> owner(gameObject());
    // Activating the object for the first time runs Awake inside SetActive, so the flag has to be
    // up before that call.
    waking = true;
    owner->SetActive(true);
    waking = false;
    Engine::Task<void> fadeIn = FadeTo(1, token);
    co_await fadeIn;
    Engine::Task<void> wait = Engine::Tasks::Delay(intervalSec, token);
    co_await wait;
    Engine::Task<void> fadeOut = FadeTo(0, token);
    co_await fadeOut;
    if (owner) owner->SetActive(false);
}

void AutoFadeOut::OnDestroy() {
    if (showCancellation) showCancellation->Cancel();
}

}  // namespace Tamsine::UI
