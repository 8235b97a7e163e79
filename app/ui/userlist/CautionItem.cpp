/*
 * Builds the caution row and binds records to it. The builder, registered under TemplatePath,
 * makes the row with a native text inside and hands that text to the cell; UpdateData later writes
 * a record's text there and holds the row at its fixed height.
 */
#include "app/ui/userlist/CautionItem.h"

#include "app/ui/userlist/UserListRowParts.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;

Engine::GameObject* BuildCautionItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowParts::Row("CautionItem", parent, CautionItem::RowHeight, RowParts::RowColor);
    auto* cell = root->AddComponent<CautionItem>();
    auto* text = RowParts::Band("text", root->transform(), 32, 32)->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(28);
    text->SetColor(RowParts::CautionColor);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    // Drawn into the screen's own picture.
    text->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    cell->text = text;
    return root;
}

}  // namespace

RowKind CautionItem::DataType() const { return RowKind::Of<Data>(); }

void CautionItem::OnCreate() { gameObject()->SetActive(true); }

// A null record or one of another type fails the cast: the row then keeps its former record and
// text, and just its height is set.
Engine::Task<void> CautionItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // A native text is measured when set: the row has its width first.
    RowParts::SetRowHeight(*this, RowHeight);
    if (auto row = std::dynamic_pointer_cast<Data>(data)) {
        current = row;
        if (text) text->SetText(row->text);
    }
    // Set again, so the row ends at RowHeight whatever setting the text did to its size.
    RowParts::SetRowHeight(*this, RowHeight);
    co_return;
}

void CautionItem::RegisterTemplate() { RowParts::RegisterOnce(TemplatePath, &BuildCautionItem); }

}  // namespace Tamsine::UI
