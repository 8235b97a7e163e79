#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/utility/IToggleModel.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/RpcResult.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::ItemShop {

// Makes the like toggles of model posts: an optimistic on/off whose on-request likes the post and
// whose off-request takes the like back, without loading indicator, retries or the global error
// dialog. A refused or failed request flips the toggle back and sends a short text to the message
// callback. The toggles keep nothing of the factory alive: once the factory (and every copy of it)
// is gone, their requests fail as not reachable and their failures stay silent. Main thread only.
class LikeToggleFactory {
public:
    // Asked anew before every request; null while there is no server connection.
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using MessageCallback = std::function<void(const std::string&)>;
    using CancelSource = std::shared_ptr<Engine::CancellationTokenSource>;

    // Either may be empty: without a callback failures stay silent.
    LikeToggleFactory(ClientGetter getClient, MessageCallback onMessage);

    // onExecuteLike runs just before each like request is sent; allCancelSource, when given, also
    // cancels every request of the toggle.
    std::shared_ptr<IToggleModel> CreateLikeModel(const std::string& postId, pb::PostOrigin::Enum postOrigin,
                                                  bool isLike, std::function<void()> onExecuteLike = nullptr,
                                                  CancelSource allCancelSource = nullptr) const;

    // One like request. Without a client it answers a not-reachable error at once, sends nothing
    // and does not run onExecuteLike.
    Engine::Task<Brivel::Net::RpcResult<pb::LikeToPostResponse>> RequestLike(std::string postId,
                                                                            pb::PostOrigin::Enum postOrigin,
                                                                            std::function<void()> onExecuteLike,
                                                                            Engine::CancellationToken token) const;
    Engine::Task<Brivel::Net::RpcResult<pb::UnlikeToPostResponse>> RequestUnlike(
        std::string postId, Engine::CancellationToken token) const;

    // Report the text of a failure; the response is null when none came.
    void OnLikeFailed(const std::shared_ptr<pb::LikeToPostResponse>& response) const;
    void OnUnlikeFailed(const std::shared_ptr<pb::UnlikeToPostResponse>& response) const;
    static std::string LikeFailedText(const std::shared_ptr<pb::LikeToPostResponse>& response);
    static std::string UnlikeFailedText(const std::shared_ptr<pb::UnlikeToPostResponse>& response);

    // A request's cancellation: its own token without allCancelSource, else the token of a new
    // source linked to both, which must be kept while the request runs (dropping it unlinks it).
    struct LinkedCancellation {
        Engine::CancellationToken token;
        std::shared_ptr<Engine::CancellationTokenSource> source;
    };
    static LinkedCancellation OpenTryLinkCancellationTokenSource(Engine::CancellationToken token,
                                                                 const CancelSource& allCancelSource);

private:
    struct State {
        ClientGetter getClient;
        MessageCallback onMessage;
    };
    static Engine::Task<Brivel::Net::RpcResult<pb::LikeToPostResponse>> SendLike(
        std::shared_ptr<Brivel::Net::IGrpcClient> client, std::string postId, pb::PostOrigin::Enum postOrigin,
        std::function<void()> onExecuteLike, Engine::CancellationToken token);
    static Engine::Task<Brivel::Net::RpcResult<pb::UnlikeToPostResponse>> SendUnlike(
        std::shared_ptr<Brivel::Net::IGrpcClient> client, std::string postId, Engine::CancellationToken token);

    std::shared_ptr<const State> state;
};

}  // namespace Tamsine::ItemShop
