/*
 * Hands out one favourite toggle per post id and wires it to the server, the message callback and
 * two event streams. A toggle's request goes through the static senders, its answer is judged by
 * the callbacks built in GetFavoriteToggle, and the outcome ends as a text or as an event on the
 * favourite stream. All of this works on one shared State: the model owns it, toggles refer to it
 * weakly, and a running request holds it until it ends.
 */
#include "app/user/UserFavoritePostModel.h"

#include "app/utility/ToggleModel.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine {
namespace {

using FavoriteToggle = ToggleModel<pb::FavoritePostResponse, pb::UnfavoritePostResponse>;

std::shared_ptr<const Brivel::Net::RequestArgs> QuietArgsOfFavorite(Engine::CancellationToken token) {
    return std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                            Brivel::Net::ErrorNotifyRule::Ignore, token);
}

// A template because the two request callbacks return different response types, and both returns
// within one callback must have the same type.
template <class T>
Engine::Task<Brivel::Net::RpcResult<T>> NotReachableOfFavorite() {
    co_return Brivel::Net::RpcResult<T>(Brivel::Net::GrpcClientException::CreateNotReachable());
}

}  // namespace

UserFavoritePostModel::UserFavoritePostModel(ClientGetter getClient, MessageCallback showMessage)
    : state_(std::make_shared<State>()) {
    state_->getClient = std::move(getClient);
    state_->showMessage = std::move(showMessage);
}

Engine::Rx::Observable<Engine::Rx::Unit> UserFavoritePostModel::FavoriteReachLimitObservable() const {
    return state_->reachLimit;
}

Engine::Rx::Observable<std::pair<std::string, bool>> UserFavoritePostModel::FavoriteObservable() const {
    return state_->favorite;
}

// Toggles that screens still hold keep working, since State itself is not replaced. The next
// GetFavoriteToggle for such a post builds a second, independent toggle; both report on the same
// streams.
void UserFavoritePostModel::Clear() { state_->favorites.Clear(); }

std::shared_ptr<IToggleModel> UserFavoritePostModel::GetFavoriteToggle(const std::string& postId, bool initialValue) {
    // The caller's initialValue wins over the stored one, so pass the newest known state: a stale
    // false would switch a shared toggle off for all its holders.
    if (auto* found = state_->favorites.Find(postId)) {
        (*found)->SetIsOnWithoutNotify(initialValue);
        return *found;
    }
    // Weak, because State owns the toggles through favorites and the toggles own these callbacks.
    // A strong pointer would close a cycle and keep State alive after the model for as long as the
    // toggle stays in the map.
    std::weak_ptr<State> weakState = state_;
    auto show = [weakState](const std::string& text) {
        auto state = weakState.lock();
        if (state && !text.empty() && state->showMessage) state->showMessage(text);
    };
    // The callbacks come in pairs, favourite before unfavourite: request, success test, refusal,
    // success. The last pair has the same signature, so swapping the two would still compile but
    // publish the wrong flag.
    auto toggle = std::make_shared<FavoriteToggle>(
        initialValue,
        [weakState, postId](Engine::CancellationToken token) {
            auto state = weakState.lock();
            if (!state) return NotReachableOfFavorite<pb::FavoritePostResponse>();
            // The sender takes over the strong pointer, so the streams outlive the model until
            // this request has ended.
            return SendFavoriteAsync(std::move(state), postId, token);
        },
        [weakState, postId](Engine::CancellationToken token) {
            auto state = weakState.lock();
            if (!state) return NotReachableOfFavorite<pb::UnfavoritePostResponse>();
            return SendUnfavoriteAsync(std::move(state), postId, token);
        },
        [](const std::shared_ptr<pb::FavoritePostResponse>& response) {
            // Reads the response unchecked, so it must not be null here, while the failure texts
            // accept null.
            return response->result() == pb::FavoritePostResponse::SUCCESS;
        },
        [](const std::shared_ptr<pb::UnfavoritePostResponse>& response) {
            return response->result() == pb::UnfavoritePostResponse::SUCCESS;
        },
        [show](const std::shared_ptr<pb::FavoritePostResponse>& response) { show(FavoriteFailedText(response)); },
        [show](const std::shared_ptr<pb::UnfavoritePostResponse>& response) { show(UnfavoriteFailedText(response)); },
        [weakState, postId] {
            // Once the model and its running requests are gone there is no stream left, and the
            // event is dropped.
            if (auto state = weakState.lock()) state->favorite.OnNext({postId, true});
        },
        [weakState, postId] {
            if (auto state = weakState.lock()) state->favorite.OnNext({postId, false});
        },
        false);
    state_->favorites.Set(postId, toggle);
    return toggle;
}

