#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/notification/ActivityListItem.h"
#include "engine/core/DateTime.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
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

// The rows of the notification screen's activity tab: the server's fixed notices, then every
// activity as one row per acting user (the first ten) and one combined row for the rest, under
// day headers. Pages with ActivityNotifyService.GetNotifyList. Main thread.
class ActivityModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using FilterType = pb::ActivityFilterType::Enum;
    using Record = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using Rows = Engine::Rx::ReactiveCollection<Record>;
    using ActivityType = UI::Notification::ActivityListItem::ActivityType;
    using RightIconType = UI::Notification::ActivityListItem::RightIconType;

    // Users of one activity with a row of their own.
    static constexpr int maxUserCount = 10;
    // Activities of a page, and users of an activity, past this are dropped with a warning: they
    // come from the server and other users, and each one is a row.
    static constexpr int maxEntries = 1000;

    ActivityModel(ClientGetter getClient, User::UserActivityModel& activity, UserFollowModel& follow,
                  TemporaryData& temporaryData);
    ActivityModel(const ActivityModel&) = delete;
    ActivityModel& operator=(const ActivityModel&) = delete;
    ~ActivityModel() override;

    // The rows, in display order.
    const Rows& ViewList() const { return viewList; }
    // The rows at the end of each successful load from the first page; completes on Dispose.
    Engine::Rx::Observable<Rows> ListInitObservable() const { return listInitSubject; }
    // The filter of each load from the first page, as it starts; completes on Dispose.
    Engine::Rx::Observable<FilterType> FirstPageObservable() const { return firstPageSubject; }

    bool HasNext() const { return hasNext; }
    bool IsLoading() const { return isLoading; }
    // The filter of the list loaded last; ALL before the first load.
    FilterType CurrentFilterType() const { return currentFilterType; }

    // Loads the list again from its first page with the filter. While a load runs nothing changes
    // at once; the last filter asked for then is loaded when it ends, unless it is the one loaded
    // or its token was cancelled.
    Engine::Task<void> Init(FilterType filterType, Engine::CancellationToken ct);
    // Appends the next page; nothing without one or while a load runs.
    Engine::Task<void> LoadMore(Engine::CancellationToken ct);

    // The first loaded activity with that id.
    std::optional<pb::Activity> FindActivity(const std::string& activityId) const;
    // Switch the following toggle of a user of a loaded follow or friend-follow activity.
    void FollowBack(const std::string& activityId, const std::string& mid) { OnChangeFollow(activityId, mid, true); }
    void UnFollow(const std::string& activityId, const std::string& mid) { OnChangeFollow(activityId, mid, false); }

    // Appends the rows of one activity: a day header where one is due, a row per user of the
    // first ten, and one combined row for the rest.
    void AddViewData(const pb::Activity& activity);

    // The row text for `users` users of the activity (a combined row past `maxUsers` users when
    // more than one).
    static std::string GetDescription(const pb::Activity& activity, int maxUsers, int users);
    static ActivityType GetActivityType(const pb::Activity& activity, int users);
    static std::string GetPostThumbnailUrl(const pb::Activity& activity);
    static RightIconType GetRightIconType(const pb::Activity& activity);

    // Empties the rows and the activities, ends the loads under way and puts the filter back to
    // ALL; row ids keep counting.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

protected:
    // Tests that fill the rows themselves announce them as a first page would.
    void PublishListInit() { listInitSubject.OnNext(viewList); }

    Rows viewList;

private:
    struct QueuedInit {
        FilterType filter;
        Engine::CancellationToken ct;
    };

    static Engine::Task<void> InitCore(ActivityModel* self, std::shared_ptr<bool> alive, FilterType filterType,
                                       Engine::CancellationToken ct);
    static Engine::Task<void> LoadMoreCore(ActivityModel* self, std::shared_ptr<bool> alive,
                                           Engine::CancellationToken ct);
    // Starts the filter asked for during the load that just ended, if it is still wanted.
    void RunQueuedInit();

    std::uint64_t NextId() { return ++listIndex; }
    // Adds the fixed notice's row; true when it did and the notice counts for the separator.
    bool TryAddStaticViewData(const pb::StaticNotify& notice);
    // Adds a day header above the row of an activity at `timeStamp` where one is due; whether the
    // activity is new to the user.
    bool CheckAndAddDateItem(std::int64_t timeStamp, const UI::Notification::ActivityListItem::Data* lastRow);
    const UI::Notification::ActivityListItem::Data* LastActivityRow() const;
    void AddActivities(const google::protobuf::RepeatedPtrField<pb::Activity>& activities);
    void OnChangeFollow(const std::string& activityId, const std::string& mid, bool isOn);

    ClientGetter getClient;
    User::UserActivityModel& activityModel;
    UserFollowModel& userFollowModel;
    TemporaryData& temporaryData;
    std::vector<pb::Activity> activityList;
    bool hasNext = false;
    bool isLoading = false;
    FilterType currentFilterType = pb::ActivityFilterType::ALL;
    std::uint64_t listIndex = 0;
    Engine::DateTime prevReadTime;
    std::optional<QueuedInit> queuedInit;
    bool disposed = false;
    Engine::CancellationTokenSource allCts;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::Rx::Subject<FilterType> firstPageSubject;
    Engine::Rx::Subject<Rows> listInitSubject;
};

}  // namespace Tamsine::Notification
