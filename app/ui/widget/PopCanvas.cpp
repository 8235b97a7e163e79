/*
 * Fades a panel by tweening its canvas group's alpha, with a single tween handle shared by showing
 * and hiding. The panel starts transparent and deaf to touches, and the close button's listener
 * lives from Awake to OnDestroy.
 */
#include "app/ui/widget/PopCanvas.h"

#include "app/ui/control/ExButton.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

Engine::CanvasGroup* PopCanvas::Group() {
    auto* group = GetComponent<Engine::CanvasGroup>();
    return group ? group : gameObject()->AddComponent<Engine::CanvasGroup>();
}

void PopCanvas::Awake() {
    Engine::CanvasGroup* group = Group();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    if (closeButton) closeListener = closeButton->onClick().AddListener([this] { OnCloseClicked(); });
}

void PopCanvas::OnCloseClicked() {
    // Later taps of one fade-out are dropped, so a burst of taps hides the panel once.
    const double now = Engine::Time::timeAsDouble();
    // At a fade of 0.2 seconds, taps less than 0.4 seconds after the last accepted one are
    // ignored. Ignored taps don't move the stored time, so steady tapping can't extend the window.
    if (lastCloseAt && now - *lastCloseAt < static_cast<double>(fadeTimeSec) * 2) return;
    lastCloseAt = now;
    Hide();
}

void PopCanvas::Show() {
    // A fade still running would go on writing the same alpha.
    fade.Kill();
    Engine::CanvasGroup* group = Group();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(true);
    fade = Engine::DOFade(group, 1, fadeTimeSec).SetEase(Engine::Ease::OutQuint);
}

void PopCanvas::Hide() {
    Engine::CanvasGroup* group = Group();
    // Touches pass through from the start of the fade, not from its end.
    group->SetBlocksRaycasts(false);
    fade.Kill();
    fade = Engine::DOFade(group, 0, fadeTimeSec).SetEase(Engine::Ease::InQuint);
}

void PopCanvas::OnDestroy() {
    fade.Kill();
    if (closeButton && closeListener) closeButton->onClick().RemoveListener(*closeListener);
}

}  // namespace Tamsine::UI
