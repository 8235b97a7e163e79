/*
 * Keeps one reactive fan-club status for each mid in a map and hands out that same entry to every
 * reader. A lookup through Entry creates what it does not find, so reading a status also registers
 * the mid. JoinRequest and Leave take a copy of the entry, send the request, and write to that
 * copy once the server answers SUCCESS. AddFanStatus is the way in for a status that is already
 * known.
 */
#include "app/user/UserFanModel.h"

#include <utility>

#include "framework/net/FanclubServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine {
namespace {

std::shared_ptr<const Brivel::Net::RequestArgs> QuietArgsOfFan(Engine::CancellationToken token) {
    return std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                            Brivel::Net::ErrorNotifyRule::Ignore, token);
}

}  // namespace

UserFanModel::UserFanModel(ClientGetter getClient) : getClient_(std::move(getClient)) {}

// The reference points into the map, so Clear ends it; code that has to wait copies the property
// first.
Engine::Rx::ReactiveProperty<UserFanModel::Status>& UserFanModel::Entry(const std::string& mid) {
    if (auto* found = statuses_->Find(mid)) return *found;
    statuses_->Set(mid, Engine::Rx::ReactiveProperty<Status>(pb::FanclubJoinStatus::NONE));
    return *statuses_->Find(mid);
}

UserFanModel::Status UserFanModel::GetFanStatus(const std::string& mid) { return Entry(mid).Value(); }

Engine::Rx::ReadOnlyReactiveProperty<UserFanModel::Status> UserFanModel::GetFanStatusRp(const std::string& mid) {
    return Entry(mid);
}

// Properties handed out earlier keep their last value but are detached: after Clear, AddFanStatus
// for the same mid fills a new entry that their holders do not see.
void UserFanModel::Clear() { statuses_->Clear(); }

// An existing entry is changed in place so that screens already holding it see the new value. A
// new one starts at fanStatus directly, without passing through NONE.
Engine::Rx::ReadOnlyReactiveProperty<UserFanModel::Status> UserFanModel::AddFanStatus(const std::string& mid,
                                                                                     Status fanStatus) {
    if (auto* found = statuses_->Find(mid)) {
        found->SetValue(fanStatus);
        return *found;
    }
    statuses_->Set(mid, Engine::Rx::ReactiveProperty<Status>(fanStatus));
    return *statuses_->Find(mid);
}

Engine::Task<pb::RequestJoinFanclubResponse::Result> UserFanModel::JoinRequest(const std::string& mid,
                                                                               bool withFollow,
                                                                               Engine::CancellationToken token) {
    auto core = getClient_ ? getClient_() : nullptr;
    // Returns before Entry, so without a client the mid is not registered either.
    if (!core) co_return pb::RequestJoinFanclubResponse::NONE;
    // The entry the request is about; a later Clear does not hand its answer to a new one.
    auto entry = Entry(mid);
    pb::RequestJoinFanclubRequest request;
    // mid is a reference to the caller's string, so it is used up before the wait; after it, only
    // locals and the token are read, no members.
    request.set_target_mid(mid);
    request.set_do_follow(withFollow);
    Engine::Task<Brivel::Net::RpcResult<pb::RequestJoinFanclubResponse>> sending =
        core->FanclubService().RequestJoinAsync(std::move(request), QuietArgsOfFan(token));
    auto result = co_await sending;
    // The token is checked even when an answer came: a cancelled call reports NONE and leaves the
    // status alone.
    if (result.HasError() || !result.Result || token.IsCancellationRequested())
        co_return pb::RequestJoinFanclubResponse::NONE;
    const auto value = result.Result->result();
    if (value == pb::RequestJoinFanclubResponse::SUCCESS) entry.SetValue(pb::FanclubJoinStatus::PENDING);
    co_return value;
}

Engine::Task<pb::LeaveFanclubResponse::Result> UserFanModel::Leave(const std::string& mid,
                                                                   Engine::CancellationToken token) {
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return pb::LeaveFanclubResponse::NONE;
    auto entry = Entry(mid);
    pb::LeaveFanclubRequest request;
    request.set_target_mid(mid);
    Engine::Task<Brivel::Net::RpcResult<pb::LeaveFanclubResponse>> sending =
        core->FanclubService().LeaveAsync(std::move(request), QuietArgsOfFan(token));
    auto result = co_await sending;
    if (result.HasError() || !result.Result || token.IsCancellationRequested()) co_return pb::LeaveFanclubResponse::NONE;
    const auto value = result.Result->result();
    // With JOINED stored, SUCCESS turns it to NONE; another answer is returned as it is and JOINED
    // stays.
    if (value == pb::LeaveFanclubResponse::SUCCESS) entry.SetValue(pb::FanclubJoinStatus::NONE);
    co_return value;
}

}  // namespace Tamsine
