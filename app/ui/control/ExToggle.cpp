/*
 * Relays the engine toggle's value changes through an event of its own, dropping repeats of the
 * last value reported unless told to report them. A listener added on waking passes each engine
 * change to one handler, which raises the event, plays the sound and fades the graphics; the
 * silent setters store the last value themselves and skip that handler. Clicks of every toggle
 * share one static lock on game time, while presses animate the scale only when the toggle is off.
 * The panel follows state changes through the same helper as the button's, after a short timer.
 */
#include "app/ui/control/ExToggle.h"

#include <utility>

#include "app/audio/AudioTypeExtension.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {
namespace {

// Shared by all toggles; buttons neither read nor set it.
bool anyProcessOfToggles = false;

ExButton::PlaySeMethod& TogglePlaySe() {
    static ExButton::PlaySeMethod playSe;
    return playSe;
}

// A lock whose timer the engine abandoned at shutdown must not outlive it.
void ClearToggleLockOnShutdown() {
    static const Engine::PlayerLoopRegistration registration =
        Engine::Application::OnShutdown([] { anyProcessOfToggles = false; });
}

Engine::Task<void> HoldToggleLock() {
    anyProcessOfToggles = true;
    Engine::Task<void> waiting = Engine::Tasks::Delay(ExToggle::LockSeconds, Engine::Clock::Game);
    co_await waiting;
    anyProcessOfToggles = false;
}

bool IsLeftOfExToggle(const Engine::PointerEventData& eventData) {
    return eventData.button() == Engine::PointerEventData::InputButton::Left;
}

Engine::Vector3 ScaledOfExToggle(Engine::Vector3 rest, Engine::Vector3 factors) {
    return {rest.x * factors.x, rest.y * factors.y, 1};
}

void FadeOfExToggle(const std::vector<Engine::ObjectRef<Engine::Graphic>>& graphics, float alpha, float duration) {
    for (const Engine::ObjectRef<Engine::Graphic>& ref : graphics)
        if (Engine::Graphic* graphic = ref.Get()) graphic->CrossFadeAlpha(alpha, duration, true);
}

}  // namespace

ExToggle::ExToggle() = default;
ExToggle::~ExToggle() = default;

void ExToggle::SetPlaySeMethod(ExButton::PlaySeMethod playSe) {
    if (playSe) TogglePlaySe() = std::move(playSe);
}

const ExButton::PlaySeMethod& ExToggle::PlaySeMethod() { return TogglePlaySe(); }

Engine::RectTransform* ExToggle::ActionTarget() const {
    if (Engine::RectTransform* target = overrideActionTarget.Get()) return target;
    return dynamic_cast<Engine::RectTransform*>(transform());
}

ExImage* ExToggle::disablePanel() const { return disablePanel_.Get(); }

void ExToggle::SetIsOn(bool on) {
    // Turning on from off stores false here, the engine then notifies with true, the two differ
    // and the event goes out; without this line an outdated last value could suppress it.
    lastState_ = isOn();
    if (on == isOn()) {
        // The engine toggle reports changes only.
        if (ignoreLastState) OnValueChanged(on);
        return;
    }
    Engine::Toggle::SetIsOn(on);
}

void ExToggle::SetIsOnWithoutNotify(bool on) {
    // Stored so that a later notification of the same value counts as a repeat.
    lastState_ = on;
    for (const Engine::ObjectRef<Engine::Graphic>& ref : changeGraphics)
        if (Engine::Graphic* graphic = ref.Get()) graphic->gameObject()->SetActive(on);
    Engine::Toggle::SetIsOnWithoutNotify(on);
}

void ExToggle::SetIsOnWithoutNotifyPlayEffect(bool on) {
    lastState_ = on;
    // The value must change first, because the effect reads isOn().
    Engine::Toggle::SetIsOnWithoutNotify(on);
    PlayEffect();
}

void ExToggle::Awake() {
    Engine::Toggle::Awake();
    // The toggle's own scale, even when another object is animated.
    if (transform()) defaultScale_ = transform()->localScale();
    // The base name is spelled out since this class hides it with its own event; adding the
    // handler there would make it call itself.
    Engine::Toggle::onValueChanged().AddListener([this](bool on) { OnValueChanged(on); });
}

void ExToggle::Start() {
    Engine::Toggle::Start();
    // No event goes out at start: the graphics are matched to the initial value and that value is
    // taken as already reported.
    PlayEffect();
    lastState_ = isOn();
}

void ExToggle::OnEnable() {
    Engine::Toggle::OnEnable();
    UpdateDisablePanel();
}

void ExToggle::OnDisable() {
    StopTween();
    Engine::Toggle::OnDisable();
}

void ExToggle::OnDestroy() {
    StopTween();
    // The timer captures this toggle and must not fire after it is gone.
    pendingPanelUpdate_.Dispose();
    Engine::Toggle::OnDestroy();
}

