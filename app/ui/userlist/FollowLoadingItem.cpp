#include "app/ui/userlist/FollowLoadingItem.h"

#include "app/ui/userlist/UserListRowParts.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;

Engine::GameObject* BuildFollowLoadingItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowParts::Row("FollowLoadingItem", parent, FollowLoadingItem::RowHeight, RowParts::RowColor);
    root->AddComponent<FollowLoadingItem>();
    RowParts::Label(RowParts::Band("text", root->transform(), 0, 0), 22, RowParts::SubInkColor, Engine::TextAnchor::MiddleCenter)
        ->SetText(FollowLoadingItem::LoadingText);
    return root;
}

}  // namespace

RowKind FollowLoadingItem::DataType() const { return RowKind::Of<Data>(); }

void FollowLoadingItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> FollowLoadingItem::UpdateData(std::shared_ptr<AsyncListItemData>) {
    RowParts::SetRowHeight(*this, RowHeight);
    co_return;
}

void FollowLoadingItem::RegisterTemplate() { RowParts::RegisterOnce(TemplatePath, &BuildFollowLoadingItem); }

}  // namespace Tamsine::UI
