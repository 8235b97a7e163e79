/*
 * Reports a tap on the shop notice's button as the shown row's shop id; OnCreate wires the button
 * once, and the handler reads whichever row UpdateData took last.
 */
#include "app/notification/ActivityListShopDetail.h"

#include "app/notification/ActivityNoticeRow.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListShopDetail::DataType() const { return RowKind::Of<Data>(); }

void ActivityListShopDetail::OnCreate() {
    if (created) return;
    created = true;
    buttons.Add(OnClickAsObservable(openShopDetailButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // Emits nothing while no row is shown.
        if (const auto row = currentData) openShopDetailSubject.OnNext(row->ShopId());
    }));
}

Engine::Task<void> ActivityListShopDetail::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // The layout is rebuilt only when the notice was taken.
    if (TakeActivityNotice(currentData, data)) ForceRebuild();
    co_return;
}

void ActivityListShopDetail::OnDestroy() {
    // Ends the tap handler, which captures `this`, before the row is dropped.
    buttons.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
