#pragma once

#include <cstdint>
#include <string>

#include "app/post/Model.h"

namespace Tamsine::Post {

// The mixes and mash-ups made from one post, with that post on top. It continues from its last
// listed post; each post removed by a delete or a block lowers the total by one.
class MixListPostModel final : public Model {
public:
    using FilterType = pb::GetCollabListRequest::FilterType;

    MixListPostModel(UserFollowModel* followModel, UserFanModel* fanModel, IReadOnlyFavoritePostModel* favoritePostModel,
                     const User::IReadOnlyAccount* account, ClientGetter getClient,
                     Engine::Rx::Subject<PostEvent> postEventSubject, SaveData::ICoordDraftAccessor* coordDraftAccessor,
                     SaveData::TrackEventCountAccessor* trackEventCountAccessor, const IMasterHandler* masterHandler,
                     MessageCallback onMessage);

    Engine::Task<void> LoadAsync(const std::string& postId, FilterType filterType, bool isInit,
                                 Engine::CancellationToken ct = {});

    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> TotalCollabCount() const { return totalCollabCount; }
    const std::string& CurrentPostId() const { return currentPostId; }
    FilterType CurrentFilterType() const { return filterType; }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;

private:
    std::string currentPostId;
    FilterType filterType = pb::GetCollabListRequest::ALL;
    Engine::Rx::ReactiveProperty<std::int32_t> totalCollabCount{0};
};

}  // namespace Tamsine::Post
