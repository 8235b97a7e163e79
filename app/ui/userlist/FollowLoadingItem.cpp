/*
 * Builds two loading rows that look the same, one for this cell's own record and one for the
 * framework's loading record, and registers each under its own path. Their text is written once at
 * building, so binding this cell has just the height to set.
 */
#include "app/ui/userlist/FollowLoadingItem.h"

#include "app/ui/userlist/UserListRowParts.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;

// Both rows share this look, so a change here shows in both; the cell type decides which record a
// row stands for.
template <class Cell>
Engine::GameObject* BuildLoadingRow(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = RowParts::Row(name, parent, FollowLoadingItem::RowHeight, RowParts::RowColor);
    root->AddComponent<Cell>();
    RowParts::Label(RowParts::Band("text", root->transform(), 0, 0), 22, RowParts::SubInkColor, Engine::TextAnchor::MiddleCenter)
        ->SetText(FollowLoadingItem::LoadingText);
    return root;
}

Engine::GameObject* BuildFollowLoadingItem(Engine::Transform* parent) {
    return BuildLoadingRow<FollowLoadingItem>("FollowLoadingItem", parent);
}

Engine::GameObject* BuildListLoadingItem(Engine::Transform* parent) {
    return BuildLoadingRow<Brivel::AsyncScrollListView::AsyncListLoadingItem>("AsyncListLoadingItem", parent);
}

}  // namespace

RowKind FollowLoadingItem::DataType() const { return RowKind::Of<Data>(); }

void FollowLoadingItem::OnCreate() { gameObject()->SetActive(true); }

// The record is left unnamed because nothing of it is shown.
Engine::Task<void> FollowLoadingItem::UpdateData(std::shared_ptr<AsyncListItemData>) {
    RowParts::SetRowHeight(*this, RowHeight);
    co_return;
}

void FollowLoadingItem::RegisterTemplate() {
    RowParts::RegisterOnce(TemplatePath, &BuildFollowLoadingItem);
    RowParts::RegisterOnce(ListLoadingTemplatePath, &BuildListLoadingItem);
}

}  // namespace Tamsine::UI
