/*
 * Shows a challenge notice and emits its tab when tapped. OnCreate wires the button once, while
 * UpdateData swaps the row that the tap handler reads.
 */
#include "app/notification/ActivityListChallengeItem.h"

#include "app/notification/ActivityNoticeRow.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListChallengeItem::DataType() const { return RowKind::Of<Data>(); }

void ActivityListChallengeItem::OnCreate() {
    // A second subscription would emit the tab twice for one tap.
    if (created) return;
    created = true;
    // The tap reads the row bound at the time, so the wiring outlasts recycling.
    buttons.Add(OnClickAsObservable(openChallengeButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy keeps the row alive during OnNext, even if a subscriber causes
        // currentData to be replaced.
        if (const auto row = currentData) openChallengeSubject.OnNext(row->openChallengeTabType);
    }));
}

Engine::Task<void> ActivityListChallengeItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    if (const auto& row = TakeActivityNotice(currentData, data)) {
        SetActivityNoticeText(descriptionText, row->description);
        ForceRebuild();
    }
    // Nothing is awaited; this co_return is what makes the body a coroutine returning the Task.
    co_return;
}

void ActivityListChallengeItem::OnDestroy() {
    buttons.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
