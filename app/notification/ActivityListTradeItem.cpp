/*
 * Shows the trade notice of the given row and connects the cell's one button to the subject for
 * that row's kind, search or history.
 */
#include "app/notification/ActivityListTradeItem.h"

#include "app/notification/ActivityNoticeRow.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListTradeItem::DataType() const { return RowKind::Of<Data>(); }

std::string ActivityListTradeItem::TitleOf(ActivityType type) {
    switch (type) {
        case ActivityType::ForMe: return ForMeText;
        case ActivityType::Completed: return CompletedText;
        case ActivityType::Expired: return ExpiredText;
    }
    // Reached only by a value outside the three kinds. Without a default in the switch, a compiler
    // can warn about a kind added later.
    return {};
}

Engine::Task<void> ActivityListTradeItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // The listener of the previous row goes first: a tap must only ever report the row shown.
    tapListener.SetDisposable({});
    const auto row = TakeActivityNotice(currentData, data);
    if (!row) co_return;
    SetActivityNoticeText(titleText, TitleOf(row->activityType));
    Engine::Rx::Subject<Engine::Rx::Unit>* target = nullptr;
    switch (row->activityType) {
        case ActivityType::ForMe: target = &openTradeSearchSubject; break;
        case ActivityType::Completed:
        case ActivityType::Expired: target = &openTradeHistorySubject; break;
    }
    // An unknown kind leaves target null and the button without a listener. The lambda keeps a raw
    // pointer to a member subject, so the subscription must not outlive the cell.
    if (target)
        tapListener.SetDisposable(OnClickAsObservable(openTradeButton.Get()).Subscribe([target](Engine::Rx::Unit) {
            target->OnNext(Engine::Rx::Unit{});
        }));
    ForceRebuild();
    co_return;
}

void ActivityListTradeItem::OnDestroy() {
    // Ends the subscription while the subject it points to still exists.
    tapListener.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
