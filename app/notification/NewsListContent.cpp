#include "app/notification/NewsListContent.h"

#include "app/notification/NewsListItem.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Engine::Rx::Unit;

NewsListContent::NewsListContent() = default;
NewsListContent::~NewsListContent() = default;

void NewsListContent::ListenTo(AsyncListCellView* cell) {
    if (auto* news = dynamic_cast<NewsListItem*>(cell))
        cellSubscriptions.Add(news->SelectObs().Subscribe([this](const std::string& id) { selectNewsSubject.OnNext(id); }));
}

Engine::Rx::Observable<Unit> NewsListContent::MoreLoadObs() const {
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

}  // namespace Tamsine::UI::Notification
