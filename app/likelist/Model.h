#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/likelist/LikeListDataModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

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

namespace Tamsine::LikeList {

// Loads the users who liked one post, page by page. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Everything is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
          UserFanModel& fanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The first page; true when it came. A failure keeps the rows of the same post and empties
    // those of another; a page that a later Load overtook is dropped (false).
    Engine::Task<bool> Load(std::string postId);
    // The next page after LastId, with a loading row meanwhile; nothing while one runs or when
    // the server has no more. A failed page keeps the cursor so the same page is asked again.
    Engine::Task<void> MoreLoad(std::string postId, Engine::CancellationToken ct);

    RowCollection& LikeDisplayData() { return likeListDataModel.ListData(); }
    Engine::Rx::Observable<std::string> ProfileObservable() const { return likeListDataModel.ProfileObservable(); }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }
    // IsLoading is true until the result is disposed.
    Engine::Disposable GetLoadingScope();
    LikeListDataModel& DataModel() { return likeListDataModel; }
    bool IsMoreLoading() const { return isMoreLoading; }

    void Dispose();

private:
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;

    GetClient getClient;
    LikeListDataModel likeListDataModel;
    bool isMoreLoading = false;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    int loadingScopes = 0;
    // Counts replacements of the rows, so a next page that outlived its rows is dropped.
    std::uint64_t rowsGeneration = 0;
    // Counts next-page loads, so one that a Dispose let go leaves the newer one's state alone.
    std::uint64_t moreLoadRun = 0;
    // Counts first-page loads: only the latest may replace the rows.
    std::uint64_t loadRun = 0;
    // Cleared on destruction: a page that arrives after it is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::LikeList
