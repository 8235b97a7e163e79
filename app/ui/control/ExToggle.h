#pragma once

#include <vector>

#include "app/audio/UISeType.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Graphic;
class Image;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExImage;

// The app's toggle: its own value-changed event that reports a value once (unless
// ignoreLastState), a sound for each direction, graphics that cross-fade between the on and the
// off look, the button's press and bounce animations while it is off, and a grey panel while it is
// not interactable. A click within 200 ms of game time after any toggle's click is ignored.
class ExToggle : public Engine::Toggle {
public:
    static constexpr Engine::Vector3 SelectedScale{0.97f, 0.97f, 1};
    static constexpr Engine::Vector3 ClickedScale{1.05f, 1.05f, 1};
    static constexpr Engine::Color DisablePanelColor{0, 0, 0, 0.3f};
    // Seconds of game time the toggle lock lasts.
    static constexpr double LockSeconds = 0.2;
    // Seconds the cross-fade takes with the Fade transition.
    static constexpr float EffectSeconds = 0.1f;

    // Set per template.
    bool ignoreLastState = false;
    Audio::UISeType onSe = Audio::UISeType::None;
    Audio::UISeType offSe = Audio::UISeType::None;
    bool useAnimation = true;
    bool useDisablePanel = true;
    Engine::ObjectRef<Engine::Image> overrideDisableTarget;
    Engine::ObjectRef<Engine::RectTransform> overrideActionTarget;
    // Shown when on, respectively when off.
    std::vector<Engine::ObjectRef<Engine::Graphic>> changeGraphics;
    std::vector<Engine::ObjectRef<Engine::Graphic>> disableGraphics;

    ExToggle();
    ~ExToggle() override;

    // Installs the callback that plays every toggle's sounds; a null callback is ignored.
    static void SetPlaySeMethod(ExButton::PlaySeMethod playSe);
    static const ExButton::PlaySeMethod& PlaySeMethod();

    // Sets the value as a click would, notifying: the own event follows when the value changes
    // (and, with ignoreLastState, also when it does not).
    void SetIsOn(bool on);
    // Sets the value without any event; the change graphics are shown or hidden at once.
    void SetIsOnWithoutNotify(bool on);
    // Sets the value without any event and cross-fades the graphics to it.
    void SetIsOnWithoutNotifyPlayEffect(bool on);
    // The toggle's own event, distinct from the engine toggle's.
    Engine::UIEvent<bool>& onValueChanged() { return onValueChanged_; }
    // The last value reported.
    bool lastState() const { return lastState_; }

    Engine::Vector3 defaultScale() const { return defaultScale_; }
    Engine::RectTransform* ActionTarget() const;
    ExImage* disablePanel() const;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The engine's transition is replaced: a state change only moves the panel.
    void DoStateTransition(SelectionState state, bool instant) override;
    void InstantClearState() override;

    void UpdateDisablePanel();
    // Cross-fades the on graphics to the value and the off graphics to its opposite.
    void PlayEffect();

private:
    void OnValueChanged(bool on);
    void PlaySe(bool on);
    void StopTween();
    void ScheduleDisablePanel();

    Engine::UIEvent<bool> onValueChanged_;
    bool lastState_ = false;
    Engine::SerialDisposable pendingPanelUpdate_;
    Engine::Tween tweener_;
    Engine::Vector3 defaultScale_ = Engine::Vector3::one();
    Engine::ObjectRef<ExImage> disablePanel_;
};

}  // namespace Tamsine::UI
