#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/home/VisitType.h"
#include "app/post/Model.h"

namespace Tamsine::SaveData {
class SelfPostLikeCountAccessor;
class SimpleStringAccessor;
}  // namespace Tamsine::SaveData

namespace Tamsine::Post {

// The home screen's list: the recommendation feed, to which it reports the posts viewed since the
// last page, or the timeline of followed users. It also keeps the like count last shown of each
// of the user's own posts. Main thread.
class HomePostModel final : public Model {
public:
    // The home scene's arguments, as the outfit scene returns them.
    using SceneArgs = std::vector<std::pair<std::string, std::any>>;

    // The two stores may be null: then nothing is remembered.
    HomePostModel(SaveData::SimpleStringAccessor* viewedPostIdsHistory,
                  SaveData::SelfPostLikeCountAccessor* selfPostLikeCountAccessor, UserFollowModel* followModel,
                  UserFanModel* fanModel, IReadOnlyFavoritePostModel* favoritePostModel,
                  const User::IReadOnlyAccount* account, ClientGetter getClient,
                  Engine::Rx::Subject<PostEvent> postEventSubject, SaveData::ICoordDraftAccessor* coordDraftAccessor,
                  SaveData::TrackEventCountAccessor* trackEventCountAccessor, const IMasterHandler* masterHandler,
                  MessageCallback onMessage);

    // The first page (isInit) or the next one of Recommend or Timeline; the list is replaced only
    // once the first page is there. Another kind throws ArgumentOutOfRangeException for
    // "visitType" and sends nothing.
    Engine::Task<void> LoadListAsync(Home::VisitType visitType, bool isInit, bool forceIncludeSelfPost,
                                     Engine::CancellationToken cts = {});
    // Starts the feed over after the outfit scene, with the new or returned post on top; answers
    // (show the posted toast, the rental shop to reopen or empty).
    Engine::Task<std::pair<bool, std::string>> LoadListFromCoordAsync(const SceneArgs& args, Home::VisitType visitType,
                                                                     Engine::CancellationToken cts = {});

    void AddViewedList(const std::string& postId) override;
    // For a listed own post: the count stored before, and stores the current one.
    bool TryGetPreviousLikeCount(const std::string& postId, std::int64_t& prevLikeCount) override;

    // Adds a received page in one view update: a post among the last n listed (n the page's size)
    // stays where it is, one listed further up moves to the end, a new one is appended.
    void AddReceivedPosts(const std::vector<PostInfoPtr>& posts);

    Home::VisitType CurrentVisitType() const { return currentVisitType; }
    // Fired when the server says the app must be updated.
    Engine::Rx::Observable<Engine::Rx::Unit> NeedUpdateObservable() const { return needUpdateSubject; }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken cts) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken cts) override;

private:
    SaveData::SimpleStringAccessor* const viewedPostIdsHistory;
    SaveData::SelfPostLikeCountAccessor* const selfPostLikeCountAccessor;
    Home::VisitType currentVisitType = Home::VisitType::Recommend;
    Engine::Rx::Subject<Engine::Rx::Unit> needUpdateSubject;
};

}  // namespace Tamsine::Post
