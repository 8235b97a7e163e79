/*
 * Turns pointer events into plain clicks, double clicks and holds, with scale animations, sounds
 * and a panel over a button that is not interactable. A press starts the hold timer, a release or
 * exit ends a running hold, and the click handler then decides which event the press was. Plain
 * clicks of every button pass through one static lock flag, which a delayed task clears. State
 * transitions do not touch the panel directly; they schedule one short timer that reads the state
 * when it runs. The timers capture the button, so they are disposed when it is destroyed.
 */
#include "app/ui/control/ExButton.h"

#include <limits>
#include <utility>

#include "app/audio/AudioTypeExtension.h"
#include "app/ui/control/ExSelectable.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "framework/figma/FigmaImage.h"

namespace Tamsine::UI {

namespace {

// An empty slot of the click-time pair: no click lies within any interval of it.
constexpr float NoClickOfExButton = -std::numeric_limits<float>::infinity();

// One flag for all buttons, separate from the one toggles use, so a button click does not block a
// toggle.
bool anyProcessOfButtons = false;

ExButton::PlaySeMethod& PlaySeOfButtons() {
    static ExButton::PlaySeMethod playSe;
    return playSe;
}

// A lock whose timer the engine abandoned at shutdown must not outlive it.
void ClearButtonLockOnShutdown() {
    // Being static, the registration is made on the first call only, however many clicks follow.
    static const Engine::PlayerLoopRegistration registration =
        Engine::Application::OnShutdown([] { anyProcessOfButtons = false; });
}

Engine::Task<void> HoldButtonLock() {
    anyProcessOfButtons = true;
    Engine::Task<void> waiting = Engine::Tasks::Delay(ExButton::MashLimitTime, Engine::Clock::Real);
    co_await waiting;
    anyProcessOfButtons = false;
}

bool IsLeftOfExButton(const Engine::PointerEventData& eventData) {
    return eventData.button() == Engine::PointerEventData::InputButton::Left;
}

// Factors apply to the rest scale, not the current one, so repeated presses do not add up; a
// mirrored rest x of -1 with factor 0.97 gives -0.97 and stays mirrored.
Engine::Vector3 ScaledOfExButton(Engine::Vector3 rest, Engine::Vector3 factors) {
    return {rest.x * factors.x, rest.y * factors.y, 1};
}

}  // namespace

ExButton::ExButton() : clickTimeQueue_{NoClickOfExButton, NoClickOfExButton} {}
ExButton::~ExButton() = default;

void ExButton::SetPlaySeMethod(PlaySeMethod playSe) {
    if (playSe) PlaySeOfButtons() = std::move(playSe);
}

void ExButton::PlaySe(Audio::UISeType type, float delay) {
    if (const PlaySeMethod& playSe = PlaySeOfButtons()) playSe(Audio::AudioTypeExtension::ToName(type), delay);
}

bool ExButton::AnyProcess() { return anyProcessOfButtons; }

void ExButton::SetAnyProcess(bool value) { anyProcessOfButtons = value; }

void ExButton::AnyButtonAsync() {
    ClearButtonLockOnShutdown();
    HoldButtonLock().Forget();
}

// The cast gives null for a transform that is not a rectangle, so callers test the result.
Engine::RectTransform* ExButton::ActionTarget() const {
    if (Engine::RectTransform* target = overrideActionTarget.Get()) return target;
    return dynamic_cast<Engine::RectTransform*>(transform());
}

ExImage* ExButton::disablePanel() const { return disablePanel_.Get(); }

void ExButton::Awake() {
    Engine::Button::Awake();
    if (Engine::RectTransform* target = ActionTarget()) defaultScale_ = target->localScale();
}

void ExButton::OnEnable() {
    {
        // Set while the base class runs, whose state transition would otherwise schedule a second
        // panel update; the guard clears the flag on leaving the block, even by an exception,
        // before the direct update below.
        enabling_ = true;
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{enabling_};
        Engine::Button::OnEnable();
    }
    UpdateDisablePanel();
}

void ExButton::OnDisable() {
    StopTween();
    Engine::Button::OnDisable();
}

void ExButton::OnDestroy() {
    StopTween();
    pendingSingleClick_.Dispose();
    pendingHold_.Dispose();
    pendingPanelUpdate_.Dispose();
    Engine::Button::OnDestroy();
}

void ExButton::OnPointerDown(Engine::PointerEventData& eventData) {
    Engine::Button::OnPointerDown(eventData);
    if (!IsLeftOfExButton(eventData) || !IsInteractable()) return;
    outOfRange_ = false;
    holdFired_ = false;
    if (activateHold)
        pendingHold_.SetDisposable(
            Engine::Rx::Timer(HoldTime, Engine::Clock::Game).Subscribe([this](std::int64_t) { ExecuteHold(); }));
    if (useAnimation && !anyProcessOfButtons) PlayPressAnimation();
}

void ExButton::ExecuteHold() {
    // Leaving the button does not stop the timer; the flag set on exit is checked here instead,
    // and only a new press clears it, so returning during the same press gives no hold.
    if (activateHold && !outOfRange_) {
        executedHold_ = true;
        holdFired_ = true;
        PlaySe(holdSound, 0);
        hold_.Invoke();
    } else {
        executedHold_ = false;
    }
}

void ExButton::OnPointerUp(Engine::PointerEventData& eventData) {
    // Releasing before HoldTime cancels the hold, since the empty disposable replaces the running
    // timer.
    if (IsLeftOfExButton(eventData)) pendingHold_.SetDisposable({});
    Engine::Button::OnPointerUp(eventData);
    if (!IsLeftOfExButton(eventData)) return;
    // The flag is cleared before the event, so a hold reports its end once, whether the exit or
    // the release comes first.
    if (executedHold_) {
        executedHold_ = false;
        holdEnd_.Invoke();
    }
    // Runs even while the lock is held, as a press that shrank the button before must still be
    // undone.
    if (useAnimation && IsInteractable()) PlayReleaseAnimation();
}

void ExButton::OnPointerExit(Engine::PointerEventData& eventData) {
    outOfRange_ = true;
    if (executedHold_) {
        executedHold_ = false;
        holdEnd_.Invoke();
    }
    Engine::Button::OnPointerExit(eventData);
}

void ExButton::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!IsLeftOfExButton(eventData)) return;
    if (activateDoubleClick) {
        // Clicks at 1.00 s and 1.12 s differ by 0.12, within 0.15, and make a double click; a
        // first click is compared with minus infinity, so the difference is infinite and never
        // qualifies.
        clickTimeQueue_[0] = clickTimeQueue_[1];
        clickTimeQueue_[1] = Engine::Time::time();
        if (clickTimeQueue_[1] - clickTimeQueue_[0] <= DoubleClickInterval) {
            // A third click starts a new pair.
            clickTimeQueue_ = {NoClickOfExButton, NoClickOfExButton};
            executedDoubleClick_ = true;
        }
    }
    // A double click skips the lock, because the lock taken by the first click of the pair can
    // still be held when the second arrives.
    if (!executedDoubleClick_) {
        if (anyProcessOfButtons) return;
        AnyButtonAsync();
    }
    // The release has already cleared executedHold_, so holdFired_ is what recognises the click
    // after an ordinary hold.
    if (executedHold_ || holdFired_) {
        // The press held: its click is the hold's.
    } else if (executedDoubleClick_) {
        // Cancels the plain click that the first click of the pair left waiting.
        pendingSingleClick_.SetDisposable({});
        doubleClick_.Invoke();
    } else if (activateDoubleClick) {
        pendingSingleClick_.SetDisposable(
            Engine::Rx::Timer(DoubleClickInterval, Engine::Clock::Game).Subscribe([this](std::int64_t) {
                pendingSingleClick_.SetDisposable({});
                Press();
            }));
    } else {
        if (IsInteractable()) {
            PlaySe(tapSound, 0);
            if (useAnimation) PlayClickAnimation();
        }
        Press();
    }
    executedDoubleClick_ = false;
    executedHold_ = false;
    holdFired_ = false;
}

