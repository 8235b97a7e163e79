/*
 * Runs the choose-avatar dialog, which reports a chosen avatar, a back press or a curtain touch on
 * separate streams. Setup gives the layout group the element count, the cell size and Create as
 * its factory. The cells share displayedAvatarIdsRp, so one SetDisplayedBadges call updates those
 * that are bound. A choice or a press of the back button is emitted first and then closes the
 * dialog, and OnClose completes the streams. From then on the streamsEnded flag drops late events.
 */
#include "app/ui/avatar/AvatarSelectListView.h"

#include <algorithm>
#include <utility>

#include "app/avatar/AvatarInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI::Avatar {

namespace {

// An empty value also hides the label's object, and a later non-empty one shows it again.
void SetTextOfSelectList(ExTmpText* text, const std::string& value) {
    if (!text) return;
    text->SetText(value);
    text->gameObject()->SetActive(!value.empty());
}

}  // namespace

AvatarSelectListView::AvatarSelectListView() = default;
AvatarSelectListView::~AvatarSelectListView() = default;

Brivel::UI::LayoutGroup* AvatarSelectListView::LayoutGroup() {
    auto* scroll = layoutGroupScrollRect.Get();
    return scroll ? scroll->LayoutGroup() : nullptr;
}

AvatarSelectListView& AvatarSelectListView::Setup(AvatarInfoSource source, int count) {
    // Stored before the group is initialized, because Create passes it on to the cells. It is kept
    // even when a missing part makes the method return early.
    getSource = std::move(source);
    sourceCount = count;
    Engine::ScrollRect* scroll = scrollRect.Get();
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    AvatarSelectListItem* sample = itemTemplate.Get();
    if (!scroll || !group || !sample) return *this;
    // The sample's size as laid out now, not as the template first made it.
    const Engine::Vector2 elementSize = sample->RectTransform()->rect().size();
    group->Initialize(scroll->horizontal(), scroll->vertical(), scroll->viewport(), sourceCount, elementSize,
                      [this] { return Create(); });
    return *this;
}

Brivel::UI::IListItem* AvatarSelectListView::Create() {
    Engine::Transform* parent = scrollRect ? static_cast<Engine::Transform*>(scrollRect->content()) : transform();
    AvatarSelectListItem* item = itemSource.Instantiate(parent);
    if (!item) return nullptr;
    item->gameObject()->SetActive(true);
    item->Initialize(getSource, displayedAvatarIdsRp);
    // The item's stream completes with its object, which ends this subscription.
    disposables.Add(item->SelectObservable().Subscribe([this](std::int64_t avatarId) {
        if (streamsEnded) return;
        // Emitted before Close, since closing completes this subject and the choice would be lost.
        selectSubject.OnNext(avatarId);
        Close(false);
    }));
    return item;
}

AvatarSelectListView& AvatarSelectListView::SetTitle(const std::string& title) {
    SetTextOfSelectList(titleText.Get(), title);
    return *this;
}

AvatarSelectListView& AvatarSelectListView::SetSubTitle(const std::string& subTitle) {
    SetTextOfSelectList(subTitleText.Get(), subTitle);
    return *this;
}

AvatarSelectListView& AvatarSelectListView::SetDisplayedBadges(std::vector<std::int64_t> displayedAvatarIds) {
    displayedAvatarIdsRp.SetValue(displayedAvatarIds);
    return *this;
}

void AvatarSelectListView::SetResetOption(bool isOn) {
    // OnOpen switches this area off, so a call made before it is undone.
    if (auto* area = optionArea.Get()) area->SetActive(true);
    if (auto* toggle = resetToggle.Get()) toggle->SetIsOn(isOn);
}

AvatarSelectListView& AvatarSelectListView::ShowBackButton(bool show) {
    // OnOpen hides the button as well, so show it only after that.
    if (auto* button = backButton.Get()) button->gameObject()->SetActive(show);
    return *this;
}

Engine::Rx::Observable<bool> AvatarSelectListView::ResetOptionObservable() const {
    // The toggle's later changes, not the value it has when subscribed.
    return ControlEventExtension::OnValueChangedAsObservable(resetToggle.Get()).Skip(1);
}

// Moves the pointer over the first avatar not yet placed and returns it. With avatar 3 placed and
// the records 3 and 5, index 0 is skipped; if element 1 starts at x 230 and is 220 wide, the
// pointer goes to 340. When no avatar is free, it stays where it was.
Engine::RectTransform* AvatarSelectListView::GetFirstSelectableButtonTopRectTransform() {
    Engine::RectTransform* pointer = pointerRect.Get();
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    if (!pointer || !group || !getSource) return pointer;
    const DisplayedAvatarIds& displayed = displayedAvatarIdsRp.Value();
    for (int index = 0; index < sourceCount; ++index) {
        std::shared_ptr<AvatarInfo> record = getSource(index);
        if (!record) continue;
        if (std::find(displayed.begin(), displayed.end(), record->avatarId) != displayed.end()) continue;
        const Engine::Rect element = group->GetLocalPosition(index);
        // Only x is replaced; the pointer keeps its height.
        Engine::Vector2 position = pointer->anchoredPosition();
        position.x = element.x() + element.width() / 2;
        pointer->SetAnchoredPosition(position);
        break;
    }
    return pointer;
}

Engine::Task<void> AvatarSelectListView::OnOpen() {
    if (auto* sample = itemTemplate.Get()) sample->gameObject()->SetActive(false);
    if (auto* button = backButton.Get()) {
        button->gameObject()->SetActive(false);
        disposables.Add(OnClickAsObservable(button).Subscribe([this](const Engine::Rx::Unit&) {
            if (streamsEnded) return;
            backSubject.OnNext(Engine::Rx::Unit{});
            Close(false);
        }));
    }
    if (auto* area = optionArea.Get()) area->SetActive(false);
    return AbstractSubLayer::OnOpen();
}

void AvatarSelectListView::OnBack(BackReason reason) {
    if (!streamsEnded) {
        // The on-screen back button emits from its own click handler in OnOpen, so only the back
        // key is reported here. The base class handles the reason even after the streams have
        // ended.
        if (reason == BackReason::BackKey) backSubject.OnNext(Engine::Rx::Unit{});
        if (reason == BackReason::Curtain) curtainCloseSubject.OnNext(Engine::Rx::Unit{});
    }
    AbstractSubLayer::OnBack(reason);
}

void AvatarSelectListView::EndStreams() {
    // Both OnClose and OnDestroy come through here, and the second call does nothing.
    if (streamsEnded) return;
    // Set before completing, so a listener that reacts to completion by causing another event
    // finds the streams already marked as ended.
    streamsEnded = true;
    selectSubject.OnCompleted();
    backSubject.OnCompleted();
    curtainCloseSubject.OnCompleted();
    // A disposed subject must not be sent values, which is why the handlers test streamsEnded
    // before they emit.
    selectSubject.Dispose();
    backSubject.Dispose();
    curtainCloseSubject.Dispose();
}

Engine::Task<void> AvatarSelectListView::OnClose(bool force) {
    EndStreams();
    return AbstractSubLayer::OnClose(force);
}

void AvatarSelectListView::OnDestroy() {
    disposables.Dispose();
    // Ends the streams for a view destroyed without having been closed.
    EndStreams();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Avatar
