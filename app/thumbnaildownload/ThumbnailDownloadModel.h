#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/thumbnaildownload/ThumbnailDownloadViewModel.h"
#include "app/user/IClearable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
namespace User {
class IReadOnlyAccount;
}
namespace Master {
class IBannedGiphyMaster;
}
}  // namespace Tamsine

namespace Tamsine::ThumbnailDownload {

// The user's own posts for the bulk save, page by page under a post filter, one view model per
// post kept for the model's life, and the selection over all of them. Main thread.
class ThumbnailDownloadModel final : public User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using ViewModelPtr = std::shared_ptr<ThumbnailDownloadViewModel>;
    using RowList = std::vector<ViewModelPtr>;
    using FilterTypeValue = pb::GetPostListRequest::FilterType;

    // Posts per page.
    static constexpr std::int32_t PageLimit = 30;
    // The most pictures taken for one post; a post past it drops its page.
    static constexpr std::int32_t MaxPicturesOfPost = 100;

    // account and bannedGiphyMaster may be null (no account sends an empty mid, no banned list
    // keeps every sticker); what they point to must outlive the model.
    ThumbnailDownloadModel(ClientGetter getClient, const User::IReadOnlyAccount* account,
                           const Master::IBannedGiphyMaster* bannedGiphyMaster);
    ~ThumbnailDownloadModel() override;
    ThumbnailDownloadModel(const ThumbnailDownloadModel&) = delete;
    ThumbnailDownloadModel& operator=(const ThumbnailDownloadModel&) = delete;

    // The first page (isInit) or the next one. Never throws for a failed or cancelled call: the
    // rows and the paging position stay as they were.
    Engine::Task<void> LoadAsync(bool isInit, Engine::CancellationToken ct = {});

    // Subscribers hear only a change.
    void SetFilterType(FilterTypeValue type);
    // Flips the order and reverses the rows in place without telling the rows' subscribers;
    // returns the new descending flag.
    bool Sort();
    // Pictures of every selected post the model has seen, shown or not.
    std::int32_t GetSelectedCount() const;
    // In the order the posts were first seen.
    std::vector<ViewModelPtr> GetAllSelectedViewModels() const;
    // (name, public id) of the signed-in user.
    std::pair<std::string, std::string> GetSelfUser() const;
    // The cached view model of the post, else a new one, cached.
    ViewModelPtr GetModel(const pb::PostInfo& post);
    static ViewModelPtr ConvertToVm(const pb::PostInfo& post, const Master::IBannedGiphyMaster* bannedGiphyMaster);

    // IsLoading is true until the handle is disposed.
    Engine::Disposable LoadingScope();

    // Cancels running loads, empties the rows and the paging position and turns the order back
    // to descending, the order a first page comes in; the cache, its selections and the filter
    // stay.
    void Clear() override;
    void Dispose();

    Engine::Rx::ReadOnlyReactiveProperty<FilterTypeValue> FilterType() const { return filterType; }
    // The list object is the one Sort reverses.
    Engine::Rx::ReadOnlyReactiveProperty<std::shared_ptr<RowList>> ViewModels() const { return viewModels; }
    bool CanMoreLoad() const { return canMoreLoad; }
    bool IsLoading() const { return *isLoading; }
    bool IsDescending() const { return isDescending; }

private:
    // The wire post with all its pictures, or false when a picture list failed, was cancelled,
    // stood still or passed MaxPicturesOfPost.
    Engine::Task<bool> FetchAllPicturesAsync(std::shared_ptr<Brivel::Net::GrpcClient> client, pb::PostInfo& post,
                                             Engine::CancellationToken token, bool isInit);

    ClientGetter getClient;
    const User::IReadOnlyAccount* account = nullptr;
    const Master::IBannedGiphyMaster* bannedGiphyMaster = nullptr;
    bool isDescending = true;
    std::shared_ptr<Engine::CancellationTokenSource> allCts = std::make_shared<Engine::CancellationTokenSource>();
    // Insertion order is kept by cacheOrder; never emptied.
    std::map<std::string, ViewModelPtr> modelCache;
    std::vector<ViewModelPtr> cacheOrder;
    std::string lastId;
    bool canMoreLoad = true;
    // Shared with the loading scope, which may end after the model.
    std::shared_ptr<bool> isLoading = std::make_shared<bool>(false);
    Engine::Rx::ReactiveProperty<FilterTypeValue> filterType{pb::GetPostListRequest::ALL};
    Engine::Rx::ReactiveProperty<std::shared_ptr<RowList>> viewModels{std::make_shared<RowList>()};
};

}  // namespace Tamsine::ThumbnailDownload
