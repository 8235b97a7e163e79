#pragma once

#include <string>

#include "app/notification/RowListContent.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI::Notification {

// The news tab of the notification screen: the virtualised list of the news model's rows with its
// empty and loading marks, and the id of a tapped notice. It calls no server and opens nothing.
class NewsListContent : public RowListContent {
public:
    NewsListContent();
    ~NewsListContent() override;

    // A notice's cell tapped: its id.
    Engine::Rx::Observable<std::string> SelectNewsObs() const { return selectNewsSubject; }
    // Each time the shown range comes to end at the last row.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;

protected:
    void ListenTo(Brivel::AsyncScrollListView::AsyncListCellView* cell) override;

private:
    Engine::Rx::Subject<std::string> selectNewsSubject;
};

}  // namespace Tamsine::UI::Notification
