/*
 * Shows a title row in the activity list; it has no button and emits nothing.
 */
#include "app/notification/ActivityListHeaderItem.h"

#include "app/notification/ActivityNoticeRow.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListHeaderItem::DataType() const { return RowKind::Of<Data>(); }

Engine::Task<void> ActivityListHeaderItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // When no row is taken, the title stays as it was and the rebuild is skipped.
    if (const auto& row = TakeActivityNotice(currentData, data)) {
        SetActivityNoticeText(titleText, row->title);
        ForceRebuild();
    }
    co_return;
}

}  // namespace Tamsine::UI::Notification