void ExButton::StopTween() {
    if (tweener_) tweener_.Kill();
    tweener_ = {};
}

void ExButton::PlayPressAnimation() {
    Engine::RectTransform* target = ActionTarget();
    if (!target) return;
    StopTween();
    tweener_ = Engine::DOScale(target, ScaledOfExButton(defaultScale_, SelectedScale), AnimationSeconds)
                   .SetEase(Engine::Ease::OutQuart);
}

void ExButton::PlayReleaseAnimation() {
    Engine::RectTransform* target = ActionTarget();
    if (!target) return;
    StopTween();
    tweener_ = Engine::DOScale(target, defaultScale_, AnimationSeconds);
}

void ExButton::PlayClickAnimation() {
    Engine::RectTransform* target = ActionTarget();
    if (!target) return;
    StopTween();
    Engine::Sequence bounce = Engine::Tweens::Sequence();
    bounce.Append(Engine::DOScale(target, ScaledOfExButton(defaultScale_, ClickedScale), AnimationSeconds)
                      .SetEase(Engine::Ease::OutQuint));
    bounce.Append(Engine::DOScale(target, defaultScale_, AnimationSeconds).SetEase(Engine::Ease::OutExpo));
    tweener_ = bounce;
}

void ExButton::DoStateTransition(SelectionState state, bool instant) {
    // With no transition set, friends are left alone too, but the panel still follows the state.
    if (transition() != Transition::None) {
        Engine::Button::DoStateTransition(state, instant);
        for (const Engine::ObjectRef<ExSelectable>& selectable : friendSelectables)
            if (ExSelectable* friendSelectable = selectable.Get()) friendSelectable->DoTransition(state, instant);
    }
    ScheduleDisablePanel();
}

