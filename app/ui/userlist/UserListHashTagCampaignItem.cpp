#include "app/ui/userlist/UserListHashTagCampaignItem.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

Brivel::AsyncScrollListView::RowKind UserListHashTagCampaignItem::DataType() const {
    return Brivel::AsyncScrollListView::RowKind::Of<Data>();
}

void UserListHashTagCampaignItem::OnCreate() {}

Engine::Task<void> UserListHashTagCampaignItem::UpdateData(
    std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    co_return;
}

bool UserListHashTagCampaignItem::IsOpenNewsShown() const { return current && !current->newsId.empty(); }

void UserListHashTagCampaignItem::TapOpenNews() {
    if (IsOpenNewsShown()) openNewsSubject.OnNext(current->newsId);
}

void UserListHashTagCampaignItem::OnDestroy() {
    subscriptions.Dispose();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI
