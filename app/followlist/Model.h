#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/followlist/FollowListDataModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/social.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
namespace User {
class IReadOnlyAccount;
}
}  // namespace Tamsine

namespace Tamsine::FollowList {

// Loads the follower and following lists of one user: both first pages in one call, then each
// list page by page on its own cursor. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using OrderType = pb::GetFollowListRequest::OrderType;

    // Everything is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
          UserFanModel& fanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Both first pages in CurrentOrder; true when they came. A failure keeps what the lists held;
    // an answer that a later Load overtook is dropped (false).
    Engine::Task<bool> Load(std::string mid);
    // The next page of the current tab's list, with a loading row in that list meanwhile; nothing
    // while one runs, when that list has no more, or for another user than the loaded one. A
    // failed page ends that list's paging until the next Load; one abandoned through `ct` or
    // overtaken by a Load changes nothing.
    Engine::Task<void> MoreLoad(std::string mid, Engine::CancellationToken ct);
    // Switches the following toggle of the mid, as a row's follow button does.
    void UnFollow(const std::string& mid);
    // Drop that user from the loaded rows (after a block).
    void RemoveFollowingUser(const std::string& mid);
    void RemoveFollowerUser(const std::string& mid);

    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }
    bool IsMoreLoading() const { return isMoreLoading; }
    TabStatus CurrentTab() const { return followListDataModel.CurrentTab; }
    void SetCurrentTab(TabStatus tab) { followListDataModel.CurrentTab = tab; }
    OrderType CurrentOrder() const { return currentOrder; }
    void SetCurrentOrder(OrderType order) { currentOrder = order; }
    RowCollection& FollowerDisplayData() { return followListDataModel.FollowerData(); }
    RowCollection& FollowingDisplayData() { return followListDataModel.FollowingData(); }
    Engine::Rx::Observable<std::string> ProfileObservable() const { return followListDataModel.ProfileObservable(); }
    Engine::Rx::Observable<UnFollowRequest> UnFollowObservable() const {
        return followListDataModel.UnFollowObservable();
    }
    // Whose lists were last asked for.
    const std::string& Mid() const { return mid; }
    FollowListDataModel& DataModel() { return followListDataModel; }

    // Ends a running page and empties both lists; an answer still on its way is dropped.
    void Dispose();

private:
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;
    // IsLoading is true until the result is disposed; scopes may overlap.
    Engine::Disposable LoadingScope();

    GetClient getClient;
    FollowListDataModel followListDataModel;
    std::string mid;
    OrderType currentOrder = pb::GetFollowListRequest::DESC;
    bool isMoreLoading = false;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    int loadingScopes = 0;
    // Counts replacements of the rows, so a page that outlived its rows is dropped.
    std::uint64_t rowsGeneration = 0;
    // Counts page loads, so one that a Dispose let go leaves a newer one's state alone.
    std::uint64_t moreLoadRun = 0;
    // Counts first-page loads: only the latest may replace the rows.
    std::uint64_t loadRun = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::FollowList
