/*
 * Merges the comment taps of all created cells into one stream that outlives any single binding of
 * rows, and passes scroll requests on to the list.
 */
#include "app/notification/ScheduleContent.h"

#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;

ScheduleContent::ScheduleContent() = default;
ScheduleContent::~ScheduleContent() = default;

void ScheduleContent::ListenTo(AsyncListCellView* cell) {
    // Cells of other kinds fail the cast and are left alone. Listening once per created cell is
    // enough, as the subscription lasts for the content's life.
    if (auto* comment = dynamic_cast<ScheduleCommentItem*>(cell))
        cellSubscriptions.Add(comment->CommentObs().Subscribe(
            [this](const ScheduleCommentItem::Comment& tapped) { commentSubject.OnNext(tapped); }));
}

void ScheduleContent::ScrollTo(int index) {
    if (AsyncScrollListView* list = scrollListView.Get()) list->ToIndex(index);
}

}  // namespace Tamsine::UI::Notification
