/*
 * Builds like toggles, sends like and unlike requests and turns failures into message texts. The
 * client getter and the message callback sit in one shared State, which the toggles hold only
 * weakly. A toggle's request links its cancellation, goes out through SendLike or SendUnlike and
 * is wrapped in HoldWhileRunning. RequestLike and RequestUnlike use the same senders, but with the
 * caller's token alone and without reporting failures themselves.
 */
#include "app/itemshop/LikeToggleFactory.h"

#include <utility>

#include "app/utility/ToggleModel.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::ItemShop {
namespace {

using Brivel::Net::RpcResult;
using LikeToggle = ToggleModel<pb::LikeToPostResponse, pb::UnlikeToPostResponse>;

// Keeps a linked cancellation source alive until its request has ended.
template <class T>
Engine::Task<RpcResult<T>> HoldWhileRunning([[maybe_unused]] LikeToggleFactory::LinkedCancellation link, Engine::Task<RpcResult<T>> request) {
    // link is never read: being a by-value parameter, it sits in the coroutine frame and lasts
    // until the inner request is done.
    co_return co_await request;
}

// Like and unlike share these arguments, so both stay equally quiet; the token is what cancels the
// request.
std::shared_ptr<const Brivel::Net::RequestArgs> QuietArgs(Engine::CancellationToken token) {
    return std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                            Brivel::Net::ErrorNotifyRule::Ignore, std::move(token));
}

}  // namespace

// State is const, so toggles already made never see a different getter or callback.
LikeToggleFactory::LikeToggleFactory(ClientGetter getClient, MessageCallback onMessage)
    : state(std::make_shared<const State>(State{std::move(getClient), std::move(onMessage)})) {}

std::shared_ptr<IToggleModel> LikeToggleFactory::CreateLikeModel(const std::string& postId,
                                                                 pb::PostOrigin::Enum postOrigin, bool isLike,
                                                                 std::function<void()> onExecuteLike,
                                                                 CancelSource allCancelSource) const {
    // A strong pointer here would keep the getter and the callback, with all they capture, alive
    // as long as any toggle.
    std::weak_ptr<const State> weak = state;
    const auto clientOf = [weak]() -> std::shared_ptr<Brivel::Net::IGrpcClient> {
        // The locked pointer is held through the call, so the getter cannot be destroyed while it
        // runs. A null result reaches the senders as a missing client.
        const auto alive = weak.lock();
        return alive && alive->getClient ? alive->getClient() : nullptr;
    };
    const auto report = [weak](const std::string& text) {
        const auto alive = weak.lock();
        if (alive && alive->onMessage) alive->onMessage(text);
    };
    // The lambdas capture copies, postId included, because the toggle outlives this call and its
    // reference parameters.
    return std::make_shared<LikeToggle>(
        isLike,
        [clientOf, postId, postOrigin, onExecuteLike, allCancelSource](Engine::CancellationToken token) {
            // Linked anew for each request, since the toggle passes a token with every one.
            auto link = OpenTryLinkCancellationTokenSource(std::move(token), allCancelSource);
            // link.token must be read before link is moved on the next line; in the other order
            // the request would get a moved-from token.
            auto request = SendLike(clientOf(), postId, postOrigin, onExecuteLike, link.token);
            return HoldWhileRunning(std::move(link), std::move(request));
        },
        [clientOf, postId, allCancelSource](Engine::CancellationToken token) {
            auto link = OpenTryLinkCancellationTokenSource(std::move(token), allCancelSource);
            auto request = SendUnlike(clientOf(), postId, link.token);
            return HoldWhileRunning(std::move(link), std::move(request));
        },
        [](const std::shared_ptr<pb::LikeToPostResponse>& response) {
            // A null response counts as a failure, as does any result other than SUCCESS.
            return response && response->result() == pb::LikeToPostResponse::SUCCESS;
        },
        [](const std::shared_ptr<pb::UnlikeToPostResponse>& response) {
            return response && response->result() == pb::UnlikeToPostResponse::SUCCESS;
        },
        [report](const std::shared_ptr<pb::LikeToPostResponse>& response) { report(LikeFailedText(response)); },
        [report](const std::shared_ptr<pb::UnlikeToPostResponse>& response) { report(UnlikeFailedText(response)); },
        [] {}, [] {}, true);
}

