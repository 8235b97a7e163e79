/*
 * Runs a screen's life in the app: opening and closing with sound and transition, showing and
 * hiding in place, and switching its drawing and touches. OnOpen creates the runner through which
 * the later transitions go; before that, Transition has nothing to run and returns a completed
 * task. The sound player and safe-area insets are shared by all screens and set through
 * SetStaticMethod.
 */
#include "app/ui/layer/AbstractSubLayer.h"

#include "app/audio/AudioTypeExtension.h"
#include "app/audio/ISePlayer.h"
#include "app/ui/layer/SubLayerTransitionRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Tamsine {

namespace {

Audio::ISePlayer* sePlayerOfScreens = nullptr;
Brivel::UI::SafeAreaSize safeAreaOfScreens;

}  // namespace

AbstractSubLayer::AbstractSubLayer() = default;
AbstractSubLayer::~AbstractSubLayer() = default;

void AbstractSubLayer::SetStaticMethod(Audio::ISePlayer* sePlayer, Brivel::UI::SafeAreaSize safeArea) {
    sePlayerOfScreens = sePlayer;
    safeAreaOfScreens = safeArea;
}

Brivel::UI::SafeAreaSize AbstractSubLayer::SafeAreaSize() { return safeAreaOfScreens; }

void AbstractSubLayer::PlaySe(const std::string& key, float delay) const {
    if (sePlayerOfScreens) sePlayerOfScreens->PlaySe(key, delay);
}

void AbstractSubLayer::StopSe(const std::string& key) const {
    if (sePlayerOfScreens) sePlayerOfScreens->StopSe(key);
}

void AbstractSubLayer::PlayJingle(const std::string& key, float delay) const {
    if (sePlayerOfScreens) sePlayerOfScreens->PlayJingle(key, delay);
}

Engine::Task<void> AbstractSubLayer::OnOpen() {
    // Taken before the first transition, because Transition passes the same token on for every
    // later one.
    token = GetCancellationTokenOnDestroy();
    transitionRunner = std::make_shared<SubLayerTransitionRunner>(
        static_cast<Engine::RectTransform*>(transform()), CanvasGroup(), inTransitionDuration, outTransitionDuration);
    if (openSound != Audio::WindowSeType::None) PlaySe(Audio::AudioTypeExtension::ToName(openSound), 0);
    return transitionRunner->TransitionAsync(inTransitionType, true, token);
}

Engine::Task<void> AbstractSubLayer::OnClose(bool force) {
    // A forced close goes straight to the framework, past both the sound and the closing
    // transition.
    if (force) return Brivel::UI::AbstractSubLayer<LayerType, SubLayerType>::OnClose(force);
    if (closeSound != Audio::WindowSeType::None) PlaySe(Audio::AudioTypeExtension::ToName(closeSound), 0);
    return Transition(outTransitionType, false);
}

void AbstractSubLayer::OnBack(BackReason reason) {
    // Before the screen has opened there is no runner, and the back key is ignored then too.
    if (!transitionRunner || !transitionRunner->Finished()) return;
    Brivel::UI::AbstractSubLayer<LayerType, SubLayerType>::OnBack(reason);
}

Engine::Task<void> AbstractSubLayer::Transition(TransitionType type, bool open) {
    if (!transitionRunner) return Engine::Tasks::CompletedTask();
    return transitionRunner->TransitionAsync(type, open, token);
}

void AbstractSubLayer::Show(bool active) { Show(active, active ? inTransitionType : outTransitionType); }

void AbstractSubLayer::Show(bool active, TransitionType type) {
    // Only a settled screen counts as being in the state already; while a transition is running,
    // the request goes through.
    if (transitionRunner && active == transitionRunner->IsShow() && transitionRunner->Finished()) return;
    // Set before the transition, so a screen being hidden stops taking touches at once and not at
    // the end.
    if (Engine::CanvasGroup* group = CanvasGroup()) group->SetBlocksRaycasts(active);
    // Activation comes before the in-transition, whereas deactivation waits for the out-transition
    // to end, so that both can be seen.
    if (active && gameObject()) gameObject()->SetActive(true);
    Engine::ObjectRef<AbstractSubLayer> self(this);
    Transition(type, active).OnCompleted([self, active] {
        // The screen may be gone by the time the transition ends, hence the reference instead of
        // this.
        AbstractSubLayer* screen = self.Get();
        if (!screen) return;
        try {
            if (!active && screen->gameObject()) screen->gameObject()->SetActive(false);
            screen->completeTransitionSubject.OnNext(Engine::Rx::Unit{});
        } catch (...) {
            // The end of a show or hide is nobody's to handle.
        }
    });
}

void AbstractSubLayer::Dispose() {
    // Makes a repeated call harmless once the screen is closed.
    if (Closed() || !gameObject()) return;
    Engine::Task<void> closing = CloseWait(true);
    if (closing.IsFaulted()) {
        // No stack holds it any more (the stack went first): it goes on its own.
        closing.Exception();
        Engine::Object::Destroy(gameObject());
        return;
    }
    closing.Forget();
}

Engine::Canvas* AbstractSubLayer::GetCanvas() {
    // A flag of its own, since a null canvas is a valid result and must not cause a new search
    // each time.
    if (!canvasLookedUp) {
        canvasLookedUp = true;
        canvas = GetComponent<Engine::Canvas>();
    }
    return canvas.Get();
}

const std::vector<Engine::ObjectRef<Engine::GraphicRaycaster>>& AbstractSubLayer::GetRaycasters() {
    if (!raycastersLookedUp) {
        raycastersLookedUp = true;
        // The search includes inactive children, so receivers that are hidden now are switched as
        // well.
        for (Engine::GraphicRaycaster* found : GetComponentsInChildren<Engine::GraphicRaycaster>(true))
            raycasters.emplace_back(found);
    }
    return raycasters;
}

void AbstractSubLayer::OnNoticeCanBeHidden(bool canHidden) {
    drawingEnabled = !canHidden;
    if (Engine::Canvas* own = GetCanvas()) own->SetEnabled(!canHidden);
}

void AbstractSubLayer::SetHitEnable(bool enable) {
    for (const Engine::ObjectRef<Engine::GraphicRaycaster>& raycaster : GetRaycasters())
        if (Engine::GraphicRaycaster* alive = raycaster.Get()) alive->SetEnabled(enable);
}

void AbstractSubLayer::OnDestroy() {
    // Completes the stream for its subscribers before the framework's own clean-up.
    completeTransitionSubject.OnCompleted();
    Brivel::UI::AbstractSubLayer<LayerType, SubLayerType>::OnDestroy();
}

}  // namespace Tamsine