// Goes past the toggle: a success changes no toggle, shows no message and sends nothing on the
// favourite stream. CAPACITY_FULL is still announced, because the sender does that.
Engine::Task<Brivel::Net::RpcResult<pb::FavoritePostResponse>> UserFavoritePostModel::FavoritePost(
    const std::string& postId, Engine::CancellationToken token) {
    return SendFavoriteAsync(state_, postId, token);
}

Engine::Task<Brivel::Net::RpcResult<pb::UnfavoritePostResponse>> UserFavoritePostModel::UnFavoritePost(
    const std::string& postId, Engine::CancellationToken token) {
    return SendUnfavoriteAsync(state_, postId, token);
}

// Static with parameters by value, so the coroutine frame owns the state and the id and needs
// neither the model nor the caller's string while it waits.
Engine::Task<Brivel::Net::RpcResult<pb::FavoritePostResponse>> UserFavoritePostModel::SendFavoriteAsync(
    std::shared_ptr<State> state, std::string postId, Engine::CancellationToken token) {
    // An empty getter and a getter that returns null are treated alike. The client is asked for
    // anew on each request and held by core until the answer is in.
    auto core = state->getClient ? state->getClient() : nullptr;
    if (!core)
        co_return Brivel::Net::RpcResult<pb::FavoritePostResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    pb::FavoritePostRequest request;
    request.set_post_id(postId);
    Engine::Task<Brivel::Net::RpcResult<pb::FavoritePostResponse>> sending =
        core->PostService().FavoritePostAsync(std::move(request), QuietArgsOfFavorite(token));
    auto result = co_await sending;
    // Before the toggle's failure handling, which runs once this task has ended.
    if (!result.HasError() && result.Result && result.Result->result() == pb::FavoritePostResponse::CAPACITY_FULL)
        state->reachLimit.OnNext(Engine::Rx::Unit{});
    // The result goes back unchanged, so with CAPACITY_FULL a toggle's user gets both the limit
    // event and the text from FavoriteFailedText.
    co_return result;
}

Engine::Task<Brivel::Net::RpcResult<pb::UnfavoritePostResponse>> UserFavoritePostModel::SendUnfavoriteAsync(
    std::shared_ptr<State> state, std::string postId, Engine::CancellationToken token) {
    auto core = state->getClient ? state->getClient() : nullptr;
    if (!core)
        co_return Brivel::Net::RpcResult<pb::UnfavoritePostResponse>(
            Brivel::Net::GrpcClientException::CreateNotReachable());
    pb::UnfavoritePostRequest request;
    request.set_post_id(postId);
    Engine::Task<Brivel::Net::RpcResult<pb::UnfavoritePostResponse>> sending =
        core->PostService().UnfavoritePostAsync(std::move(request), QuietArgsOfFavorite(token));
    co_return co_await sending;
}

std::string UserFavoritePostModel::FavoriteFailedText(const std::shared_ptr<pb::FavoritePostResponse>& response) {
    if (!response) return {};
    switch (response->result()) {
        case pb::FavoritePostResponse::NOT_FOUND:
            return "コーデが見つかりませんでした";
        case pb::FavoritePostResponse::CAPACITY_FULL:
            return "お気に入り登録上限に達しています";
        case pb::FavoritePostResponse::FAILED:
            return "お気に入り登録に失敗しました";
        // Covers SUCCESS and any value without a case of its own; the empty text makes the show
        // callback stay silent.
        default:
            return {};
    }
}

// Has no capacity case, as removing a favourite cannot overfill the list.
std::string UserFavoritePostModel::UnfavoriteFailedText(const std::shared_ptr<pb::UnfavoritePostResponse>& response) {
    if (!response) return {};
    switch (response->result()) {
        case pb::UnfavoritePostResponse::NOT_FOUND:
            return "コーデが見つかりませんでした";
        case pb::UnfavoritePostResponse::FAILED:
            return "お気に入り解除に失敗しました";
        default:
            return {};
    }
}

}  // namespace Tamsine