void ExButton::InstantClearState() {
    Engine::Button::InstantClearState();
    if (Engine::RectTransform* target = ActionTarget()) target->SetLocalScale(defaultScale_);
    for (const Engine::ObjectRef<ExSelectable>& selectable : friendSelectables)
        if (ExSelectable* friendSelectable = selectable.Get()) friendSelectable->ClearState();
}

void ExButton::ScheduleDisablePanel() {
    if (enabling_) return;
    if (Engine::Application::isShuttingDown() || !gameObject() || !gameObject()->activeInHierarchy()) return;
    // A pending update reads the state when it runs, so one is enough.
    if (!pendingPanelUpdate_.Disposable().IsEmpty()) return;
    pendingPanelUpdate_.SetDisposable(
        Engine::Rx::Timer(DisablePanelDelay, Engine::Clock::Game).Subscribe([this](std::int64_t) {
            // Empties the slot first: the scheduling test above looks at it, and a leftover entry
            // would block every later update.
            pendingPanelUpdate_.SetDisposable({});
            UpdateDisablePanel();
        }));
}

namespace Detail {

ExImage* UpdateDisablePanelOf(Engine::Selectable& control, Engine::Image* overrideTarget,
                              Engine::ObjectRef<ExImage>& panelRef, Engine::Color color) {
    // An interactable control never gets a panel made; an existing one is only hidden and kept for
    // reuse.
    if (control.IsInteractable()) {
        if (ExImage* panel = panelRef.Get()) panel->gameObject()->SetActive(false);
        return nullptr;
    }
    Engine::Image* target = overrideTarget ? overrideTarget : control.image();
    ExImage* panel = panelRef.Get();
    if (!panel) {
        Engine::GameObject* object = Engine::GameObject::CreateUI("disable", control.transform());
        panel = object->AddComponent<ExImage>();
        object->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
        auto* rect = panel->rectTransform();
        // Both anchors sit at the centre, so the size delta set further down is the panel's whole
        // size rather than an offset from its parent's.
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        panelRef = panel;
    }
    // Copied on every update, so the panel follows a sprite that was swapped since it was made;
    // without a target image only the colour is set.
    if (target) {
        panel->SetType(target->type());
        panel->SetSprite(target->sprite());
    }
    panel->SetColor(color);
    auto* parent = dynamic_cast<Engine::RectTransform*>(overrideTarget ? overrideTarget->transform() : control.transform());
    auto* rect = panel->rectTransform();
    if (parent) {
        rect->SetParent(parent, false);
        rect->SetSizeDelta(parent->rect().size());
    }
    rect->SetLocalScale(Engine::Vector3::one());
    rect->SetAsLastSibling();
    // Rounded images get a panel of the same shape.
    auto* from = dynamic_cast<Brivel::Figma::FigmaImage*>(dynamic_cast<ExImage*>(target));
    // Both casts must succeed; for any other pair the corner radius is left as it is.
    if (auto* to = dynamic_cast<Brivel::Figma::FigmaImage*>(static_cast<Engine::Image*>(panel)); from && to)
        to->SetCornerRadius(from->CornerRadius());
    panel->gameObject()->SetActive(true);
    return panel;
}

}  // namespace Detail

void ExButton::UpdateDisablePanel() {
    if (!useDisablePanel || !gameObject()) return;
    Detail::UpdateDisablePanelOf(*this, overrideDisableTarget.Get(), disablePanel_, DisablePanelColor);
}

}  // namespace Tamsine::UI
