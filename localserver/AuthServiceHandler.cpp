#include "localserver/AuthServiceHandler.h"

#include <chrono>

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/TokenIssuer.h"

namespace LocalServer {

void AuthRecord::SetWakeupResult(pb::WakeupResponse::ResultType result) {
    std::lock_guard lock(mutex_);
    wakeupResult_ = result;
}

pb::WakeupResponse::ResultType AuthRecord::WakeupResult() const {
    std::lock_guard lock(mutex_);
    return wakeupResult_;
}

void AuthRecord::AddWakeup(Wakeup wakeup) {
    std::lock_guard lock(mutex_);
    wakeups_.push_back(std::move(wakeup));
}

std::vector<AuthRecord::Wakeup> AuthRecord::Wakeups() const {
    std::lock_guard lock(mutex_);
    return wakeups_;
}

void AuthRecord::AddFcmToken(std::string token) {
    std::lock_guard lock(mutex_);
    fcmTokens_.push_back(std::move(token));
}

std::vector<std::string> AuthRecord::FcmTokens() const {
    std::lock_guard lock(mutex_);
    return fcmTokens_;
}

grpc::Status AuthServiceHandler::RefreshAccessToken(grpc::ServerContext* context,
                                                    const pb::RefreshAccessTokenRequest* request,
                                                    pb::RefreshAccessTokenResponse* response) {
    // A scripted failure replaces the answer: no token is issued for it.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto uid = context_.accounts.UidOfRefreshToken(request->refresh_token());
    if (!uid) {
        response->set_result(pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN);
        return grpc::Status::OK;
    }
    const auto issued = context_.tokens.IssueToken(*uid, AccessTokenLifetime);
    response->set_result(pb::RefreshAccessTokenResponse::SUCCESS);
    auto* token = response->mutable_access_token();
    token->set_token(issued.token);
    token->set_expire_at(
        std::chrono::duration_cast<std::chrono::milliseconds>(issued.expiresAt.time_since_epoch()).count());
    return grpc::Status::OK;
}

grpc::Status AuthServiceHandler::Wakeup(grpc::ServerContext* context, const pb::WakeupRequest* request,
                                        pb::WakeupResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    context_.auth->AddWakeup({request->device_id(), request->device_name()});
    response->set_result(context_.auth->WakeupResult());
    return grpc::Status::OK;
}

grpc::Status AuthServiceHandler::UpdateFCMToken(grpc::ServerContext* context, const pb::UpdateFCMTokenRequest* request,
                                                google::protobuf::Empty*) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    context_.auth->AddFcmToken(request->fcm_token());
    return grpc::Status::OK;
}

}  // namespace LocalServer
