/*
 * Shows how many gifts wait, rebuilding the cell's text for each row it takes.
 */
#include "app/notification/ActivityListGiftItem.h"

#include "app/notification/ActivityNoticeRow.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListGiftItem::DataType() const { return RowKind::Of<Data>(); }

std::string ActivityListGiftItem::GiftCountText(std::int32_t giftCount) {
    std::string text = GiftCountFormat;
    const std::string slot = "{0}";
    // The format must contain the slot, or find returns npos and replace throws. A count of 3
    // gives "受け取れるギフトが3件あります", and 1200 is written without separators.
    text.replace(text.find(slot), slot.size(), std::to_string(giftCount));
    return text;
}

Engine::Task<void> ActivityListGiftItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    if (const auto& row = TakeActivityNotice(currentData, data)) {
        SetActivityNoticeText(giftCountText, GiftCountText(row->giftCount));
        ForceRebuild();
    }
    co_return;
}

}  // namespace Tamsine::UI::Notification
