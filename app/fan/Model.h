#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "app/fan/FanDataModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/fanclub.pb.h"

namespace Brivel::Net {
class IGrpcClient;
class RequestArgs;
}  // namespace Brivel::Net

namespace Tamsine {
class UserFanModel;
}

namespace Tamsine::Fan {

// The signed-in user's fan club lists: the own club's members and join requests, and the clubs
// joined, each paged by time. No call shows a failure; the results say what happened. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using SortOrder = pb::GetMyFanclubInfoRequest::SortOrder;

    // The fan model is borrowed and must outlive the model.
    Model(GetClient getClient, UserFanModel& userFanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    RowCollection& MemberList() { return fanDataModel.MemberList(); }
    RowCollection& RequestList() { return fanDataModel.RequestList(); }
    RowCollection& FanList() { return fanDataModel.FanList(); }
    Engine::Rx::Observable<std::string> ProfileObservable() const { return fanDataModel.ProfileObservable(); }
    Engine::Rx::Observable<std::pair<std::string, bool>> OptionObservable() const {
        return fanDataModel.OptionObservable();
    }
    Engine::Rx::Observable<std::pair<std::string, bool>> AcceptOrRejectObservable() const {
        return fanDataModel.AcceptOrRejectObservable();
    }
    TabStatus CurrentTab() const { return fanDataModel.CurrentTab; }
    void SetCurrentTab(TabStatus tab) { fanDataModel.CurrentTab = tab; }
    // The own club's order; DESC (newest first) at the start.
    SortOrder CurrentOrder = pb::GetMyFanclubInfoRequest::DESC;
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }
    FanDataModel& DataModel() { return fanDataModel; }

    // IsLoading is true until the result is disposed; scopes may overlap.
    Engine::Disposable GetLoadingScope();
    // The first pages of both own-club lists in CurrentOrder, replacing all three lists; true when
    // they came. A failure keeps the rows.
    Engine::Task<bool> Load();
    // The first page of the joined clubs, replacing all three lists; true when it came.
    Engine::Task<bool> LoadFanList();
    // The next page of the current tab's list, with a loading row meanwhile. At most one further
    // page (of any list) loads at a time; a failed page ends that list's paging until a full load;
    // a page that a full load overtook is dropped.
    Engine::Task<void> MoreLoadFanClub();
    Engine::Task<void> MoreLoadFanList();
    // Accepts or rejects a loaded request: the row leaves the requests and, on accept, joins the
    // end of the members with the server's time. False without a loaded row (no call) or on failure.
    Engine::Task<bool> OnAcceptOrReject(std::pair<std::string, bool> request);
    Engine::Task<bool> AcceptRequest(std::string mid);
    Engine::Task<bool> RejectRequest(std::string mid);
    // Removes a member from the own club and its row.
    Engine::Task<bool> KickRequest(std::string mid);
    // Leaves the club owned by mid and drops its row.
    Engine::Task<bool> Leave(std::string mid);
    // NONE after a failed call.
    Engine::Task<pb::RequestJoinFanclubResponse::Result> RequestJoin(std::string mid, bool withFollow);
    // A loading row counts.
    bool HasRequestData() const;
    // Drops that user's row from each of the three lists (after a block).
    void RemoveUser(const std::string& mid);
    bool IsMoreLoading() const { return isMoreLoading; }

    // Cancels every pending call (they end as failures and change nothing) and empties the lists.
    void Dispose();

private:
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;
    std::shared_ptr<const Brivel::Net::RequestArgs> Args() const;
    // Empties the three lists for new rows.
    void ReplaceRows();

    GetClient getClient;
    UserFanModel& userFanModel;
    FanDataModel fanDataModel;
    Engine::CancellationTokenSource cancellation;
    bool isMoreLoading = false;
    bool replacingRows = false;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    int loadingScopes = 0;
    // Counts replacements of the rows, so a page that outlived its rows is dropped.
    std::uint64_t rowsGeneration = 0;
    // Full loads in the order asked for, and the latest whose rows are shown: an older load that
    // answers after a newer one landed is dropped. A Dispose counts as the newest.
    std::uint64_t loadRun = 0;
    std::uint64_t appliedLoadRun = 0;
    // Counts further pages, so a page that outlived a Dispose leaves a newer page's flag alone.
    std::uint64_t moreLoadRun = 0;
    // Mids whose request is being accepted or rejected.
    std::set<std::string> answering;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Fan
