/*
 * Offers the menu's copy and report clicks as streams and runs its fades. FadeIn and FadeOut share
 * one tween, so a new fade first stops the running one. Deactivation at the end of FadeOut
 * triggers OnDisable, which drops the handlers tied to that showing.
 */
#include "app/ui/chat/view/MessageMenuItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI::Chat {

Engine::Rx::Observable<Engine::Rx::Unit> MessageMenuItem::CopyObservable() const {
    return OnClickAsObservable(copyButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> MessageMenuItem::ReportObservable() const {
    return OnClickAsObservable(reportButton.Get());
}

void MessageMenuItem::SetOptions(Option options) {
    if (auto* button = copyButton.Get()) button->gameObject()->SetActive(HasOption(options, Option::Copy));
    if (auto* button = reportButton.Get()) button->gameObject()->SetActive(HasOption(options, Option::Report));
}

void MessageMenuItem::FadeIn() {
    // Stopped first: a fade-out left running would deactivate the menu while it is being shown
    // again.
    StopFade();
    gameObject()->SetActive(true);
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(0);
    group->SetInteractable(true);
    fadeTweener = Engine::DOFade(group, 1, FadeSeconds);
}

void MessageMenuItem::FadeOut() {
    StopFade();
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        gameObject()->SetActive(false);
        return;
    }
    group->SetInteractable(false);
    // The callback resolves this reference at the end of the fade instead of holding a bare
    // `this`, and does nothing when it yields null.
    const Engine::ObjectRef<MessageMenuItem> self(this);
    fadeTweener = Engine::DOFade(group, 0, FadeSeconds).OnComplete([self] {
        if (auto* menu = self.Get()) menu->gameObject()->SetActive(false);
    });
}

void MessageMenuItem::StopFade() {
    if (fadeTweener) fadeTweener.Kill();
    fadeTweener = {};
}

// Clear rather than Dispose, so the container takes handlers again at the next showing.
void MessageMenuItem::OnDisable() { disposable.Clear(); }

void MessageMenuItem::OnDestroy() {
    StopFade();
    disposable.Dispose();
}

}  // namespace Tamsine::UI::Chat
