/*
 * Turns the adjustment panel's sliders, eyebrow toggle and buttons into observables, and shows the
 * rows that belong to the chosen category. Awake wires each control to a subject; Setup then
 * stores the callbacks, loads the starting values and picks the first category through
 * SetCategory, which the tab buttons use as well. Values loaded by the program are set without
 * notification, so the subjects carry only changes made on the controls. A new subscriber to a
 * slider or the toggle first gets its current value, then the changes.
 */
#include "app/ui/coord/CoordAdjust.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"

namespace Tamsine::UI {

namespace {

// Switches the control's parent, so whatever shares the row with it appears and hides too. A
// missing control or one without a parent is passed over.
void ShowRow(const Engine::Component* control, bool show) {
    if (!control || !control->transform()->parent()) return;
    control->transform()->parent()->gameObject()->SetActive(show);
}

// A notifying set would run the listener from WireSlider and report a loaded value as if the user
// had moved the slider.
void SetQuietly(const Engine::ObjectRef<Engine::Slider>& slider, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}

}  // namespace

CoordAdjust::CoordAdjust() = default;
CoordAdjust::~CoordAdjust() = default;

std::int32_t CoordAdjust::GetCategoryIndex(pb::ItemCategory category) {
    switch (category) {
        case pb::EYE: return 1;
        case pb::EYEBROW: return 2;
        case pb::NOSE: return 3;
        case pb::LIP: return 4;
        case pb::FACELINE: return 5;
        // HAIR lands here, and so does every category without a tab of its own: all of them mark
        // tab 0.
        default: return 0;
    }
}

void CoordAdjust::Awake() {
    CoordViewBase::Awake();
    WireSlider(size, sizeSubject);
    WireSlider(position, positionSubject);
    WireSlider(distance, distanceSubject);
    WireSlider(hairBrightness, hairBrightnessSubject);
    WireSlider(headRotate, headRotateSubject);
    WireSlider(headScale, headScaleSubject);
    WireSlider(colorTint, colorTintSubject);
    if (eyebrowOption) {
        Engine::Rx::Subject<bool> subject = eyebrowOptionSubject;
        const auto id = eyebrowOption->onValueChanged().AddListener([subject](bool on) mutable { subject.OnNext(on); });
        // The cleanup holds its own reference and tests it again when it runs, since the toggle
        // may be gone before the panel is.
        Engine::ObjectRef<ExToggle> toggle = eyebrowOption;
        disposables.Add(Engine::Disposable::Create([toggle, id] {
            if (toggle) toggle->onValueChanged().RemoveListener(id);
        }));
    }
    if (button) {
        Engine::Rx::Subject<Engine::Rx::Unit> subject = buttonSubject;
        disposables.Add(OnClickAsObservable(button.Get()).Subscribe([subject](Engine::Rx::Unit unit) mutable {
            subject.OnNext(unit);
        }));
    }
    if (bgButton)
        disposables.Add(OnClickAsObservable(bgButton.Get()).Subscribe([this](Engine::Rx::Unit) { Close(false); }));
    for (std::size_t i = 0; i < TabCount; ++i)
        if (categoryButtons[i]) {
            // Each handler captures its own category by value; the loop index is not needed after
            // wiring.
            const pb::ItemCategory category = TabCategories[i];
            disposables.Add(OnClickAsObservable(categoryButtons[i].Get()).Subscribe([this, category](Engine::Rx::Unit) {
                SetCategory(category);
            }));
        }
}

void CoordAdjust::OnDestroy() {
    // Listeners and click subscriptions go first, so no control can send a value to a completed
    // subject.
    disposables.Dispose();
    for (auto* subject : {&sizeSubject, &positionSubject, &distanceSubject, &hairBrightnessSubject, &headRotateSubject,
                          &headScaleSubject, &colorTintSubject})
        subject->OnCompleted();
    eyebrowOptionSubject.OnCompleted();
    buttonSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

// The subject is taken by value and the listener keeps that copy. This relies on copies of a
// Subject sharing their subscribers: what the listener sends has to reach those who subscribed
// through the member.
void CoordAdjust::WireSlider(const Engine::ObjectRef<Engine::Slider>& slider, Engine::Rx::Subject<float> subject) {
    if (!slider) return;
    const auto id = slider->onValueChanged().AddListener([subject](float value) mutable { subject.OnNext(value); });
    disposables.Add(Engine::Disposable::Create([slider, id] {
        if (slider) slider->onValueChanged().RemoveListener(id);
    }));
}

void CoordAdjust::Setup(pb::ItemCategory category, ChangeCategory onChange, GetAdjust adjust, bool eyebrowOn,
                        GetHeadRotate headRotateSteps, float hairBrightnessValue, float headScaleValue,
                        float colorTintValue) {
    Record("Setup", category, eyebrowOn, hairBrightnessValue, headScaleValue, colorTintValue);
    // The callbacks must be in place before SetCategory below, which calls all three. `onChange`
    // therefore runs once during Setup itself, with the starting category.
    changeCategory = std::move(onChange);
    getAdjust = std::move(adjust);
    getHeadRotate = std::move(headRotateSteps);
    if (eyebrowOption) eyebrowOption->SetIsOnWithoutNotify(eyebrowOn);
    // These three sliders are loaded only here. SetCategory just shows or hides their rows, so
    // what the user set survives a change of tab.
    SetQuietly(hairBrightness, hairBrightnessValue);
    SetQuietly(headScale, headScaleValue);
    SetQuietly(colorTint, colorTintValue);
    SetCategory(category);
}

// Marks the tab, shows the category's rows and loads their values. For NOSE with adjust {3, -2,
// 5}, tab 3 is marked and only the position row shows, at -2; for EYE the size, position and
// distance sliders take 3, -2 and 5, and the tint row shows too. Choosing the current category
// again repeats everything, the callback included.
void CoordAdjust::SetCategory(pb::ItemCategory category) {
    Record("SetCategory", category);
    const std::int32_t tab = GetCategoryIndex(category);
    for (std::size_t i = 0; i < TabCount; ++i) {
        const bool marked = static_cast<std::int32_t>(i) == tab;
        if (categorySelectors[i]) categorySelectors[i]->SetActive(marked);
        if (categoryLabels[i]) categoryLabels[i]->SetColor((marked ? blackColor : grayColor).Color());
    }
    ShowRow(hairBrightness.Get(), category == pb::HAIR);
    // The order is size, position, distance. Without a callback all three are zero.
    const std::array<std::int32_t, 3> adjust = getAdjust ? getAdjust(category) : std::array<std::int32_t, 3>{};
    // Stated as exclusions, so a category without its own tab gets the position row although tab 0
    // is marked.
    const bool hasPosition = category != pb::HAIR && category != pb::FACELINE;
    ShowRow(position.Get(), hasPosition);
    // One position slider serves several categories, so it is reloaded on each switch; otherwise
    // it would keep the former category's value.
    if (hasPosition) SetQuietly(position, static_cast<float>(adjust[1]));
    const bool isEye = category == pb::EYE;
    ShowRow(size.Get(), isEye);
    ShowRow(distance.Get(), isEye);
    ShowRow(colorTint.Get(), isEye);
    if (isEye) {
        SetQuietly(size, static_cast<float>(adjust[0]));
        SetQuietly(distance, static_cast<float>(adjust[2]));
    }
    const bool isFaceline = category == pb::FACELINE;
    // Asked for anew each time the face line tab is chosen; without the callback the slider stays
    // where it is.
    if (isFaceline && getHeadRotate) SetQuietly(headRotate, getHeadRotate());
    ShowRow(headRotate.Get(), isFaceline);
    ShowRow(headScale.Get(), isFaceline);
    ShowRow(eyebrowOption.Get(), category == pb::EYEBROW);
    // Called last, so the listener finds the rows and sliders already set for the new category.
    if (changeCategory) changeCategory(category);
}

std::int32_t CoordAdjust::MarkedTab() const {
    // Reads the selectors themselves, so the answer is what the panel displays; -1 also covers a
    // marked tab that has no selector object.
    for (std::size_t i = 0; i < TabCount; ++i)
        if (categorySelectors[i] && categorySelectors[i]->activeSelf()) return static_cast<std::int32_t>(i);
    return -1;
}

// The counterpart of ShowRow: it looks at the parent's own switch, so a row counts as shown even
// while the panel around it is hidden.
bool CoordAdjust::RowShown(const Engine::Component* control) {
    return control && control->transform()->parent() && control->transform()->parent()->gameObject()->activeSelf();
}

Engine::Rx::Observable<float> CoordAdjust::CurrentThenChanges(const Engine::ObjectRef<Engine::Slider>& slider,
                                                              const Engine::Rx::Subject<float>& changes) {
    // The body runs for each subscriber, so the first value is the slider's at that moment.
    // Subscribing at 0.5 gives 0.5, and a drag to 0.7 then gives 0.7; a quiet load of 0.2 sends
    // nothing to those already subscribed.
    return Engine::Rx::Create<float>([slider, changes](const Engine::Rx::Observer<float>& observer) {
        if (slider) observer.OnNext(slider->value());
        // The inner subscription is handed back, so ending the outer one also detaches from the
        // subject.
        return changes.Subscribe([observer](const float& value) { observer.OnNext(value); });
    });
}

Engine::Rx::Observable<float> CoordAdjust::SizeObservable() { return CurrentThenChanges(size, sizeSubject); }
Engine::Rx::Observable<float> CoordAdjust::PositionObservable() { return CurrentThenChanges(position, positionSubject); }
Engine::Rx::Observable<float> CoordAdjust::DistanceObservable() { return CurrentThenChanges(distance, distanceSubject); }
Engine::Rx::Observable<float> CoordAdjust::HairBrightnessObservable() {
    return CurrentThenChanges(hairBrightness, hairBrightnessSubject);
}
Engine::Rx::Observable<float> CoordAdjust::HeadRotateObservable() {
    return CurrentThenChanges(headRotate, headRotateSubject);
}
Engine::Rx::Observable<float> CoordAdjust::HeadScaleObservable() {
    return CurrentThenChanges(headScale, headScaleSubject);
}
Engine::Rx::Observable<float> CoordAdjust::ColorTintObservable() {
    return CurrentThenChanges(colorTint, colorTintSubject);
}

Engine::Rx::Observable<bool> CoordAdjust::EyebrowOptionObservable() {
    Engine::ObjectRef<ExToggle> toggle = eyebrowOption;
    Engine::Rx::Subject<bool> changes = eyebrowOptionSubject;
    // The same pattern as CurrentThenChanges, for the toggle: its present state first, then each
    // change. The captured copies keep the lambda independent of the panel's address.
    return Engine::Rx::Create<bool>([toggle, changes](const Engine::Rx::Observer<bool>& observer) {
        if (toggle) observer.OnNext(toggle->isOn());
        return changes.Subscribe([observer](const bool& value) { observer.OnNext(value); });
    });
}

}  // namespace Tamsine::UI
