/*
 * Keeps the rows of the link list in step with the given links and turns taps into events. Setup
 * drops the earlier rows and adds one per link through AddLinkItem, which rechecks the limit. The
 * result colours the add button and decides whether a tap on it goes out as an add or as a tap on
 * a full list.
 */
#include "app/ui/profile/ProfileEditLinkTopView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI::Profile {

ProfileEditLinkTopView::ProfileEditLinkTopView() = default;
ProfileEditLinkTopView::~ProfileEditLinkTopView() = default;

Engine::Task<void> ProfileEditLinkTopView::OnOpen() {
    if (ProfileLinkEditItem* sample = linkItemPrefab.Get()) sample->gameObject()->SetActive(false);
    disposables.Add(OnClickAsObservable(linkAddButton.Get()).Subscribe([this](const Engine::Rx::Unit& unit) {
        if (isAddEnable)
            linkAddSubject.OnNext(unit);
        else
            linkAddDisableSubject.OnNext(unit);
    }));
    CheckAddButtonActive();
    return AbstractSubLayer::OnOpen();
}

void ProfileEditLinkTopView::Setup(const std::vector<ProfileLinkEditItem::LinkItem>& items) {
    DeleteAllItems();
    for (const auto& item : items) AddLinkItem(item);
    // With links given, AddLinkItem has already refreshed the button; an empty list needs its own
    // call.
    if (items.empty()) CheckAddButtonActive();
}

void ProfileEditLinkTopView::AddLinkItem(const ProfileLinkEditItem::LinkItem& item) {
    Engine::Transform* parent = linkItemParent.Get();
    ProfileLinkEditItem* row = parent && !linkItemSource.IsEmpty() ? linkItemSource.Instantiate(parent) : nullptr;
    if (row) {
        row->gameObject()->SetActive(true);
        row->Setup(item);
        // Copied, because the handler runs long after the item reference has ended.
        const std::int32_t id = item.id;
        rowSubscriptions.Add(row->OnEditObs().Subscribe([this, id](const Engine::Rx::Unit&) { linkEditSubject.OnNext(id); }));
        linkItemObjects.emplace_back(row);
    }
    CheckAddButtonActive();
}

void ProfileEditLinkTopView::DeleteAllItems() {
    // Clear leaves the container usable for the next rows, unlike the Dispose in OnDestroy.
    rowSubscriptions.Clear();
    for (const auto& earlier : linkItemObjects) {
        ProfileLinkEditItem* row = earlier.Get();
        if (!row) continue;
        // Out of the list now; gone at the end of the frame.
        row->gameObject()->SetActive(false);
        Engine::Object::Destroy(row->gameObject());
    }
    linkItemObjects.clear();
}

void ProfileEditLinkTopView::CheckAddButtonActive() {
    // With a limit of 5, four rows leave adding open and the fifth closes it.
    isAddEnable = static_cast<int>(linkItemObjects.size()) < maxLinkCount;
    const Engine::Color color = isAddEnable ? addEnableColor.Color() : addDisableColor.Color();
    if (auto* image = linkAddButtonImage.Get()) image->SetColor(color);
    if (auto* text = linkAddButtonText.Get()) text->SetColor(color);
}

void ProfileEditLinkTopView::OnDestroy() {
    rowSubscriptions.Dispose();
    disposables.Dispose();
    linkEditSubject.OnCompleted();
    linkAddSubject.OnCompleted();
    linkAddDisableSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
