#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/activity_notify.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class TemporaryData;
class UserFollowModel;
namespace User {
class UserActivityModel;
}
}  // namespace Tamsine

namespace Tamsine::Notification {

// The activity list of the notification screen. Main thread.
class ActivityModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using FilterType = pb::ActivityFilterType::Enum;
    using Rows = std::vector<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    ActivityModel(ClientGetter getClient, User::UserActivityModel& activity, UserFollowModel& follow,
                  TemporaryData& temporaryData)
        : getClient(std::move(getClient)), activity(activity), follow(follow), temporaryData(temporaryData) {}
    ActivityModel(const ActivityModel&) = delete;
    ActivityModel& operator=(const ActivityModel&) = delete;

    // The filter of the list loaded last; ALL before the first load.
    FilterType CurrentFilterType() const { return currentFilterType; }
    // Starts the list again from its first page with the filter.
    Engine::Task<void> LoadFirstPageAsync(FilterType filter);
    // The filter of each start from the first page, as it starts; completes on Dispose.
    Engine::Rx::Observable<FilterType> FirstPageObservable() const { return firstPageSubject; }

    // The rows of the list, in order.
    const Rows& ViewList() const { return viewList; }
    // The rows at the end of each load from the first page; completes on Dispose.
    Engine::Rx::Observable<Rows> ListInitObservable() const { return listInitSubject; }

    // Forgets the list; the filter goes back to ALL.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

protected:
    // Filled by the first page's load.
    Rows viewList;

private:
    ClientGetter getClient;
    User::UserActivityModel& activity;
    UserFollowModel& follow;
    TemporaryData& temporaryData;
    FilterType currentFilterType = pb::ActivityFilterType::ALL;
    bool disposed = false;
    Engine::Rx::Subject<FilterType> firstPageSubject;
    Engine::Rx::Subject<Rows> listInitSubject;
};

}  // namespace Tamsine::Notification
