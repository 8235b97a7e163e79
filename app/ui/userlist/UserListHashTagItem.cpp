#include "app/ui/userlist/UserListHashTagItem.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

void SetRowHeightOfHashTagCells(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height) {
    cell.RectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
}

}  // namespace

RowKind UserListHashTagItem::DataType() const { return RowKind::Of<Data>(); }

void UserListHashTagItem::OnCreate() {
    gameObject()->SetActive(true);
    if (listening) return;
    listening = true;
    // The listeners read the row bound at the time of the tap, so a rebinding needs no new ones.
    if (selectButton) selectButton->onClick().AddListener([this] { TapRow(); });
    if (deleteButton) deleteButton->onClick().AddListener([this] { TapDelete(); });
}

Engine::Task<void> UserListHashTagItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    if (current) {
        if (nameText) nameText->SetText(current->tagName);
        if (countText) countText->SetText(StringUtility::ConvertLargeNumberToMinimumString(current->tagCount) + " 件");
    }
    ShowDelete();
    SetRowHeightOfHashTagCells(*this, RowHeight);
    co_return;
}

bool UserListHashTagItem::IsDeleteShown() const {
    return current && current->canDelete && (CanDeleteCampaign || current->tagDataType != TagDataType::Campaign);
}

void UserListHashTagItem::ShowDelete() {
    if (deleteButton) deleteButton->gameObject()->SetActive(IsDeleteShown());
}

void UserListHashTagItem::TapRow() {
    // The subjects may end the list that holds this cell: keep the record alive for the call.
    if (auto row = current) row->OnSelectSubject.OnNext(Engine::Rx::Unit{});
}

void UserListHashTagItem::TapDelete() {
    if (!IsDeleteShown()) return;
    if (auto row = current) row->OnDeleteSubject.OnNext(Engine::Rx::Unit{});
}

}  // namespace Tamsine::UI
