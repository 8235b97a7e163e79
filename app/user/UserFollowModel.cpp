/*
 * Keeps two maps of toggles by mid, one for whom the user follows and one for who follows back.
 * The Add methods create or update toggles from a relation, while the getters look up and never
 * create. Switching a following toggle sends the request through SendFollowAsync, and its
 * callbacks then show a text for the outcome. After a success OnFollowSuccess reads both maps,
 * because the wording depends on whether the other user follows too. The maps and callbacks sit in
 * a State that toggles refer to weakly.
 */
#include "app/user/UserFollowModel.h"

#include <utility>

#include "app/utility/ToggleModel.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/SocialServiceRpcClient.h"

namespace Tamsine {
namespace {

using FollowToggle = ToggleModel<pb::FollowResponse, pb::FollowResponse>;

// FRIEND means both directions, so it counts here and in FollowedOf. FOLLOWER gives false here and
// true there; a value that neither names gives false in both.
bool FollowingOf(pb::FollowRelation::Enum status) {
    return status == pb::FollowRelation::FOLLOWING || status == pb::FollowRelation::FRIEND;
}
bool FollowedOf(pb::FollowRelation::Enum status) {
    return status == pb::FollowRelation::FOLLOWER || status == pb::FollowRelation::FRIEND;
}

// Takes a token it does not use so that it fits as a toggle's request callback, as AddFollowedInfo
// passes it.
Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> NotReachableOfFollow(Engine::CancellationToken) {
    co_return Brivel::Net::RpcResult<pb::FollowResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
}

// Returns a shared owner instead of a pointer into the map, so the toggle survives a Clear while
// the caller uses it.
std::shared_ptr<IToggleModel> FindToggleOfFollow(const Brivel::OrderedMap<std::shared_ptr<IToggleModel>>& map,
                                                 const std::string& mid) {
    const auto* found = map.Find(mid);
    return found ? *found : nullptr;
}

}  // namespace

UserFollowModel::UserFollowModel(ClientGetter getClient, MessageCallback showMessage)
    : state_(std::make_shared<State>()) {
    state_->getClient = std::move(getClient);
    state_->showMessage = std::move(showMessage);
}

// The output is assigned in either case: a miss empties whatever the caller had in it.
bool UserFollowModel::TryGetFollowingInfo(
    const std::string& mid, std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& followingInfo) const {
    followingInfo = GetFollowingReactiveProperty(mid);
    return followingInfo.has_value();
}

bool UserFollowModel::TryGetFollowedInfo(const std::string& mid,
                                         std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& followedInfo) const {
    followedInfo = GetFollowedReactiveProperty(mid);
    return followedInfo.has_value();
}

// A follow answered after this finds no followed toggle, so even a mutual follow gets the plain
// "フォローしました" until AddFollowedInfo registers the mid again.
void UserFollowModel::Clear() {
    state_->following.Clear();
    state_->followed.Clear();
}

std::shared_ptr<IToggleModel> UserFollowModel::AddFollowingInfo(const std::string& mid,
                                                                pb::FollowRelation::Enum status) {
    const bool isOn = FollowingOf(status);
    if (auto existing = FindToggleOfFollow(state_->following, mid)) {
        existing->SetIsOnWithoutNotify(isOn);
        return existing;
    }
    // State owns the toggle and the toggle owns the callbacks, so a strong pointer in them would
    // form a cycle.
    std::weak_ptr<State> weakState = state_;
    // The toggle is made after its callbacks, which need it to read the state they report.
    auto self = std::make_shared<std::weak_ptr<IToggleModel>>();
    // Builds both request callbacks; they differ in isFollow alone.
    auto request = [weakState, mid](bool isFollow) {
        return [weakState, mid, isFollow](Engine::CancellationToken token)
                   -> Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> {
            auto state = weakState.lock();
            if (!state) return NotReachableOfFollow(token);
            // Passes a copy of the getter, not State, so a running request does not keep State
            // alive. If the model goes away meanwhile, the callbacks below find nothing to lock
            // and no text is shown.
            return SendFollowAsync(state->getClient, mid, isFollow, token);
        };
    };
    auto succeeded = [](const std::shared_ptr<pb::FollowResponse>& response) {
        return response->result() == pb::FollowResponse::SUCCESS;
    };
    auto failed = [weakState](const std::shared_ptr<pb::FollowResponse>& response) {
        if (auto state = weakState.lock()) ShowMessage(*state, FollowFailedText(response));
    };
    // self is a shared box because the toggle keeps a copy of this callback, made before the box
    // is filled. The pointer inside is weak, or the toggle would own itself.
    auto success = [weakState, self, mid] {
        auto state = weakState.lock();
        auto toggle = self->lock();
        if (state && toggle) OnFollowSuccess(*state, *toggle, mid);
    };
    // Follow and unfollow share a response type, so one test, one refusal and one success callback
    // serve both directions. OnFollowSuccess tells them apart by the toggle's value.
    auto toggle = std::make_shared<FollowToggle>(isOn, request(true), request(false), succeeded, succeeded, failed,
                                                 failed, success, success, false);
    *self = toggle;
    state_->following.Set(mid, toggle);
    return toggle;
}

std::shared_ptr<IToggleModel> UserFollowModel::AddFollowedInfo(const std::string& mid,
                                                               pb::FollowRelation::Enum status) {
    const bool isOn = FollowedOf(status);
    if (auto existing = FindToggleOfFollow(state_->followed, mid)) {
        existing->SetIsOnWithoutNotify(isOn);
        return existing;
    }
    // Its one request callback answers not-reachable without contacting the server. The value
    // changes through SetIsOnWithoutNotify above, when a new relation is registered.
    auto toggle = std::make_shared<FollowToggle>(isOn, NotReachableOfFollow, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, false);
    state_->followed.Set(mid, toggle);
    return toggle;
}

std::shared_ptr<IToggleModel> UserFollowModel::GetFollowingInfoModel(const std::string& mid) const {
    return FindToggleOfFollow(state_->following, mid);
}

std::shared_ptr<IToggleModel> UserFollowModel::GetFollowedInfoModel(const std::string& mid) const {
    return FindToggleOfFollow(state_->followed, mid);
}

std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> UserFollowModel::GetFollowingReactiveProperty(
    const std::string& mid) const {
    auto toggle = GetFollowingInfoModel(mid);
    // An empty optional means the relation is not known here, which differs from a property
    // holding false, a known "not following".
    if (!toggle) return std::nullopt;
    return toggle->IsOn();
}

std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> UserFollowModel::GetFollowedReactiveProperty(
    const std::string& mid) const {
    auto toggle = GetFollowedInfoModel(mid);
    if (!toggle) return std::nullopt;
    return toggle->IsOn();
}

// Goes past the toggles: after a success the following toggle keeps its old value and no text
// appears. A caller that wants it shown can hand the new relation to AddFollowingInfo.
Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> UserFollowModel::ChangeFollowStatusAsync(
    const std::string& mid, bool isFollow, Engine::CancellationToken token) {
    return SendFollowAsync(state_->getClient, mid, isFollow, token);
}

// Static with everything by value, so the frame needs neither the model nor the caller's string
// while waiting.
Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> UserFollowModel::SendFollowAsync(
    ClientGetter getClient, std::string mid, bool isFollow, Engine::CancellationToken token) {
    auto core = getClient ? getClient() : nullptr;
    if (!core) co_return Brivel::Net::RpcResult<pb::FollowResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    pb::FollowRequest request;
    request.set_mid(mid);
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                 Brivel::Net::ErrorNotifyRule::Ignore, token);
    // A reference obtained from the client; core stays in the frame until the answer, which keeps
    // the client alive for it.
    auto& social = core->SocialService();
    // Just the chosen branch runs, so request is moved from once.
    Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> sending =
        isFollow ? social.FollowAsync(std::move(request), args) : social.UnfollowAsync(std::move(request), args);
    co_return co_await sending;
}

