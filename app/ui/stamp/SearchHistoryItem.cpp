/*
 * Shows a past search word in a list row and emits it when tapped. OnCreate wires the button once,
 * UpdateData swaps the bound row and fits the cell to its text, and the tap handler uses whichever
 * row is bound at that moment.
 */
#include "app/ui/stamp/SearchHistoryItem.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::StampView {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind SearchHistoryItem::DataType() const { return RowKind::Of<Data>(); }

void SearchHistoryItem::OnCreate() {
    gameObject()->SetActive(true);
    if (created) return;
    created = true;
    lifetime.Add(UI::OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local pointer keeps the row, and so the word passed on, alive even if a subscriber
        // rebinds this cell. Without a row a tap emits nothing.
        if (const std::shared_ptr<Data> row = currentData) selectSubject.OnNext(row->word);
    }));
}

Engine::Task<void> SearchHistoryItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(data);
    float height = MinRowHeight;
    if (Brivel::UI::NativeText* text = label.Get()) {
        text->SetText(currentData ? currentData->word : std::string());
        // Measured after the text is set. A text 40 high gives 64 and is raised to 80; one 100
        // high gives 124.
        height = std::max(height, text->preferredHeight() + RowPadding);
    }
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    ForceRebuild();
    co_return;
}

void SearchHistoryItem::OnDestroy() {
    lifetime.Dispose();
    selectSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::StampView
