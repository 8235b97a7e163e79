/*
 * Names the row type this cell shows and takes over each row through the shared notice helper,
 * rebuilding the layout only when the helper reports a row.
 */
#include "app/notification/ActivityListTicketExpireItem.h"

#include "app/notification/ActivityNoticeRow.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListTicketExpireItem::DataType() const { return RowKind::Of<Data>(); }

Engine::Task<void> ActivityListTicketExpireItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    if (TakeActivityNotice(currentData, data)) ForceRebuild();
    co_return;
}

}  // namespace Tamsine::UI::Notification