// Serves both directions; a refusal without a case here gives an empty text, which ShowMessage
// drops.
std::string UserFollowModel::FollowFailedText(const std::shared_ptr<pb::FollowResponse>& response) {
    if (!response) return {};
    switch (response->result()) {
        case pb::FollowResponse::NOT_FOUND:
            return "ユーザが見つかりませんでした";
        case pb::FollowResponse::FOLLOWING_OVER_SELF:
            return "フォロー上限に達しています";
        case pb::FollowResponse::FOLLOWER_OVER_TARGET:
            return "フォロワー上限に達しています";
        case pb::FollowResponse::NOT_ALLOW_UNFOLLOW_FANCLUB_MEMBER:
            return "ファンクラブ加入中は解除できません";
        case pb::FollowResponse::FOLLOW_OVER_DAILY:
            return "1日のフォロー回数上限に達したためフォローできませんでした";
        default:
            return {};
    }
}

// Must run after the toggle has taken its new value, since that value tells a follow from an
// unfollow. With the toggle on and followed true the text names a mutual follow; with it off the
// unfollow text appears, whatever followed says.
void UserFollowModel::OnFollowSuccess(const State& state, const IToggleModel& toggle, const std::string& mid) {
    const bool following = toggle.IsOn().Value();
    const auto followed = FindToggleOfFollow(state.followed, mid);
    // A mid without a followed toggle counts as not following back, so register the followed side
    // too if the mutual text matters.
    const bool back = followed && followed->IsOn().Value();
    if (following && back)
        ShowMessage(state, "フォローバックして相互フォローになりました");
    else if (following)
        ShowMessage(state, "フォローしました");
    else
        ShowMessage(state, "フォローを解除しました");
}

void UserFollowModel::ShowMessage(const State& state, const std::string& text) {
    if (!text.empty() && state.showMessage) state.showMessage(text);
}

}  // namespace Tamsine