void ExToggle::OnPointerClick(Engine::PointerEventData& eventData) {
    // Tested before the base handler, so a locked click cannot change the value.
    if (!IsLeftOfExToggle(eventData) || anyProcessOfToggles) return;
    ClearToggleLockOnShutdown();
    HoldToggleLock().Forget();
    Engine::Toggle::OnPointerClick(eventData);
    // isOn() is read after the base handler, so it gives the value the click left: a click that
    // turned the toggle on plays no bounce.
    if (useAnimation && IsInteractable() && !isOn()) {
        Engine::RectTransform* target = ActionTarget();
        if (!target) return;
        StopTween();
        Engine::Sequence bounce = Engine::Tweens::Sequence();
        bounce.Append(Engine::DOScale(target, ScaledOfExToggle(defaultScale_, ClickedScale), ExButton::AnimationSeconds)
                          .SetEase(Engine::Ease::OutQuint));
        bounce.Append(Engine::DOScale(target, defaultScale_, ExButton::AnimationSeconds).SetEase(Engine::Ease::OutExpo));
        tweener_ = bounce;
    }
}

void ExToggle::OnPointerDown(Engine::PointerEventData& eventData) {
    Engine::Toggle::OnPointerDown(eventData);
    if (!IsLeftOfExToggle(eventData)) return;
    // An on toggle never shrinks when pressed.
    if (IsInteractable() && useAnimation && !isOn() && !anyProcessOfToggles) {
        Engine::RectTransform* target = ActionTarget();
        if (!target) return;
        StopTween();
        tweener_ = Engine::DOScale(target, ScaledOfExToggle(defaultScale_, SelectedScale), ExButton::AnimationSeconds)
                       .SetEase(Engine::Ease::OutQuart);
    }
}

void ExToggle::OnPointerUp(Engine::PointerEventData& eventData) {
    Engine::Toggle::OnPointerUp(eventData);
    if (!IsLeftOfExToggle(eventData)) return;
    // Under the same off-state test as the press, so the release undoes its shrink.
    if (useAnimation && !isOn() && IsInteractable()) {
        Engine::RectTransform* target = ActionTarget();
        if (!target) return;
        StopTween();
        tweener_ = Engine::DOScale(target, defaultScale_, ExButton::AnimationSeconds);
    }
}

void ExToggle::OnValueChanged(bool on) {
    if (!ignoreLastState && on == lastState_) return;
    // Stored before the event, so a listener that asks for lastState() gets the new value.
    lastState_ = on;
    onValueChanged_.Invoke(on);
    PlaySe(on);
    // Runs after the listeners and reads isOn(), so a value they changed is the one shown.
    PlayEffect();
}

void ExToggle::PlaySe(bool on) {
    const Audio::UISeType type = on ? onSe : offSe;
    const ExButton::PlaySeMethod& playSe = TogglePlaySe();
    if (!IsInteractable() || !playSe || type == Audio::UISeType::None) return;
    playSe(Audio::AudioTypeExtension::ToName(type), 0);
}

void ExToggle::PlayEffect() {
    // On gives the change graphics alpha 1 and the disable graphics 0, off the reverse; any
    // transition but Fade switches with a duration of 0.
    const float alpha = isOn() ? 1.0f : 0.0f;
    const float duration = toggleTransition() == ToggleTransition::Fade ? EffectSeconds : 0.0f;
    FadeOfExToggle(changeGraphics, alpha, duration);
    FadeOfExToggle(disableGraphics, 1 - alpha, duration);
}

void ExToggle::StopTween() {
    if (tweener_) tweener_.Kill();
    tweener_ = {};
}

void ExToggle::DoStateTransition(SelectionState, bool) { ScheduleDisablePanel(); }

void ExToggle::InstantClearState() {
    Engine::Toggle::InstantClearState();
    if (Engine::RectTransform* target = ActionTarget()) target->SetLocalScale(defaultScale_);
}

void ExToggle::ScheduleDisablePanel() {
    if (Engine::Application::isShuttingDown() || !gameObject()) return;
    // A timer already waiting will read the newest state, so a burst of changes costs one update.
    if (!pendingPanelUpdate_.Disposable().IsEmpty()) return;
    pendingPanelUpdate_.SetDisposable(
        Engine::Rx::Timer(ExButton::DisablePanelDelay, Engine::Clock::Game).Subscribe([this](std::int64_t) {
            pendingPanelUpdate_.SetDisposable({});
            UpdateDisablePanel();
        }));
}

void ExToggle::UpdateDisablePanel() {
    if (!useDisablePanel || !gameObject()) return;
    // Uses the toggle's own colour, with alpha 0.3 against the button's 0.5.
    Detail::UpdateDisablePanelOf(*this, overrideDisableTarget.Get(), disablePanel_, DisablePanelColor);
}

}  // namespace Tamsine::UI
