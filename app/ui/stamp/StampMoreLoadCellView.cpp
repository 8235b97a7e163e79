/*
 * Runs the bound row's action when its button is tapped. OnCreate subscribes once, UpdateData only
 * swaps the row, and OnTap brings the two together by calling the current row's action with the
 * cell's current index.
 */
#include "app/ui/stamp/StampMoreLoadCellView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::StampView {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind StampMoreLoadCellView::DataType() const { return RowKind::Of<Data>(); }

void StampMoreLoadCellView::OnCreate() {
    gameObject()->SetActive(true);
    if (created) return;
    created = true;
    lifetime.Add(UI::OnClickAsObservable(moreLoadButton.Get()).Subscribe([this](Engine::Rx::Unit) { OnTap(); }));
}

void StampMoreLoadCellView::OnTap() {
    // Held for the call: the action may rebuild the list and rebind this cell.
    const std::shared_ptr<Data> row = currentData;
    // Both checks matter: the cell may have no row yet, and calling an empty action would throw.
    if (!row || !row->moreLoadAction) return;
    row->moreLoadAction(currentIndex);
}

Engine::Task<void> StampMoreLoadCellView::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(data);
    ForceRebuild();
    co_return;
}

void StampMoreLoadCellView::OnDestroy() {
    // Ends the button subscription, whose handler captures this, before the base class cleans up.
    lifetime.Dispose();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::StampView
