/*
 * Shows a section label with a sub-label in a list row and switches its background on for rows
 * marked for attention. It has no input or subscriptions; each binding just copies the row's
 * values to the display.
 */
#include "app/ui/stamp/StampLabelCellView.h"

#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI::StampView {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind StampLabelCellView::DataType() const { return RowKind::Of<Data>(); }

void StampLabelCellView::OnCreate() {
    gameObject()->SetActive(true);
    if (Engine::GameObject* bg = bgImage.Get()) bg->SetActive(false);
}

Engine::Task<void> StampLabelCellView::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(data);
    // Data of another type leaves the texts and background as they were.
    if (currentData) {
        if (Engine::GameObject* bg = bgImage.Get()) bg->SetActive(currentData->isAttention);
        if (ExTmpText* text = labelText.Get()) text->SetText(currentData->label);
        if (ExTmpText* text = subLabelText.Get()) text->SetText(currentData->subLabel);
    }
    ForceRebuild();
    co_return;
}

}  // namespace Tamsine::UI::StampView