// Not a coroutine: the client is fetched before this returns and the rest is handed over by value,
// so the task no longer needs the factory. The caller reports a failure itself, for example
// through OnLikeFailed.
Engine::Task<RpcResult<pb::LikeToPostResponse>> LikeToggleFactory::RequestLike(std::string postId,
                                                                               pb::PostOrigin::Enum postOrigin,
                                                                               std::function<void()> onExecuteLike,
                                                                               Engine::CancellationToken token) const {
    return SendLike(state->getClient ? state->getClient() : nullptr, std::move(postId), postOrigin,
                    std::move(onExecuteLike), std::move(token));
}

// Like RequestLike, it fetches the client at once and leaves reporting to the caller.
Engine::Task<RpcResult<pb::UnlikeToPostResponse>> LikeToggleFactory::RequestUnlike(std::string postId,
                                                                                   Engine::CancellationToken token) const {
    return SendUnlike(state->getClient ? state->getClient() : nullptr, std::move(postId), std::move(token));
}

// Static with by-value parameters: the coroutine frame owns all it needs, and its client pointer
// keeps the client alive until the reply.
Engine::Task<RpcResult<pb::LikeToPostResponse>> LikeToggleFactory::SendLike(
    std::shared_ptr<Brivel::Net::IGrpcClient> client, std::string postId, pb::PostOrigin::Enum postOrigin,
    std::function<void()> onExecuteLike, Engine::CancellationToken token) {
    // A missing client becomes an error result, not an exception, so callers handle it like any
    // failed request. The check comes first so that onExecuteLike does not run for a like that is
    // never sent.
    if (!client) co_return RpcResult<pb::LikeToPostResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    // Runs before the outcome is known, so it has also run for likes that the server then refuses.
    if (onExecuteLike) onExecuteLike();
    pb::LikeToPostRequest request;
    request.set_post_id(postId);
    request.set_origin(postOrigin);
    Engine::Task<RpcResult<pb::LikeToPostResponse>> sending =
        client->PostService().LikeToPostAsync(std::move(request), QuietArgs(std::move(token)));
    co_return co_await sending;
}

// Follows SendLike, but taking a like back has neither an origin nor a callback to run.
Engine::Task<RpcResult<pb::UnlikeToPostResponse>> LikeToggleFactory::SendUnlike(
    std::shared_ptr<Brivel::Net::IGrpcClient> client, std::string postId, Engine::CancellationToken token) {
    if (!client) co_return RpcResult<pb::UnlikeToPostResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    pb::UnlikeToPostRequest request;
    request.set_post_id(postId);
    Engine::Task<RpcResult<pb::UnlikeToPostResponse>> sending =
        client->PostService().UnlikeToPostAsync(std::move(request), QuietArgs(std::move(token)));
    co_return co_await sending;
}

// Uses the factory's own state directly, unlike the toggles, which report through the weak pointer
// and fall silent once it is gone.
void LikeToggleFactory::OnLikeFailed(const std::shared_ptr<pb::LikeToPostResponse>& response) const {
    if (state->onMessage) state->onMessage(LikeFailedText(response));
}

void LikeToggleFactory::OnUnlikeFailed(const std::shared_ptr<pb::UnlikeToPostResponse>& response) const {
    if (state->onMessage) state->onMessage(UnlikeFailedText(response));
}

// The texts tell the user that the outfit was not found, that the limit of likes is reached, or
// just that the like failed. A null response and every other result get the last one.
std::string LikeToggleFactory::LikeFailedText(const std::shared_ptr<pb::LikeToPostResponse>& response) {
    if (response && response->result() == pb::LikeToPostResponse::NOT_FOUND) return "コーデが見つかりませんでした";
    if (response && response->result() == pb::LikeToPostResponse::OVER_DAILY_LIMIT) return "いいね回数の上限に達しました";
    return "いいねに失敗しました";
}

// Only NOT_FOUND has its own text here; a null response falls through to the general one.
std::string LikeToggleFactory::UnlikeFailedText(const std::shared_ptr<pb::UnlikeToPostResponse>& response) {
    if (response && response->result() == pb::UnlikeToPostResponse::NOT_FOUND) return "コーデが見つかりませんでした";
    return "いいね解除に失敗しました";
}

LikeToggleFactory::LinkedCancellation LikeToggleFactory::OpenTryLinkCancellationTokenSource(
    Engine::CancellationToken token, const CancelSource& allCancelSource) {
    // Nothing to link, so the token passes through and the null source means there is nothing to
    // keep.
    if (!allCancelSource) return {std::move(token), nullptr};
    auto linked = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({token, allCancelSource->Token()}));
    // The token alone is not enough for the caller: the source travels with it so that
    // HoldWhileRunning can keep the link in place.
    return {linked->Token(), linked};
}

}  // namespace Tamsine::ItemShop
