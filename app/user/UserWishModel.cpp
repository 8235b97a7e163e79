/*
 * Keeps one toggle per item for its wish state and a flag that tells whether any held item is
 * wished. AddWishInfo builds a toggle from callbacks that send the call, judge the answer and show
 * messages, then subscribes to its value so that a change recomputes the flag. The callbacks hold
 * the shared state weakly, so a toggle may outlive the model.
 */
#include "app/user/UserWishModel.h"

#include "app/utility/ToggleModel.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/UserItemServiceRpcClient.h"

namespace Tamsine {
namespace {

using WishToggle = ToggleModel<pb::WishResponse, pb::WishResponse>;

// A coroutine of its own, so the plain lambda in AddWishInfo can return a finished failure of the
// same task type as SendWishAsync.
Engine::Task<Brivel::Net::RpcResult<pb::WishResponse>> NotReachableOfWish() {
    co_return Brivel::Net::RpcResult<pb::WishResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
}

}  // namespace

UserWishModel::UserWishModel(ClientGetter getClient, MessageCallback showMessage, MessageCallback showDialog)
    : state_(std::make_shared<State>()) {
    state_->getClient = std::move(getClient);
    state_->showMessage = std::move(showMessage);
    state_->showDialog = std::move(showDialog);
}

// Ends the flag's subscriptions even if a running callback has locked the state and keeps it alive
// a little longer.
UserWishModel::~UserWishModel() { state_->subscriptions.Dispose(); }

bool UserWishModel::TryGetWishInfo(const std::string& itemId,
                                   std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& wishInfo) const {
    auto toggle = GetWishInfoModel(itemId);
    if (!toggle) {
        // Reset on a miss, so a value left from an earlier lookup is not taken for this item's.
        wishInfo.reset();
        return false;
    }
    wishInfo = toggle->IsOn();
    return true;
}

Engine::Rx::ReadOnlyReactiveProperty<bool> UserWishModel::ExistWish() const { return state_->existWish; }

Engine::Rx::Observable<std::string> UserWishModel::OnWishFailedObs() const { return state_->failed; }

void UserWishModel::Clear() {
    // The toggles handed out keep working, but no longer count towards the flag.
    state_->subscriptions.Clear();
    // From here on, AddWishInfo for an id held before builds a new toggle, separate from the one
    // handed out earlier.
    state_->wishes.Clear();
    state_->existWish.SetValue(false);
}

std::shared_ptr<IToggleModel> UserWishModel::AddWishInfo(const std::string& itemId, bool isWish) {
    // An item already held keeps its toggle, so holders from earlier calls share the same object.
    if (auto* found = state_->wishes.Find(itemId)) {
        (*found)->SetIsOnWithoutNotify(isWish);
        return *found;
    }
    // Weak, because the state owns the toggles and the toggles own these callbacks; a strong
    // pointer would close a cycle and neither would be freed.
    std::weak_ptr<State> weakState = state_;
    // Works in two steps: the outer call fixes the item and direction, the inner one takes a token
    // and sends. The state is looked up only when sending, so a toggle used after the model is
    // gone gets a not-reachable error.
    auto request = [weakState, itemId](bool wish) {
        return [weakState, itemId, wish](Engine::CancellationToken token) {
            auto state = weakState.lock();
            if (!state) return NotReachableOfWish();
            return SendWishAsync(state->getClient, itemId, wish, token);
        };
    };
    auto succeeded = [](const std::shared_ptr<pb::WishResponse>& response) {
        return response->result() == pb::WishResponse::SUCCESS;
    };
    auto failed = [weakState, itemId](const std::shared_ptr<pb::WishResponse>& response) {
        auto state = weakState.lock();
        if (!state) return;
        // The locked pointer keeps the state alive through both calls, even if a message callback
        // drops the model. The id is emitted for a null response too, though no message is shown
        // then.
        OnWishFailed(*state, response);
        state->failed.OnNext(itemId);
    };
    auto wished = [weakState] {
        auto state = weakState.lock();
        if (state && state->showMessage) state->showMessage("ウィッシュリストに登録しました");
    };
    auto toggle = std::make_shared<WishToggle>(isWish, request(true), request(false), succeeded, succeeded, failed,
                                               failed, wished, nullptr, false);
    state_->wishes.Set(itemId, toggle);
    // Needs the toggle stored above: an item added as already wished raises the flag at once.
    RecomputeExistWish(*state_);
    state_->subscriptions.Add(toggle->IsOn().Subscribe([weakState](bool) {
        if (auto state = weakState.lock()) RecomputeExistWish(*state);
    }));
    return toggle;
}

Engine::Rx::ReadOnlyReactiveProperty<bool> UserWishModel::AddWishInfoReturnReactiveProperty(const std::string& itemId,
                                                                                            bool isWish) {
    return AddWishInfo(itemId, isWish)->IsOn();
}

std::shared_ptr<IToggleModel> UserWishModel::GetWishInfoModel(const std::string& itemId) const {
    const auto* found = state_->wishes.Find(itemId);
    return found ? *found : nullptr;
}

// Sends directly, past the toggles: the answer changes neither a held toggle nor the flag.
Engine::Task<Brivel::Net::RpcResult<pb::WishResponse>> UserWishModel::ChangeWishStatusAsync(
    const std::string& itemId, bool isWish, Engine::CancellationToken token) {
    return SendWishAsync(state_->getClient, itemId, isWish, token);
}

// Uses no model state and takes its arguments by value, so the frame owns the getter, id and token
// and a call in flight can outlive the model.
Engine::Task<Brivel::Net::RpcResult<pb::WishResponse>> UserWishModel::SendWishAsync(ClientGetter getClient,
                                                                                    std::string itemId, bool isWish,
                                                                                    Engine::CancellationToken token) {
    auto core = getClient ? getClient() : nullptr;
    if (!core) co_return Brivel::Net::RpcResult<pb::WishResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    pb::WishRequest request;
    request.set_item_id(itemId);
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                 Brivel::Net::ErrorNotifyRule::Ignore, token);
    auto& items = core->UserItemService();
    Engine::Task<Brivel::Net::RpcResult<pb::WishResponse>> sending =
        isWish ? items.WishAsync(std::move(request), args) : items.UnwishAsync(std::move(request), args);
    // Awaited here so that core keeps the client alive until the answer arrives.
    co_return co_await sending;
}

// Derives the flag from the toggles each time instead of keeping a counter, so repeated
// notifications cannot skew it. Without toggles the flag is false.
void UserWishModel::RecomputeExistWish(State& state) {
    bool any = false;
    for (const auto& [id, toggle] : state.wishes)
        if (toggle->IsOn().Value()) {
            any = true;
            break;
        }
    state.existWish.SetValue(any);
}

// A call that ended without a response, such as one with no client, shows nothing here, and so
// does a result outside the two cases below.
void UserWishModel::OnWishFailed(const State& state, const std::shared_ptr<pb::WishResponse>& response) {
    if (!response) return;
    switch (response->result()) {
        case pb::WishResponse::FAILED:
            if (state.showMessage) state.showMessage("ウィッシュリストに失敗しました");
            break;
        case pb::WishResponse::CAPACITY_FULL:
            if (state.showDialog)
                state.showDialog("ウィッシュリストが登録上限に達しています\nウィッシュリストを整理してください");
            break;
        default:
            break;
    }
}

}  // namespace Tamsine
