/*
 * Sends the account's server calls and the tracking-permission request, and boils each outcome
 * down to a bool or a status. Each server call fetches its client anew through getClient_ and
 * keeps that shared pointer in its own frame until the answer is in.
 */
#include "app/setting/AccountModel.h"

#include <exception>

#include "app/network/proto/EmptyExtension.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Debug.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/SystemServiceRpcClient.h"
#include "framework/net/UserServiceRpcClient.h"

namespace Tamsine::Account {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;

Engine::Task<bool> Model::DeleteUser(pb::DeleteUserReasonCode::Enum reasonCode, std::string reason,
                                     Engine::CancellationToken cancellationToken) {
    auto client = getClient_ ? getClient_() : nullptr;
    // Without a getter or a client nothing is sent, and the caller sees the same false as for a
    // refusal.
    if (!client) co_return false;
    pb::DeleteUserRequest request;
    request.set_reason_cd(reasonCode);
    request.set_reason(std::move(reason));
    Engine::Task<RpcResult<pb::DeleteUserResponse>> sending = client->UserService().DeleteUserAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ErrorNotifyRule::Ignore, cancellationToken));
    const auto result = co_await sending;
    // Three things must hold: no error, a response object, and SUCCESS inside it. A call that went
    // through but answered another code is still false.
    co_return !result.HasError() && result.Result && result.Result->result() == pb::DeleteUserResponse::SUCCESS;
}

Engine::Task<bool> Model::HealthCheckAsync(Engine::CancellationToken cancellationToken) {
    auto client = getClient_ ? getClient_() : nullptr;
    if (!client) co_return false;
    // Closed however the call ends, a thrown failure included: the scope is a local of this frame.
    auto noAuth = client->NoAuthScope();
    Engine::Task<RpcResult<google::protobuf::Empty>> sending = client->SystemService().HealthCheckAsync(
        EmptyExtension::Default(),
        std::make_shared<const RequestArgs>(RequestFlag::Default, ErrorNotifyRule::Open, cancellationToken));
    const auto result = co_await sending;
    // Only the absence of an error counts; the Empty reply has nothing to read.
    co_return !result.HasError();
}

Engine::Task<AuthorizationTrackingStatus> Model::AppTrackingRequest(Engine::CancellationToken cancellationToken) {
    try {
        Engine::Task<AuthorizationTrackingStatus> asking = UserEventTracker::AppTrackingRequest(cancellationToken);
        // A late failure after a cancellation concerns nobody.
        asking.OnCompleted([asking] { (void)asking.Exception(); });
        if (!asking.IsCompleted() && !cancellationToken.IsCancellationRequested()) {
            // The platform may not watch the token itself: the wait ends with whichever comes first.
            Engine::Task<void> answered =
                Engine::Tasks::WaitUntil([asking] { return asking.IsCompleted(); }, cancellationToken);
            co_await answered;
        }
        // Cancellation is tested before the answer, so it wins when both come together. A wait
        // that ends by throwing the cancellation gives the same Denied below.
        if (cancellationToken.IsCancellationRequested()) co_return AuthorizationTrackingStatus::Denied;
        // Complete by now, so this no longer waits: it yields the status or rethrows the failure
        // into the catches below.
        co_return co_await asking;
    } catch (const Engine::OperationCanceledException&) {
        co_return AuthorizationTrackingStatus::Denied;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The app-tracking request failed: ") + error.what());
        co_return AuthorizationTrackingStatus::NotDetermined;
    }
}

}  // namespace Tamsine::Account
