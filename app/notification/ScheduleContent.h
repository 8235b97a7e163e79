#pragma once

#include <memory>

#include "app/notification/ScheduleRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class GameObject;
}

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
class AsyncScrollListView;
}  // namespace Brivel::AsyncScrollListView

namespace Tamsine::UI::Notification {

// The schedule tab of the notification screen: the schedule model's rows with the empty and
// loading marks, and every comment button's tap as (schedule id, shared comment count). It calls
// no server and opens nothing.
class ScheduleContent : public Engine::MonoBehaviour {
public:
    using Record = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using Rows = Engine::Rx::ReactiveCollection<Record>;

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    Engine::ObjectRef<Engine::GameObject> emptyObj;
    Engine::ObjectRef<Engine::GameObject> loadingObj;

    ScheduleContent();
    ~ScheduleContent() override;

    // Binds the rows, scrolled to the top; the empty mark shows exactly while there is no row.
    void InitScrollListView(const Rows& listData);
    void ScrollTo(int index);
    // Shows the loading mark until the result is disposed.
    Engine::Disposable LoadingScope();

    Engine::Rx::Observable<ScheduleCommentItem::Comment> ScheduleCommentObs() const { return commentSubject; }

    bool IsEmptyShown() const;
    bool IsLoadingShown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeCellCreation();

    // The bound rows' subscriptions.
    Engine::CompositeDisposable disposable;
    // The comment cells' taps, for the content's life.
    Engine::CompositeDisposable cellSubscriptions;
    bool listeningToCells = false;
    bool destroyed = false;
    Engine::Rx::Subject<ScheduleCommentItem::Comment> commentSubject;
};

}  // namespace Tamsine::UI::Notification
