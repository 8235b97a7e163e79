#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/audio/UISeType.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExImage;
class ExSelectable;

// The app's button. A press shrinks it a little and a click bounces it; while it is not
// interactable a grey panel covers it; friend selectables show the same state. Armed through
// ControlEventExtension it also tells double clicks and holds (both timed on game time). Every
// plain click takes the app-wide button lock: for 300 ms of real time after any accepted click, tap
// or back key, further plain clicks on every button are dropped.
//
// Pointer-up reaches the button before its click; a press whose hold fired delivers no click.
class ExButton : public Engine::Button {
public:
    using PlaySeMethod = std::function<void(const std::string& key, float delay)>;

    // Seconds of game time within which a second click makes a double click.
    static constexpr float DoubleClickInterval = 0.15f;
    // Seconds of game time a press lasts before it holds.
    static constexpr float HoldTime = 0.5f;
    // Seconds of real time the lock lasts after an accepted action.
    static constexpr double MashLimitTime = 0.3;
    static constexpr Engine::Vector3 SelectedScale{0.97f, 0.97f, 1};
    static constexpr Engine::Vector3 ClickedScale{1.05f, 1.05f, 1};
    static constexpr Engine::Color DisablePanelColor{0, 0, 0, 0.5f};
    // Seconds between a visual-state change and the panel following it.
    static constexpr double DisablePanelDelay = 0.01;
    // Seconds each scale animation takes.
    static constexpr float AnimationSeconds = 0.1f;

    // Set per template.
    Audio::UISeType tapSound = Audio::UISeType::None;
    Audio::UISeType holdSound = Audio::UISeType::None;
    bool useAnimation = true;
    bool useDisablePanel = true;
    // The image the panel copies and covers; the button's target image when unset.
    Engine::ObjectRef<Engine::Image> overrideDisableTarget;
    // What the animations scale; the button's own rectangle when unset.
    Engine::ObjectRef<Engine::RectTransform> overrideActionTarget;
    // Selectables that take the button's visual state; empty entries are skipped.
    std::vector<Engine::ObjectRef<ExSelectable>> friendSelectables;
    // Set by ControlEventExtension when a caller asks for the double-click or the hold streams.
    bool activateDoubleClick = false;
    bool activateHold = false;

    ExButton();
    ~ExButton() override;

    // Installs the callback that plays every button's sounds; a null callback is ignored.
    static void SetPlaySeMethod(PlaySeMethod playSe);
    // Nothing while no callback is installed.
    static void PlaySe(Audio::UISeType type, float delay);

    // A button action is under way somewhere in the app.
    static bool AnyProcess();
    static void SetAnyProcess(bool value);
    // Sets AnyProcess, and clears it once 300 ms of real time have passed (unaffected by the time
    // scale). Overlapping calls each clear it when their own wait ends. Not awaited.
    static void AnyButtonAsync();

    Engine::UIEvent<>& onDoubleClick() { return doubleClick_; }
    Engine::UIEvent<>& onHold() { return hold_; }
    Engine::UIEvent<>& onHoldEnd() { return holdEnd_; }

    // The rest scale of the action target, read when the button wakes.
    Engine::Vector3 defaultScale() const { return defaultScale_; }
    // What the animations scale.
    Engine::RectTransform* ActionTarget() const;
    // The grey panel, null until the button was first seen not interactable.
    ExImage* disablePanel() const;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DoStateTransition(SelectionState state, bool instant) override;
    void InstantClearState() override;

    void UpdateDisablePanel();

private:
    void ExecuteHold();
    // The three animations; each stops the running one first.
    void PlayPressAnimation();
    void PlayReleaseAnimation();
    void PlayClickAnimation();
    void StopTween();
    void ScheduleDisablePanel();

    Engine::UIEvent<> doubleClick_;
    Engine::UIEvent<> hold_;
    Engine::UIEvent<> holdEnd_;
    bool outOfRange_ = false;
    bool executedDoubleClick_ = false;
    // Game times of the last two clicks, oldest first.
    std::array<float, 2> clickTimeQueue_{0, 0};
    bool executedHold_ = false;
    // The hold fired during this press; unlike executedHold it outlives the press's hold end, so
    // the click that follows the release is swallowed.
    bool holdFired_ = false;
    Engine::SerialDisposable pendingSingleClick_;
    Engine::SerialDisposable pendingHold_;
    Engine::SerialDisposable pendingPanelUpdate_;
    // Inside OnEnable, which updates the panel itself right after the state transition.
    bool enabling_ = false;
    Engine::Tween tweener_;
    Engine::Vector3 defaultScale_ = Engine::Vector3::one();
    Engine::ObjectRef<ExImage> disablePanel_;
};

namespace Detail {

// The grey panel of a button or toggle: hidden while the control is interactable; otherwise
// created on first need as the child "disable", given the target image's type and picture and
// `color`, and laid on top of the target's rectangle (the control's own without an override).
// Gives the panel when it is shown.
ExImage* UpdateDisablePanelOf(Engine::Selectable& control, Engine::Image* overrideTarget,
                              Engine::ObjectRef<ExImage>& panel, Engine::Color color);

}  // namespace Detail

}  // namespace Tamsine::UI
