#pragma once

#include "app/notification/RowListContent.h"
#include "app/notification/ScheduleRows.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI::Notification {

// The schedule tab of the notification screen: the schedule model's rows with the empty and
// loading marks, and every comment button's tap as (schedule id, shared comment count). It calls
// no server and opens nothing.
class ScheduleContent : public RowListContent {
public:
    ScheduleContent();
    ~ScheduleContent() override;

    void ScrollTo(int index);

    Engine::Rx::Observable<ScheduleCommentItem::Comment> ScheduleCommentObs() const { return commentSubject; }

protected:
    void ListenTo(Brivel::AsyncScrollListView::AsyncListCellView* cell) override;

private:
    Engine::Rx::Subject<ScheduleCommentItem::Comment> commentSubject;
};

}  // namespace Tamsine::UI::Notification
