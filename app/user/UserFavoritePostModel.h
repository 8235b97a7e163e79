#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/user/IClearable.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/OrderedMap.h"
#include "framework/net/RpcResult.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {

class IReadOnlyFavoritePostModel {
public:
    virtual ~IReadOnlyFavoritePostModel() = default;
    // A favourite was refused because the favourites are full.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> FavoriteReachLimitObservable() const = 0;
    // (post id, true) after a favourite succeeded, (post id, false) after an unfavourite.
    virtual Engine::Rx::Observable<std::pair<std::string, bool>> FavoriteObservable() const = 0;
    // The post's shared toggle, set to initialValue without a request when it exists.
    virtual std::shared_ptr<IToggleModel> GetFavoriteToggle(const std::string& postId, bool initialValue) = 0;
};

// Whether each post is in the signed-in user's favourites: one shared toggle per post id that
// changes once the server agreed. Main thread.
class UserFavoritePostModel final : public IReadOnlyFavoritePostModel, public User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using MessageCallback = std::function<void(const std::string&)>;

    UserFavoritePostModel(ClientGetter getClient, MessageCallback showMessage);

    Engine::Rx::Observable<Engine::Rx::Unit> FavoriteReachLimitObservable() const override;
    Engine::Rx::Observable<std::pair<std::string, bool>> FavoriteObservable() const override;
    std::shared_ptr<IToggleModel> GetFavoriteToggle(const std::string& postId, bool initialValue) override;
    // Empties the registry; the streams stay.
    void Clear() override;

    // Without a client a not-reachable error and no request. CAPACITY_FULL is told on
    // FavoriteReachLimitObservable as soon as it arrives.
    Engine::Task<Brivel::Net::RpcResult<pb::FavoritePostResponse>> FavoritePost(const std::string& postId,
                                                                                Engine::CancellationToken token);
    Engine::Task<Brivel::Net::RpcResult<pb::UnfavoritePostResponse>> UnFavoritePost(const std::string& postId,
                                                                                    Engine::CancellationToken token);

    // Tell the streams' subscribers directly, as a toggle's answer would; for the shell's tools.
    void NotifyFavorite(const std::string& postId, bool favorite) { state_->favorite.OnNext({postId, favorite}); }
    void NotifyReachLimit() { state_->reachLimit.OnNext(Engine::Rx::Unit{}); }

    // The texts shown after a refusal; empty for none.
    static std::string FavoriteFailedText(const std::shared_ptr<pb::FavoritePostResponse>& response);
    static std::string UnfavoriteFailedText(const std::shared_ptr<pb::UnfavoritePostResponse>& response);

private:
    // Shared with the toggles, whose requests may end after Clear or the model.
    struct State {
        ClientGetter getClient;
        MessageCallback showMessage;
        Brivel::OrderedMap<std::shared_ptr<IToggleModel>> favorites;
        Engine::Rx::Subject<Engine::Rx::Unit> reachLimit;
        Engine::Rx::Subject<std::pair<std::string, bool>> favorite;
    };
    static Engine::Task<Brivel::Net::RpcResult<pb::FavoritePostResponse>> SendFavoriteAsync(
        std::shared_ptr<State> state, std::string postId, Engine::CancellationToken token);
    static Engine::Task<Brivel::Net::RpcResult<pb::UnfavoritePostResponse>> SendUnfavoriteAsync(
        std::shared_ptr<State> state, std::string postId, Engine::CancellationToken token);

    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
