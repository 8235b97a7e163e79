/*
 * Connects the suggestion panel's buttons to its presenter and keeps the slots, select frame and
 * continue buttons in step with the suggestions. OnOpen wires the taps, Setup supplies the
 * callbacks and the close code, and Reload fills the slots and notes in `filled` which of them
 * hold a suggestion. A slot tap goes through OnSelect, which updates `selectIndex`; the customise
 * and decorate taps then send that index through their subjects. Both buttons depend on
 * `selectIndex` and `filled` together, so a change to either must be followed by
 * UpdateChoiceButtons.
 */
#include "app/ui/coord/CoordAI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/coord/model/AIData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

namespace {

template <class T>
T* AtOfCoordAI(const std::vector<Engine::ObjectRef<T>>& list, std::int32_t index) {
    // The sign is tested before the cast, because a negative index turns into a huge unsigned one.
    // Callers test the result for null, which covers a bad index and an empty reference alike.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

}  // namespace

CoordAI::CoordAI() { backEvent = Coord::UiEvent::ReturnToHome; }
CoordAI::~CoordAI() = default;

std::int32_t CoordAI::TemplateSlots() const {
    // The shortest list decides, so one index is valid in all three: 4 buttons, 4 pictures and 3
    // loading marks give 3 usable slots.
    const std::size_t slots = std::min({aiCoordButtons.size(), aiCoordThumbs.size(), aiLoadings.size()});
    return static_cast<std::int32_t>(slots);
}

Engine::Task<void> CoordAI::OnOpen() {
    // Dropping the former subscriptions first keeps a second opening from handling each tap twice.
    // Clear leaves the container usable, while the Dispose in OnDestroy ends it for good.
    buttonClicks.Clear();
    // The subscriptions hold the panel by address: they end with it (OnDestroy disposes them).
    for (std::int32_t i = 0; i < TemplateSlots(); ++i)
        if (ExButton* button = AtOfCoordAI(aiCoordButtons, i))
            buttonClicks.Add(OnClickAsObservable(button).Subscribe([this, i](const Engine::Rx::Unit&) { OnSelect(i); }));
    if (ExButton* button = reloadBtn.Get())
        buttonClicks.Add(OnClickAsObservable(button).Subscribe([this](const Engine::Rx::Unit&) {
            Record("PressReload");
            // A copy: the presenter may set up the panel again from inside its reload.
            if (OnReload reload = onReload) reload();
        }));
    // `selectIndex` is read at the tap, not when subscribing, so the subject carries the choice of
    // that moment.
    if (ExButton* button = customBtn.Get())
        buttonClicks.Add(OnClickAsObservable(button).Subscribe(
            [this](const Engine::Rx::Unit&) { customSubject.OnNext(selectIndex); }));
    if (ExButton* button = decoBtn.Get())
        buttonClicks.Add(OnClickAsObservable(button).Subscribe(
            [this](const Engine::Rx::Unit&) { selectSubject.OnNext(selectIndex); }));
    // Sets the buttons' first state: with no suggestions loaded yet, both start disabled.
    UpdateChoiceButtons();
    auto opening = CoordViewBase::OnOpen();
    co_await opening;
}

void CoordAI::OnDestroy() {
    // Taps are cut off before the subjects complete, so none can arrive at a finished subject.
    buttonClicks.Dispose();
    selectSubject.OnCompleted();
    customSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

void CoordAI::Setup(bool isMulti, SelectCallback select, OnReload reload) {
    onSelect = std::move(select);
    onReload = std::move(reload);
    // The close button and the back key get the same code, so both leave the panel the same way:
    // Close for multi, ReturnToHome otherwise.
    const Coord::UiEvent closeEvent = isMulti ? Coord::UiEvent::Close : Coord::UiEvent::ReturnToHome;
    if (CoordUIEvent* button = closeButton.Get()) button->SetEventType(closeEvent);
    backEvent = closeEvent;
    Record("Setup", isMulti);
}

void CoordAI::Reload(const std::vector<std::shared_ptr<Coord::AIData>>& aiData) {
    Record("Reload", static_cast<std::int32_t>(aiData.size()));
    const std::int32_t slots = TemplateSlots();
    // Every slot starts as empty, which also drops what the former suggestions left. With 4 slots
    // and 2 suggestions the result is true, true, false, false. `selectIndex` and the frame stay
    // as they were.
    filled.assign(static_cast<std::size_t>(std::max(slots, 0)), false);
    for (std::int32_t i = 0; i < slots; ++i) {
        // Slots past the suggestions hide rather than read past the end.
        const Coord::AIData* data =
            static_cast<std::size_t>(i) < aiData.size() ? aiData[static_cast<std::size_t>(i)].get() : nullptr;
        // A null entry inside the list counts as no suggestion, just like an index past its end.
        filled[static_cast<std::size_t>(i)] = data != nullptr;
        if (ExButton* button = AtOfCoordAI(aiCoordButtons, i)) button->gameObject()->SetActive(data != nullptr);
        if (Engine::GameObject* loading = AtOfCoordAI(aiLoadings, i)) loading->SetActive(false);
        if (ExRawImage* thumb = AtOfCoordAI(aiCoordThumbs, i)) {
            std::shared_ptr<Engine::Texture2D> texture = data ? data->Thumbnail : nullptr;
            // Without a texture a raw image draws a plain rectangle: an empty slot draws nothing.
            thumb->SetEnabled(texture != nullptr);
            // The move empties `texture`, so the null test above has to come first.
            thumb->SetTexture(std::move(texture));
        }
    }
    UpdateChoiceButtons();
}

void CoordAI::ShowLoading() {
    Record("ShowLoading");
    // Marks are switched on for hidden slots too; the next Reload switches every one off again.
    for (std::int32_t i = 0; i < TemplateSlots(); ++i)
        if (Engine::GameObject* loading = AtOfCoordAI(aiLoadings, i)) loading->SetActive(true);
}

void CoordAI::OnSelect(std::int32_t index) {
    // The presenter reads the suggestion of this index: a slot the panel does not have is no choice.
    if (index < 0 || index >= TemplateSlots()) return;
    Record("OnSelect", index);
    // The callback runs on a copy, so it may replace `onSelect` through Setup. It also runs before
    // `selectIndex` changes, so SelectedIndex still gives the former choice inside it.
    if (SelectCallback select = onSelect) select(index);
    selectIndex = index;
    Engine::Transform* frame = selectFrame.Get();
    ExButton* button = AtOfCoordAI(aiCoordButtons, index);
    if (frame && button) {
        // A local position can be copied only because the frame and the slot buttons share one
        // parent.
        frame->SetLocalPosition(button->transform()->localPosition());
        frame->gameObject()->SetActive(true);
    }
    // Comes last so that it sees the new index and also anything a Reload inside the callback
    // changed.
    UpdateChoiceButtons();
}

bool CoordAI::HoldsSuggestion(std::int32_t index) const {
    // `filled` is empty until the first Reload, so even the default index 0 holds nothing then.
    return index >= 0 && static_cast<std::size_t>(index) < filled.size() && filled[static_cast<std::size_t>(index)];
}

// Before the first suggestions arrive, or when the chosen slot emptied on a reload, there is
// nothing to continue with.
void CoordAI::UpdateChoiceButtons() {
    const bool enabled = IsChoiceEnabled();
    for (ExButton* button : {customBtn.Get(), decoBtn.Get()})
        if (button) button->SetInteractable(enabled);
}

bool CoordAI::IsChoiceEnabled() const { return HoldsSuggestion(selectIndex); }

Engine::Rect CoordAI::CustomButtonPos() const {
    const Engine::RectTransform* rect = customButtonPos.Get();
    return rect ? RectTransformUtil::GetScreenRect(*rect) : Engine::Rect(0, 0, 0, 0);
}

void CoordAI::PressSlot(std::int32_t index) { CoordViewBase::PressAsFinger(AtOfCoordAI(aiCoordButtons, index)); }
void CoordAI::PressReload() { CoordViewBase::PressAsFinger(reloadBtn.Get()); }
void CoordAI::PressCustom() { CoordViewBase::PressAsFinger(customBtn.Get()); }
void CoordAI::PressDeco() { CoordViewBase::PressAsFinger(decoBtn.Get()); }

void CoordAI::PressClose() {
    CoordUIEvent* button = closeButton.Get();
    CoordViewBase::PressAsFinger(button ? button->Button() : nullptr);
}

bool CoordAI::IsLoadingShown(std::int32_t index) const {
    // Tests the whole hierarchy: a mark that is switched on inside a hidden slot does not count as
    // shown.
    const Engine::GameObject* loading = AtOfCoordAI(aiLoadings, index);
    return loading && loading->activeInHierarchy();
}

bool CoordAI::IsSlotShown(std::int32_t index) const {
    const ExButton* button = AtOfCoordAI(aiCoordButtons, index);
    return button && button->gameObject()->activeInHierarchy();
}

// Works the slot out from the frame's position rather than from `selectIndex`, so it tells where
// the frame really stands. The template's slots are 176 apart, at x -264, -88, 88 and 264, so a
// frame at -88 gives slot 1.
std::int32_t CoordAI::FrameSlot() const {
    const Engine::Transform* frame = selectFrame.Get();
    if (!frame || !frame->gameObject()->activeSelf()) return -1;
    const Engine::Vector3 at = frame->localPosition();
    for (std::int32_t i = 0; i < TemplateSlots(); ++i) {
        const ExButton* button = AtOfCoordAI(aiCoordButtons, i);
        if (!button) continue;
        const Engine::Vector3 slot = button->transform()->localPosition();
        // Half a unit absorbs float rounding and is far below the distance between slots.
        if (std::abs(slot.x - at.x) < 0.5f && std::abs(slot.y - at.y) < 0.5f) return i;
    }
    return -1;
}

}  // namespace Tamsine::UI
