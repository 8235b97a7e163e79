/*
 * Builds avatar cells on demand and merges their clicks into one stream, so a listener on
 * SelectObservable hears the chosen id whichever cell was pressed.
 */
#include "app/ui/avatar/AvatarProfileListView.h"

#include "engine/scene/GameObject.h"
#include "framework/ui/LayoutGroup.h"

namespace Tamsine::UI::Avatar {

AvatarProfileListItem* AvatarProfileListView::Create() {
    // Without a layout group the cell goes under the view itself.
    Engine::Transform* parent = layoutGroup ? layoutGroup->transform() : transform();
    AvatarProfileListItem* item = itemSource.Instantiate(parent);
    if (!item) return nullptr;
    item->gameObject()->SetActive(true);
    item->Initialize(getSource);
    disposables.Add(item->SelectObservable().Subscribe([this](std::int64_t avatarId) { selectSubject.OnNext(avatarId); }));
    return item;
}

Engine::Task<void> AvatarProfileListView::OnOpen() {
    if (auto* sample = itemTemplate.Get()) sample->gameObject()->SetActive(false);
    return AbstractSubLayer::OnOpen();
}

void AvatarProfileListView::OnDestroy() {
    // The cell subscriptions end first, so no click can emit into the completed subject.
    disposables.Dispose();
    selectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Avatar
