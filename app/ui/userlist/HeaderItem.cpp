/*
 * Builds the heading row and fills it: the builder makes the row and its label and gives the label
 * to the cell, where UpdateData writes the text of the record it is given.
 */
#include "app/ui/userlist/HeaderItem.h"

#include "app/ui/userlist/UserListRowParts.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;

Engine::GameObject* BuildHeaderItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowParts::Row("HeaderItem", parent, HeaderItem::RowHeight, RowParts::HeadingColor);
    auto* cell = root->AddComponent<HeaderItem>();
    cell->text = RowParts::Label(RowParts::Band("text", root->transform(), 32, 32), 26, RowParts::InkColor, Engine::TextAnchor::MiddleLeft);
    return root;
}

}  // namespace

RowKind HeaderItem::DataType() const { return RowKind::Of<Data>(); }

void HeaderItem::OnCreate() { gameObject()->SetActive(true); }

// A null record or one of another type leaves the former text standing; the height is set either
// way.
Engine::Task<void> HeaderItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    if (auto row = std::dynamic_pointer_cast<Data>(data)) {
        current = row;
        if (text) text->SetText(row->text);
    }
    RowParts::SetRowHeight(*this, RowHeight);
    co_return;
}

void HeaderItem::RegisterTemplate() { RowParts::RegisterOnce(TemplatePath, &BuildHeaderItem); }

}  // namespace Tamsine::UI
